// The sort engine's own work on one invoice, without the package's round trip: the roles and keys
// of every line, the ordering, and the modify request with every line written and its qbXML
// text made, over a cache of 20 000 items; beside it, in the same run, a plain std::sort of the
// same entry texts. The range argument is the number of lines. Two criteria are chosen (item name,
// then description); one line in 50 is a subtotal, which stays where it is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "line_counts.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/simulator.h"
#include "platform/sdk/message_sets.h"
#include "platform/sdk/session_manager.h"
#include "qb/item_cache.h"
#include "qb/session.h"
#include "screen/screen_read.h"
#include "sort/adapters.h"
#include "sort/line_keys.h"
#include "sort/rewrite.h"

namespace {

constexpr int CacheItems = 20000;

std::string ItemName(int i) {
    return "Group " + std::to_string(i % 40) + ":Item " + std::to_string(i);
}

std::string Answer(const std::string& response, const std::string& records) {
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><" + response +
           " requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status "
           "OK\">" +
           records + "</" + response + "></QBXMLMsgsRs></QBXML>";
}

// Services and inventory parts, and every 50th item a subtotal.
void FillItemCache() {
    std::string records;
    for (int i = 0; i < CacheItems; ++i) {
        const bool subtotal = i % 50 == 0;
        const std::string kind = subtotal ? "ItemSubtotalRet"
                                 : i % 2  ? "ItemInventoryRet"
                                          : "ItemServiceRet";
        records += "<" + kind + "><ListID>L-" + std::to_string(i) +
                   "</ListID><EditSequence>1</EditSequence><Name>" +
                   (subtotal ? ItemName(i) : "Item " + std::to_string(i)) + "</Name>" +
                   (subtotal ? "" : "<FullName>" + ItemName(i) + "</FullName>") + "</" + kind + ">";
    }
    const auto answer = sdk::ResponseMsgSet::FromXMLString(Answer("ItemQueryRs", records));
    const auto list = answer->GetResponseList().GetAt(0).Detail();
    qb::ResetItemX();
    qb::RedimItemArrays(true, 2000, 1000);
    for (int i = 0; i < list->Count(); ++i) qb::PutItemIntoItemX(list->GetAt(i), true);
    // The index by full name is made on the first look-up; a program that has sorted once has it.
    qb::IsSubtotalOrSalesTaxItem("");
}

// An invoice's line elements as its query returns them, items picked at random from the cache.
qb::SdkCollection InvoiceLines(int count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(0, CacheItems - 1);
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const int item = i % 50 == 49 ? 0 : pick(random);
        lines += "<InvoiceLineRet><TxnLineID>TL-" + std::to_string(i) +
                 "</TxnLineID><ItemRef><FullName>" + ItemName(item) +
                 "</FullName></ItemRef><Desc>" + "Part number " + std::to_string(item % 977) +
                 ", zinc plated</Desc><Quantity>" + std::to_string(1 + i % 12) +
                 "</Quantity><Rate>0.35</Rate><Amount>4.20</Amount>" +
                 (i % 3 == 0 ? "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName>"
                               "<DataExtType>STR255TYPE</DataExtType><DataExtValue>B-" +
                                   std::to_string(i % 40) + "</DataExtValue></DataExtRet>"
                             : "") +
                 "</InvoiceLineRet>";
    }
    const auto answer = sdk::ResponseMsgSet::FromXMLString(Answer(
        "InvoiceQueryRs",
        "<InvoiceRet><TxnID>T-1</TxnID><EditSequence>1</EditSequence>" + lines + "</InvoiceRet>"));
    const auto invoice = answer->GetResponseList().GetAt(0).Detail()->GetAt(0);
    qb::SdkCollection collection = services::NewCollection<std::shared_ptr<const sdk::Object>>();
    const sdk::Object& list = (*invoice)["ORInvoiceLineRetList"];
    for (int i = 0; i < list.Count(); ++i) collection->push_back(list.GetAt(i));
    return collection;
}

