// The qbXML of the sort run's largest send: an invoice modify request with 30 000 lines, built
// the way the rewrite builds it and written as text, and the answer to it read back and its lines
// walked by the custom-field copy's own walk. Beside each, in the same run, its baseline: the
// same request text written by plain appends, and the same answer parsed by pugixml alone.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "platform/sdk/message_sets.h"
#include "screen/screen_read.h"
#include "sort/adapters.h"
#include "sort/rewrite.h"

namespace {

constexpr int kLines = 30000;

std::string LineText(const char* what, int i) {
    return std::string(what) + std::to_string(i);
}

// Member names kept across the lines, as the rewrite keeps them.
void BuildModifyRequest(sdk::RequestMsgSet& set) {
    sdk::Object& mod = *set.Append("InvoiceModRq");
    mod["TxnID"].SetValue("1A2B-1700000000");
    mod["EditSequence"].SetValue("1700000000");
    sdk::Object& lines = mod["ORInvoiceLineModList"];
    sdk::MemberName lineMod("InvoiceLineMod"), txnLineId("TxnLineID"), itemRef("ItemRef"),
        fullName("FullName"), desc("Desc"), quantity("Quantity"), rateOr("ORRatePriceLevel"),
        rate("Rate"), amount("Amount"), other1("Other1");
    for (int i = 0; i < kLines; ++i) {
        sdk::Object& line = lines.Append()[lineMod];
        line[txnLineId].SetValue(-1);
        line[itemRef][fullName].SetValue(LineText("Hardware:Bolts:Hex ", i % 500));
        line[desc].SetValue(LineText("Hex bolt, zinc plated, & washer no. ", i));
        line[quantity].SetValue("12");
        line[rateOr][rate].SetValue("0.35");
        line[amount].SetValue("4.20");
        line[other1].SetValue(LineText("bin ", i % 40));
    }
}

// The text BuildModifyRequest gives, written directly: literal tags, the same values.
std::string PlainModifyText() {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<?qbxml version=\"7.0\"?>\n<QBXML>\n"
        "  <QBXMLMsgsRq onError=\"stopOnError\">\n    <InvoiceModRq requestID=\"1\">\n"
        "      <InvoiceMod>\n        <TxnID>1A2B-1700000000</TxnID>\n"
        "        <EditSequence>1700000000</EditSequence>\n";
    for (int i = 0; i < kLines; ++i) {
        out +=
            "        <InvoiceLineMod>\n          <TxnLineID>-1</TxnLineID>\n          <ItemRef>\n"
            "            <FullName>";
        out += LineText("Hardware:Bolts:Hex ", i % 500);
        out += "</FullName>\n          </ItemRef>\n          <Desc>";
        out += LineText("Hex bolt, zinc plated, &amp; washer no. ", i);
        out +=
            "</Desc>\n          <Quantity>12</Quantity>\n          <Rate>0.35</Rate>\n"
            "          <Amount>4.20</Amount>\n          <Other1>";
        out += LineText("bin ", i % 40);
        out += "</Other1>\n        </InvoiceLineMod>\n";
    }
    out += "      </InvoiceMod>\n    </InvoiceModRq>\n  </QBXMLMsgsRq>\n</QBXML>\n";
    return out;
}

std::string ModifyResponse() {
    std::string text =
        "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n<InvoiceModRs requestID=\"1\" "
        "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">\n<InvoiceRet>\n"
        "<TxnID>1A2B-1700000000</TxnID><EditSequence>1700000001</EditSequence>\n"
        "<CustomerRef><ListID>80000001-1</ListID><FullName>Smith:Job 1</FullName></CustomerRef>\n";
    for (int i = 0; i < kLines; ++i) {
        text += "<InvoiceLineRet><TxnLineID>" + LineText("L-", i) +
                "</TxnLineID><ItemRef><ListID>80000002-1</ListID><FullName>" +
                LineText("Hardware:Bolts:Hex ", i % 500) + "</FullName></ItemRef><Desc>" +
                LineText("Hex bolt, zinc plated, &amp; washer no. ", i) +
                "</Desc><Quantity>12</Quantity><Rate>0.35</Rate><Amount>4.20</Amount>"
                "<Other1>bin 7</Other1></InvoiceLineRet>\n";
    }
    return text + "</InvoiceRet>\n</InvoiceModRs>\n</QBXMLMsgsRs>\n</QBXML>\n";
}

void BM_WriteInvoiceModifyOf30000Lines(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        sdk::RequestMsgSet set("US", 7, 0);
        BuildModifyRequest(set);
        const std::string text = set.ToXMLString();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteInvoiceModifyOf30000Lines)->Unit(benchmark::kMillisecond);

// The writing alone, of the request built once: what the writer costs beside the building.
void BM_WriteTextOfAModifyOf30000Lines(benchmark::State& state) {
    sdk::RequestMsgSet set("US", 7, 0);
    BuildModifyRequest(set);
    for (auto _ : state) {
        const std::string text = set.ToXMLString();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_WriteTextOfAModifyOf30000Lines)->Unit(benchmark::kMillisecond);

void BM_PlainAppendsOfTheSameModifyText(benchmark::State& state) {
    sdk::RequestMsgSet set("US", 7, 0);
    BuildModifyRequest(set);
    if (PlainModifyText() != set.ToXMLString()) state.SkipWithError("not the same text");
    for (auto _ : state) {
        const std::string text = PlainModifyText();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_PlainAppendsOfTheSameModifyText)->Unit(benchmark::kMillisecond);

// The lines as the rewrite wrote them, each with a custom field to carry over. The lines view
// their item names and fields, which are kept here.
std::vector<sort::RequestLine> WrittenLines() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> names;
        for (int i = 0; i < 500; ++i) names.push_back(LineText("Hardware:Bolts:Hex ", i));
        return names;
    }();
    static const sort::CustomFieldValue zinc[] = {{"Colour", "zinc"}};
    std::vector<sort::RequestLine> written;
    for (int i = 0; i < kLines; ++i)
        written.push_back({sort::WrittenAs::SortedLine, items[i % 500], zinc});
    return written;
}

// The sort run's own walk over the lines the modify returned, called as it calls it: the lines
// collected as the request routine collects them, then checked against those written while the
// TxnLineIDs the custom fields go to are taken.
void BM_ReadInvoiceModifyAnswerOf30000Lines(benchmark::State& state) {
    const std::string text = ModifyResponse();
    const std::vector<sort::RequestLine> written = WrittenLines();
    screen::screenRead().TrnsWindowCaption = "Create Invoices";
    sort::CurrentTxn& txn = sort::currentTxn();
    for (auto _ : state) {
        // Renewed before the send, as the request routine renews it; the last answer goes here.
        txn.LineCollection = services::NewCollection<std::shared_ptr<const sdk::Object>>();
        txn.CurOrLineObj.reset();
        const auto answer = sdk::ResponseMsgSet::FromXMLString(text);
        const sdk::Object& invoice = *answer->GetResponseList().GetAt(0).Detail();
        const sdk::Object& lines = invoice["ORInvoiceLineRetList"];
        for (int i = 0; i < lines.Count(); ++i) txn.LineCollection->push_back(lines.GetAt(i));
        const auto copies = sort::ReturnedFieldCopies(written, txn.LineCollection);
        if (!copies) {
            state.SkipWithError("the lines did not come back as written");
        } else if (copies->size() != written.size() ||
                   copies->back().TxnLineID != LineText("L-", kLines - 1)) {
            state.SkipWithError("the custom fields did not find their lines");
        }
        benchmark::DoNotOptimize(copies);
    }
    sort::ResetCurrentTxn();
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadInvoiceModifyAnswerOf30000Lines)->Unit(benchmark::kMillisecond);

// The same answer parsed through the SDK layer with no walk, beside pugixml's parse alone: the
// benchmark above less this is what the walk costs.
void BM_ParseInvoiceModifyAnswerOf30000Lines(benchmark::State& state) {
    const std::string text = ModifyResponse();
    for (auto _ : state) {
        const auto answer = sdk::ResponseMsgSet::FromXMLString(text);
        const sdk::Object& invoice = *answer->GetResponseList().GetAt(0).Detail();
        if (invoice["ORInvoiceLineRetList"].Count() != kLines) state.SkipWithError("lines missing");
    }
}
BENCHMARK(BM_ParseInvoiceModifyAnswerOf30000Lines)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseOfTheSameAnswer(benchmark::State& state) {
    const std::string text = ModifyResponse();
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_buffer(text.data(), text.size())) state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(document.first_child().name());
    }
}
BENCHMARK(BM_PugixmlParseOfTheSameAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
