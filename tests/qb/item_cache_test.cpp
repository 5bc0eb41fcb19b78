// The item cache: the company's items stored from the package's answer, the sizing and growth
// of the entries, the side lists, the failures, and the lookup by full name checked against a
// scan of every entry.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sdk/schema.h"
#include "qb/item_cache.h"
#include "qb/session.h"
#include "qb_fixture.h"

namespace {

using namespace qb;
using Element = std::shared_ptr<const sdk::Object>;

// The item records of an item query answer written out as text.
std::vector<Element> ItemsFrom(const std::string& records) {
    const auto set = sdk::ResponseMsgSet::FromXMLString(
        "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><ItemQueryRs requestID=\"1\" "
        "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
        records + "</ItemQueryRs></QBXMLMsgsRs></QBXML>");
    const Element list = set->GetResponseList().GetAt(0).Detail();
    std::vector<Element> items;
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->GetAt(i));
    return items;
}

std::string Record(const std::string& kind, const std::string& name, const std::string& more = "",
                   const std::string& list_id = "L-1") {
    return "<" + kind + "><ListID>" + list_id + "</ListID><EditSequence>1</EditSequence><Name>" +
           name + "</Name>" + more + "</" + kind + ">";
}

std::string CustomFields(int count) {
    std::string fields;
    for (int i = 0; i < count; ++i)
        fields += "<DataExtRet><OwnerID>0</OwnerID><DataExtName>F" + std::to_string(i) +
                  "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>V" +
                  std::to_string(i) + "</DataExtValue></DataExtRet>";
    return fields;
}

// The sort run's question answered the slow way: every valid entry with that exact full name.
uint32_t ScannedTypes(const std::string& full_name) {
    uint32_t types = 0;
    for (int32_t i = 0; i < itemX().ItemXCount; ++i)
        if (itemX().Entries[i].FullName == full_name) types |= 1u << itemX().Entries[i].Type;
    return types;
}

class ItemCache : public QbTest {
protected:
    ItemCache() {
        ResetItemX();
        RedimItemArrays(true, 2000, 1000);
    }
    ~ItemCache() override { ResetItemX(); }

    void Store(const std::vector<Element>& items, bool unfiltered = true) {
        for (const Element& item : items) ASSERT_TRUE(PutItemIntoItemX(item, unfiltered));
    }

    // Every item of the sample company, as the package answers an unfiltered item query.
    std::vector<Element> CompanyItems() {
        EXPECT_TRUE(QBOpen(2));
        sdk::RequestMsgSet& set = *session().MsgSetRq;
        set.ClearRequests();
        (*set.Append("ItemQueryRq"))["OwnerIDList"].Add(std::string("0"));
        const auto answer = session().SessionManagerObj->DoRequests(set);
        const Element list = answer->GetResponseList().GetAt(0).Detail();
        std::vector<Element> items;
        for (int i = 0; i < list->Count(); ++i) items.push_back(list->GetAt(i));
        return items;
    }

    const ItemXEntry* EntryNamed(const std::string& name) const {
        for (int32_t i = 0; i < itemX().ItemXCount; ++i)
            if (itemX().Entries[i].Name == name) return &itemX().Entries[i];
        return nullptr;
    }

    void ExpectEnds(const std::string& prompt, const std::function<void()>& call) {
        boxes.Expect(platform::box::AnswerOk, prompt);
        try {
            call();
            ADD_FAILURE() << prompt << ": the program went on";
        } catch (const platform::ProgramEnded& ended) {
            EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
        }
    }
};

