// The simulated package's side of the sort run's two large sends, over the sample company with
// one invoice of N lines added: the modify that writes every line anew, and the batch that adds
// one custom field to every line. Both should cost linear in their lines (see the complexity
// the benchmark reports). Each iteration answers against a fresh copy of the company, made
// outside the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "large_invoice.h"
#include "line_counts.h"

namespace {

using bench::LargeInvoice;

void Answer(benchmark::State& state, const LargeInvoice& invoice, const std::string& request) {
    for (auto _ : state) {
        state.PauseTiming();
        qbsim::Company company = qbsim::Company::Parse(invoice.company_text);
        qbsim::SessionState session;
        state.ResumeTiming();
        const std::string answer = qbsim::AnswerMessageSet(company, session, request);
        if (answer.find("statusCode=\"0\"") == std::string::npos ||
            answer.find("statusSeverity=\"Error\"") != std::string::npos) {
            state.SkipWithError("the package refused the request");
        }
        benchmark::DoNotOptimize(answer.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_PackageModifyOfEveryLine(benchmark::State& state) {
    const LargeInvoice invoice = bench::MakeLargeInvoice(static_cast<int>(state.range(0)), false);
    std::string mod = "<InvoiceModRq><InvoiceMod><TxnID>" + invoice.txn_id +
                      "</TxnID><EditSequence>" + invoice.edit_sequence + "</EditSequence>";
    for (int i = 0; i < state.range(0); ++i) mod += bench::InvoiceLine("InvoiceLineMod", i);
    mod += "</InvoiceMod></InvoiceModRq>";
    Answer(state, invoice, bench::RequestDocument(mod));
}

void BM_PackageCustomFieldOnEveryLine(benchmark::State& state) {
    const LargeInvoice invoice = bench::MakeLargeInvoice(static_cast<int>(state.range(0)), false);
    std::string batch;
    for (size_t i = 0; i < invoice.line_ids.size(); ++i)
        batch += bench::BinOnLine(invoice.txn_id, invoice.line_ids[i], i);
    Answer(state, invoice, bench::RequestDocument(batch));
}

BENCHMARK(BM_PackageModifyOfEveryLine)->Apply(bench::AtLineCounts);
BENCHMARK(BM_PackageCustomFieldOnEveryLine)->Apply(bench::AtLineCounts);

}  // namespace

BENCHMARK_MAIN();
