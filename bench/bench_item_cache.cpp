// The sort run's question for every line, "is this line's item a subtotal or sales tax item?",
// over a cache filled through PutItemIntoItemX from an item query answer: the cache's index
// against the plain scan of every entry. The range argument is the number of items in the cache.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/sdk/message_sets.h"
#include "qb/item_cache.h"

namespace {

constexpr int LinesPerRun = 1000;

// Services, inventory parts, subtotals and sales tax items in turn, as an item query answers.
std::string ItemRecord(int i) {
    static const char* const kinds[] = {"ItemServiceRet",      "ItemInventoryRet", "ItemServiceRet",
                                        "ItemNonInventoryRet", "ItemSubtotalRet",  "ItemServiceRet",
                                        "ItemInventoryRet",    "ItemSalesTaxRet",  "ItemServiceRet",
                                        "ItemOtherChargeRet"};
    const std::string kind = kinds[i % 10];
    const std::string name = "Item " + std::to_string(i);
    const bool in_tree = kind != "ItemSubtotalRet" && kind != "ItemSalesTaxRet";
    return "<" + kind + "><ListID>L-" + std::to_string(i) +
           "</ListID><EditSequence>1</EditSequence><Name>" + name + "</Name>" +
           (in_tree ? "<FullName>Group " + std::to_string(i % 50) + ":" + name + "</FullName>"
                    : "") +
           "</" + kind + ">";
}

void FillCache(int items) {
    std::string records;
    for (int i = 0; i < items; ++i) records += ItemRecord(i);
    const auto answer = sdk::ResponseMsgSet::FromXMLString(
        "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><ItemQueryRs requestID=\"1\" statusCode=\"0\" "
        "statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
        records + "</ItemQueryRs></QBXMLMsgsRs></QBXML>");
    const auto list = answer->GetResponseList().GetAt(0).Detail();
    qb::ResetItemX();
    qb::RedimItemArrays(true, 2000, 1000);
    for (int i = 0; i < list->Count(); ++i) qb::PutItemIntoItemX(list->GetAt(i), true);
}

// The item full names of a transaction's lines: items of the cache, and one in ten unknown.
std::vector<std::string> LineItems() {
    std::mt19937 random(7);
    std::vector<std::string> names;
    const qb::ItemX& x = qb::itemX();
    std::uniform_int_distribution<int32_t> pick(0, x.ItemXCount - 1);
    for (int i = 0; i < LinesPerRun; ++i)
        names.push_back(i % 10 == 9 ? "Not in the cache " + std::to_string(i)
                                    : x.Entries[pick(random)].FullName);
    return names;
}

// The plain scan: every entry compared, none skipped.
bool ScanSaysSkipped(const std::string& full_name) {
    const qb::ItemX& x = qb::itemX();
    bool skipped = false;
    for (int32_t i = 0; i < x.ItemXCount; ++i) {
        const qb::ItemXEntry& entry = x.Entries[i];
        if (entry.FullName == full_name &&
            (entry.Type == qb::SubtotalItem || entry.Type == qb::SalesTaxItem ||
             entry.Type == qb::SalesTaxGroupItem))
            skipped = true;
    }
    return skipped;
}

template <class Lookup>
void RunLines(benchmark::State& state, Lookup&& skipped) {
    FillCache(static_cast<int>(state.range(0)));
    const std::vector<std::string> lines = LineItems();
    int agreed = 0;
    for (const std::string& name : lines) agreed += skipped(name) == ScanSaysSkipped(name);
    if (agreed != LinesPerRun) state.SkipWithError("the lookup and the scan disagree");
    for (auto _ : state) {
        int count = 0;
        for (const std::string& name : lines) count += skipped(name);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * LinesPerRun);  // items/s: lines per second
}

void BM_ItemLookupIndexed(benchmark::State& state) {
    RunLines(state, [](const std::string& name) { return qb::IsSubtotalOrSalesTaxItem(name); });
}

void BM_ItemLookupScan(benchmark::State& state) {
    RunLines(state, ScanSaysSkipped);
}

BENCHMARK(BM_ItemLookupIndexed)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemLookupScan)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