TEST_F(ItemCache, StoresEveryKindOfTheCompanysItemsWithItsTypeNamesAndDescription) {
    const std::vector<Element> items = CompanyItems();
    Store(items);
    EXPECT_EQ(itemX().ItemXCount, static_cast<int32_t>(items.size()));
    EXPECT_EQ(itemX().AllItemsColl->size(), items.size());

    struct Case {
        const char* name;
        int type;
        const char* key;  // also the full name
        const char* desc;
    };
    const Case cases[] = {
        {"Installation", ServiceItem, "Labor:Installation", "Installation labor, per hour"},
        {"Wall Bracket", NonInventoryItem, "Hardware:Wall Bracket", nullptr},
        {"Freight", OtherChargeItem, "Freight", nullptr},
        {"Brass Storm Lantern", InventoryItem, "Lanterns:Brass Storm Lantern", nullptr},
        {"Lantern Kit", InventoryAssemblyItem, "Lantern Kit", nullptr},
        {"Delivery Van", FixedAssetItem, "Delivery Van", ""},  // no description source
        {"Subtotal", SubtotalItem, "Subtotal", nullptr},
        {"Trade Discount", DiscountItem, "Trade Discount", nullptr},
        {"Deposit", PaymentItem, "Deposit", nullptr},
        {"County Tax", SalesTaxItem, "County Tax", "County sales tax"},
        {"Combined Tax", SalesTaxGroupItem, "Combined Tax", nullptr},
        {"Starter Bundle", GroupItem, "Starter Bundle", "Lantern starter bundle"},
    };
    for (const Case& k : cases) {
        const ItemXEntry* entry = EntryNamed(k.name);
        ASSERT_NE(entry, nullptr) << k.name;
        EXPECT_EQ(entry->Type, k.type) << k.name;
        EXPECT_EQ(entry->Key, k.key) << k.name;
        EXPECT_EQ(entry->FullName, k.key) << k.name;
        EXPECT_FALSE(entry->ListID.empty()) << k.name;
        EXPECT_FALSE(entry->EditSequence.empty()) << k.name;
        if (k.desc) {
            EXPECT_EQ(entry->Desc, k.desc) << k.name;
        }
    }
    // An inventory part takes its description from SalesDesc.
    const qbsim::Company& company = simulator->company();
    for (pugi::xml_node item : company.Root().children("ItemInventoryRet"))
        EXPECT_EQ(EntryNamed(item.child("Name").text().as_string())->Desc,
                  item.child("SalesDesc").text().as_string());
    EXPECT_EQ(EntryNamed("Brass Storm Lantern")->CustomFields.size(), 3u);

    // The per-kind collections hold the typed records of their kinds, in arrival order.
    struct Collection {
        SdkCollection ItemX::*coll;
        const char* record;
    };
    const Collection collections[] = {
        {&ItemX::ServiceItemsColl, "ItemServiceRet"},
        {&ItemX::NonInventoryItemsColl, "ItemNonInventoryRet"},
        {&ItemX::OtherChargeItemsColl, "ItemOtherChargeRet"},
        {&ItemX::InventoryItemsColl, "ItemInventoryRet"},
        {&ItemX::AssemblyItemsColl, "ItemInventoryAssemblyRet"},
        {&ItemX::SalesTaxItemsColl, "ItemSalesTaxRet"},
        {&ItemX::SalesTaxGroupItemsColl, "ItemSalesTaxGroupRet"},
        {&ItemX::GroupItemsColl, "ItemGroupRet"},
    };
    for (const Collection& k : collections) {
        std::vector<std::string> expected, got;
        for (const Element& item : items)
            if (const sdk::Object* record = item->Find(k.record))
                expected.push_back((*record)["Name"].GetAsString());
        for (const Element& record : *(itemX().*k.coll)) {
            EXPECT_EQ(record->Name(), k.record);
            got.push_back((*record)["Name"].GetAsString());
        }
        EXPECT_EQ(got, expected) << k.record;
    }
    EXPECT_EQ(itemX().GroupItemCount, 2);
    EXPECT_EQ(itemX().GroupItemDescs[1], "Lantern restoration package");
    EXPECT_EQ(services::errorState().whereat, "PIIIX, I G ");  // the last item is a group
}

TEST_F(ItemCache, HandsTheTypedRecordOn) {
    const std::vector<Element> items = ItemsFrom(Record("ItemSubtotalRet", "Sub"));
    Element typed;
    ASSERT_TRUE(PutItemIntoItemX(items[0], true, &typed));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Name(), "ItemSubtotalRet");
    EXPECT_EQ(typed.get(), items[0]->Find("ItemSubtotalRet"));
}