// The simulated package with the sample company, its session open, and the invoice form open.
struct Package {
    std::shared_ptr<qbsim::Simulator> simulator =
        std::make_shared<qbsim::Simulator>(qbsim::Company::Load(qbsim::CompanyFilePath()));
    sdk::ScopedPackage installed{[this] { return simulator; }};
    Package() {
        qb::QBOpen(2);
        screen::screenRead().TrnsWindowCaption = "Create Invoices";
        sort::currentTxn().CurTxnID = "T-1";
        qb::recordIds().LastEditSequence = "1";
    }
};

void OpenPackage() {
    static Package package;
}

sort::SortSettings TwoCriteria() {
    sort::SortSettings settings;
    settings.criteria[0] = "Item Name";
    settings.criteria[1] = "Desc";
    return settings;
}

// The modify request built from the plan, and its text as the send writes it.
void WriteRequest(benchmark::State& state, const sort::SortSettings& settings,
                  const sort::LinePlan& plan, const qb::SdkCollection& lines,
                  std::vector<sort::RequestLine>& written) {
    if (!sort::BuildRewriteRequest(settings, plan, lines, written))
        state.SkipWithError("the request could not be begun");
    const std::string text = qb::session().MsgSetRq->ToXMLString();
    benchmark::DoNotOptimize(text.data());
}

void BM_SortAndBuildRewriteRequest(benchmark::State& state) {
    OpenPackage();
    FillItemCache();
    const qb::SdkCollection lines = InvoiceLines(static_cast<int>(state.range(0)));
    const sort::SortSettings settings = TwoCriteria();
    std::vector<sort::RequestLine> written;
    for (auto _ : state)
        WriteRequest(state, settings, sort::PlanLines(settings, lines), lines, written);
    if (written.size() != lines->size()) state.SkipWithError("a line is missing from the request");
    state.SetComplexityN(state.range(0));
}

// The first half alone: the lines read, their roles and keys, and the ordering.
void BM_KeysAndOrderingOnly(benchmark::State& state) {
    OpenPackage();
    FillItemCache();
    const qb::SdkCollection lines = InvoiceLines(static_cast<int>(state.range(0)));
    const sort::SortSettings settings = TwoCriteria();
    for (auto _ : state) {
        const sort::LinePlan plan = sort::PlanLines(settings, lines);
        benchmark::DoNotOptimize(plan.OrderingList.data());
    }
    state.SetComplexityN(state.range(0));
}

// The second half alone: the request built from a plan made once, and its text.
void BM_RewriteRequestOnly(benchmark::State& state) {
    OpenPackage();
    FillItemCache();
    const qb::SdkCollection lines = InvoiceLines(static_cast<int>(state.range(0)));
    const sort::SortSettings settings = TwoCriteria();
    const sort::LinePlan plan = sort::PlanLines(settings, lines);
    std::vector<sort::RequestLine> written;
    for (auto _ : state) WriteRequest(state, settings, plan, lines, written);
    if (written.size() != lines->size()) state.SkipWithError("a line is missing from the request");
    state.SetComplexityN(state.range(0));
}

// The baseline: the same entry texts, in the transaction's order, copied and sorted by std::sort.
void BM_StdSortOfTheSameEntries(benchmark::State& state) {
    OpenPackage();
    FillItemCache();
    const qb::SdkCollection lines = InvoiceLines(static_cast<int>(state.range(0)));
    const sort::LinePlan plan = sort::PlanLines(TwoCriteria(), lines);
    const sort::SortSettings settings = TwoCriteria();
    sort::EntryBuilder builder{settings, {}};
    std::vector<std::string> texts;
    for (size_t i = 0; i < plan.Roles.size(); ++i)
        if (plan.Roles[i] == sort::LineRole::Sorted)
            texts.push_back(builder.SortEntry(plan.Fields[i], static_cast<int>(i)));
    for (auto _ : state) {
        std::vector<std::string> copy = texts;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_SortAndBuildRewriteRequest)->Apply(bench::AtLineCounts);
BENCHMARK(BM_KeysAndOrderingOnly)->Apply(bench::AtLineCounts);
BENCHMARK(BM_RewriteRequestOnly)->Apply(bench::AtLineCounts);
BENCHMARK(BM_StdSortOfTheSameEntries)->Apply(bench::AtLineCounts);

}  // namespace

BENCHMARK_MAIN();
