// The simulated package's side of the sort run's two large sends, over the sample company with
// one invoice of N lines added: the modify that writes every line anew, and the batch that adds
// one custom field to every line. Both should cost linear in their lines (see the complexity
// the benchmark reports). Each iteration answers against a fresh copy of the company, made
// outside the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/qbsim/company.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/message_set.h"

namespace {

std::string Document(const std::string& requests) {
    return "<?xml version=\"1.0\"?><?qbxml version=\"7.0\"?><QBXML><QBXMLMsgsRq "
           "onError=\"stopOnError\">" +
           requests + "</QBXMLMsgsRq></QBXML>";
}

std::string Line(const char* element, int i) {
    return std::string("<") + element + "><TxnLineID>-1</TxnLineID><ItemRef><FullName>" +
           (i % 2 ? "Burner" : "Lanterns:Ship's Lantern") + "</FullName></ItemRef><Desc>Part " +
           std::to_string(i) + "</Desc><Quantity>" + std::to_string(1 + i % 12) +
           "</Quantity><Rate>24.00</Rate></" + element + ">";
}

// The company with an invoice of `lines` lines, its TxnID and EditSequence, and its lines' ids.
struct LargeInvoice {
    std::string company_text;
    std::string txn_id;
    std::string edit_sequence;
    std::vector<std::string> line_ids;
};

LargeInvoice MakeLargeInvoice(int lines) {
    qbsim::Company company = qbsim::Company::Load(qbsim::CompanyFilePath());
    qbsim::SessionState session;
    std::string add = "<InvoiceAddRq><InvoiceAdd><CustomerRef><FullName>Corrigan Marine</FullName>"
                      "</CustomerRef>";
    for (int i = 0; i < lines; ++i) add += Line("InvoiceLineAdd", i);
    add += "</InvoiceAdd></InvoiceAddRq>";
    qbsim::AnswerMessageSet(company, session, Document(add));
    const qbsim::TxnView invoice = company.Txns(qbsim::TxnKind::Invoice).back();
    LargeInvoice out{company.ToXml(), invoice.txn_id, invoice.edit_sequence, {}};
    for (const qbsim::LineView& line : invoice.lines) out.line_ids.push_back(line.txn_line_id);
    return out;
}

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
    const LargeInvoice invoice = MakeLargeInvoice(static_cast<int>(state.range(0)));
    std::string mod = "<InvoiceModRq><InvoiceMod><TxnID>" + invoice.txn_id +
                      "</TxnID><EditSequence>" + invoice.edit_sequence + "</EditSequence>";
    for (int i = 0; i < state.range(0); ++i) mod += Line("InvoiceLineMod", i);
    mod += "</InvoiceMod></InvoiceModRq>";
    Answer(state, invoice, Document(mod));
}

void BM_PackageCustomFieldOnEveryLine(benchmark::State& state) {
    const LargeInvoice invoice = MakeLargeInvoice(static_cast<int>(state.range(0)));
    std::string batch;
    for (size_t i = 0; i < invoice.line_ids.size(); ++i) {
        batch += "<DataExtAddRq requestID=\"" + std::to_string(i + 1) +
                 "\"><DataExtAdd><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName>"
                 "<TxnDataExtType>Invoice</TxnDataExtType><TxnID>" +
                 invoice.txn_id + "</TxnID><TxnLineID>" + invoice.line_ids[i] +
                 "</TxnLineID><DataExtValue>B-" + std::to_string(i % 40) +
                 "</DataExtValue></DataExtAdd></DataExtAddRq>";
    }
    Answer(state, invoice, Document(batch));
}

BENCHMARK(BM_PackageModifyOfEveryLine)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_PackageCustomFieldOnEveryLine)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