TEST_F(ItemCache, TheLookupGivesTheAnswerOfAScanOfEveryEntry) {
    Store(CompanyItems());
    // The same full name twice, once as a subtotal; names that differ only in case.
    Store(ItemsFrom(Record("ItemServiceRet", "Labor", "<FullName>Twice</FullName>") +
                    Record("ItemSubtotalRet", "Twice") +
                    Record("ItemServiceRet", "x", "<FullName>subtotal</FullName>")));
    std::vector<std::string> names = {"", "Nothing like it", "SUBTOTAL", "Lanterns"};
    for (int32_t i = 0; i < itemX().ItemXCount; ++i) names.push_back(itemX().Entries[i].FullName);

    // Look-ups begun before each change are asked after it, and answer as the entries stand then.
    std::vector<ItemNameLookup> begun;
    auto begin_lookups = [&] {
        begun.clear();
        for (const std::string& name : names) begun.push_back(BeginItemNameLookup(name));
    };
    auto expect_scan = [&](const char* when) {
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            const uint32_t scanned = ScannedTypes(name);
            EXPECT_EQ(ItemXTypesOf(name), scanned) << when << ": " << name;
            const bool skipped = scanned & ((1u << 6) | (1u << 9) | (1u << 10));
            EXPECT_EQ(IsSubtotalOrSalesTaxItem(begun[i]), skipped) << when << ", begun: " << name;
            EXPECT_EQ(IsSubtotalOrSalesTaxItem(name), skipped) << when << ": " << name;
        }
        begin_lookups();
    };
    begin_lookups();
    expect_scan("stored");
    EXPECT_TRUE(IsSubtotalOrSalesTaxItem("Twice"));
    EXPECT_TRUE(IsSubtotalOrSalesTaxItem("Combined Tax"));
    EXPECT_FALSE(IsSubtotalOrSalesTaxItem("subtotal"));  // case counts
    EXPECT_FALSE(IsSubtotalOrSalesTaxItem("Labor"));

    // Entries appended and counted directly, as the Items.iif reader does, are found too.
    RedimItemArrays(false, 2000, 1000);
    itemX().Entries[itemX().ItemXCount] = {
        .Key = "Labor", .Type = SalesTaxItem, .FullName = "Labor"};
    ++itemX().ItemXCount;
    expect_scan("appended");
    EXPECT_TRUE(IsSubtotalOrSalesTaxItem("Labor"));

    // After a reset nothing is found, also what was found before; a refill is found anew.
    RedimItemArrays(true, 2000, 1000);
    expect_scan("reset");
    EXPECT_FALSE(IsSubtotalOrSalesTaxItem("Twice"));
    Store(ItemsFrom(Record("ItemSalesTaxRet", "Again")));
    EXPECT_TRUE(IsSubtotalOrSalesTaxItem("Again"));
}

TEST_F(ItemCache, TheLookupFindsEveryNameOfALargeCacheAndOnlyThose) {
    // Enough names for the index to grow many times over, services and subtotals mixed. Short
    // names and long ones whose shared parent path reaches past the bytes a slot holds, so two
    // names may differ only far into them.
    const auto name = [](bool subtotal, int i) {
        const std::string parent = i % 3 == 0   ? ""
                                   : i % 3 == 1 ? "Hardware:"
                                                : "Hardware:Bolts:Hex:";
        return parent + (subtotal ? "S" : "N") + std::to_string(i);
    };
    std::string records;
    for (int i = 0; i < 1500; ++i)
        records += i % 7 == 0 ? Record("ItemSubtotalRet", name(true, i))
                              : Record("ItemServiceRet", "x",
                                       "<FullName>" + name(false, i) + "</FullName>");
    Store(ItemsFrom(records));
    for (int i = 0; i < 1500; ++i) {
        const bool subtotal = i % 7 == 0;
        const std::string found = name(subtotal, i);
        EXPECT_EQ(ItemXTypesOf(found), 1u << (subtotal ? SubtotalItem : ServiceItem)) << found;
        EXPECT_EQ(ItemXTypesOf(name(!subtotal, i)), 0u) << found;
        EXPECT_EQ(ItemXTypesOf(found + " "), 0u) << found;
    }
}

TEST_F(ItemCache, RedimResetsOrGrowsKeepingTheEntries) {
    struct Case {
        int32_t count;
        std::optional<int32_t> count_argument;
        int32_t upper_after;
    };
    const Case cases[] = {
        {1999, std::nullopt, 2000},  // below the upper bound: nothing changes
        {2000, std::nullopt, 3000},
        {5, 2000, 3000},  // a Count given stands in for ItemXCount
        {2000, 0, 3000},  // ... unless it is 0
    };
    for (const Case& k : cases) {
        RedimItemArrays(true, 2000, 1000);
        EXPECT_EQ(itemX().ItemXCount, 0);
        EXPECT_EQ(itemX().UpperBound(), 2000);
        for (int32_t i = 0; i < k.count; ++i) itemX().Entries[i].Name = "E" + std::to_string(i);
        itemX().ItemXCount = k.count;
        EXPECT_TRUE(RedimItemArrays(false, 2000, 1000, k.count_argument));
        EXPECT_EQ(itemX().UpperBound(), k.upper_after) << k.count;
        EXPECT_EQ(itemX().Entries[k.count - 1].Name, "E" + std::to_string(k.count - 1));
        EXPECT_EQ(itemX().ItemXCount, k.count);
    }
}

TEST_F(ItemCache, AnItemArrivingAtAFullCacheGrowsItByTen) {
    itemX().ItemXCount = 2000;
    Store(ItemsFrom(Record("ItemServiceRet", "At 2000")));
    EXPECT_EQ(itemX().UpperBound(), 2010);
    EXPECT_EQ(itemX().Entries[2000].Name, "At 2000");
    EXPECT_EQ(itemX().ItemXCount, 2001);
}

TEST_F(ItemCache, KeepsTheFirstCustomFieldsAnItemHasRoomForAndGoesOn) {
    Store(ItemsFrom(Record("ItemServiceRet", "Exactly", CustomFields(21), "L-1") +
                    Record("ItemServiceRet", "More", CustomFields(23), "L-2")));
    for (const char* name : {"Exactly", "More"}) {
        const ItemXEntry* entry = EntryNamed(name);
        ASSERT_EQ(entry->CustomFields.size(), ItemXCFSlots) << name;
        EXPECT_EQ(entry->CustomFields[0].Name, "F0");
        EXPECT_EQ(entry->CustomFields[20].Name, "F20");
        EXPECT_EQ(entry->CustomFields[20].Value, "V20");
    }
    EXPECT_EQ(itemX().ItemXCount, 2);
    EXPECT_TRUE(Traced("Put Item Into ItemX kept 21 of 23 custom fields of More"));
}

TEST_F(ItemCache, TheFirstZeroRateSalesTaxItemOfAnUnfilteredLoadIsKept) {
    const std::vector<Element> filtered = ItemsFrom(Record("ItemSalesTaxRet", "Filtered", "", "F"));
    Store(filtered, false);
    EXPECT_EQ(itemX().ZeroRateTaxItemName, "");
    Store(ItemsFrom(Record("ItemSalesTaxRet", "Taxed", "<TaxRate>5</TaxRate>", "T") +
                    Record("ItemSalesTaxRet", "No Rate", "", "N") +  // reads as rate 0
                    Record("ItemSalesTaxRet", "Zero", "<TaxRate>0</TaxRate>", "Z")));
    EXPECT_EQ(itemX().ZeroRateTaxItemName, "No Rate");
    EXPECT_EQ(itemX().ZeroRateTaxItemListID, "N");
    RedimItemArrays(true, 2000, 1000);  // a later load does not replace it
    Store(ItemsFrom(Record("ItemSalesTaxRet", "Later", "<TaxRate>0</TaxRate>", "Later")));
    EXPECT_EQ(itemX().ZeroRateTaxItemName, "No Rate");
}

TEST_F(ItemCache, EveryGroupIsCountedAndTheDescriptionListGrows) {
    std::string groups;
    for (int i = 0; i < 12; ++i)
        groups += Record("ItemGroupRet", "G" + std::to_string(i),
                         i == 3 ? "" : "<ItemDesc>D" + std::to_string(i) + "</ItemDesc>");
    Store(ItemsFrom(groups));
    EXPECT_EQ(itemX().GroupItemCount, 12);
    EXPECT_GE(itemX().GroupItemDescs.size(), 12u);
    EXPECT_EQ(itemX().GroupItemDescs[3], "");
    EXPECT_EQ(itemX().GroupItemDescs[11], "D11");
}

TEST_F(ItemCache, ARecordThatCannotBeStoredEndsTheProgramAndLeavesTheCacheAsItWas) {
    const std::vector<Element> items = ItemsFrom(
        "<ItemServiceRet><EditSequence>1</EditSequence><Name>No Id</Name>"
        "</ItemServiceRet>");
    ExpectEnds("Put Item Into ItemX Err=91 ", [&] { PutItemIntoItemX(items[0], true); });
    EXPECT_EQ(itemX().ItemXCount, 0);
    EXPECT_TRUE(itemX().ServiceItemsColl->empty());
    EXPECT_TRUE(itemX().AllItemsColl->empty());
}

TEST_F(ItemCache, AnElementOfNoKnownKindEndsTheProgram) {
    const sdk::schema::ResponseKind* kind = sdk::schema::FindResponse("ItemQueryRs");
    const sdk::schema::Member& or_item = *kind->envelope->def->members[0].item;
    const Element nothing = sdk::Object::MakeRoot(or_item, sdk::schema::kAnyVersion);
    ExpectEnds("Unknown Item Type -1", [&] { PutItemIntoItemX(nothing, true); });
    EXPECT_EQ(itemX().ItemXCount, 0);
}

}  // namespace
