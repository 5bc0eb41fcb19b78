#include "qb/item_cache.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/sdk/errors.h"
#include "services/errors.h"
#include "services/trace.h"

namespace qb {

namespace {

using Element = std::shared_ptr<const sdk::Object>;

// Per type code: the member of the either-of-twelve element holding the typed record, the
// per-kind collection it joins, the breadcrumb left in whereat, and whether the record's
// FullName (when it has one) is its key.
struct ItemKind {
    const char* record;
    SdkCollection ItemX::*collection;
    const char* whereat;
    bool full_name_key;
};

constexpr const char* InitWhereat = "PIIIX, Init ";

const ItemKind ItemKinds[] = {
    {"ItemServiceRet", &ItemX::ServiceItemsColl, "PIIIX, I S ", true},
    {"ItemNonInventoryRet", &ItemX::NonInventoryItemsColl, "PIIIX, I NI ", true},
    {"ItemOtherChargeRet", &ItemX::OtherChargeItemsColl, "PIIIX, I OC ", true},
    {"ItemInventoryRet", &ItemX::InventoryItemsColl, "PIIIX, I I ", true},
    {"ItemInventoryAssemblyRet", &ItemX::AssemblyItemsColl, "PIIIX, I iA ", true},
    {"ItemFixedAssetRet", nullptr, InitWhereat, false},
    {"ItemSubtotalRet", nullptr, "PIIIX, I SubT ", false},
    {"ItemDiscountRet", nullptr, "PIIIX, I Disc ", true},
    {"ItemPaymentRet", nullptr, InitWhereat, false},
    {"ItemSalesTaxRet", &ItemX::SalesTaxItemsColl, "PIIIX, I STax ", false},
    {"ItemSalesTaxGroupRet", &ItemX::SalesTaxGroupItemsColl, "PIIIX, I St Grp ", false},
    {"ItemGroupRet", &ItemX::GroupItemsColl, "PIIIX, I G ", false},
};
constexpr int ItemKindCount = static_cast<int>(std::size(ItemKinds));

constexpr uint32_t SkippedLineTypes =
    (1u << SubtotalItem) | (1u << SalesTaxItem) | (1u << SalesTaxGroupItem);

// Made before main: every line of a Sort looks its item up here, and a function-local static
// would have each look-up check whether it is made yet.
ItemX state;

ItemX& State() {
    return state;
}

size_t SlotsFor(int64_t upper_bound) {
    if (upper_bound < -1)
        throw platform::RunTimeError(
            sdk::errnum::SubscriptOutOfRange,
            "Subscript out of range: upper bound " + std::to_string(upper_bound));
    return static_cast<size_t>(upper_bound + 1);
}

uint32_t TypeBit(int type) {
    return type >= 0 && type < 32 ? 1u << type : 0;
}

// The description sources in the order tried; the last one the record carries wins.
const std::vector<std::vector<const char*>> DescSources = {
    {"Desc"},
    {"ItemDesc"},
    {"SalesDesc"},
    {"ORSalesPurchase", "SalesAndPurchase", "SalesDesc"},
    {"ORSalesPurchase", "SalesOrPurchase", "Desc"},
};

// A value the record may lack, or whose kind has no such member: nothing then.
std::optional<std::string> Optional(const sdk::Object& record,
                                    const std::vector<const char*>& path) {
    try {
        const sdk::Object* current = &record;
        for (const char* step : path) {
            current = current->FindIfMember(step);
            if (!current) return std::nullopt;
        }
        return current->GetAsString();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Required(const sdk::Object& record, const char* member) {
    return record[member].GetAsString();  // raises when the record lacks it
}

ItemXEntry EntryOf(int code, const ItemKind& kind, const sdk::Object& record) {
    ItemXEntry entry;
    entry.Type = code;
    entry.Name = Required(record, "Name");
    entry.ListID = Required(record, "ListID");
    entry.EditSequence = Required(record, "EditSequence");
    if (kind.full_name_key) {
        entry.FullName = Optional(record, {"FullName"}).value_or("");
        entry.Key = entry.FullName.empty() ? entry.Name : entry.FullName;
    } else {
        entry.Key = entry.FullName = entry.Name;
    }
    for (const auto& source : DescSources)
        if (auto desc = Optional(record, source)) entry.Desc = *desc;

    if (const sdk::Object* fields = record.Find("DataExtRetList")) {
        const int count = fields->Count();
        const int kept = std::min(count, static_cast<int>(ItemXCFSlots));
        for (int j = 0; j < kept; ++j) {
            const Element field = fields->GetAt(j);
            entry.CustomFields.push_back(
                {GetQBValue(field->Find("DataExtName")), GetQBValue(field->Find("DataExtValue"))});
        }
        if (count > kept)
            services::fnDebug("Put Item Into ItemX kept " + std::to_string(kept) + " of " +
                              std::to_string(count) + " custom fields of " + entry.Key);
    }
    return entry;
}

void NoteGroupDescription(ItemX& x, const sdk::Object& record) {
    if (x.GroupItemCount >= static_cast<int32_t>(x.GroupItemDescs.size()) - 1)
        x.GroupItemDescs.resize(SlotsFor(int64_t{x.GroupItemCount} + 10));
    if (auto desc = Optional(record, {"ItemDesc"})) x.GroupItemDescs[x.GroupItemCount] = *desc;
    ++x.GroupItemCount;
}

void NoteZeroRateTaxItem(ItemX& x, const ItemXEntry& entry, const sdk::Object& record) {
    if (!x.ZeroRateTaxItemName.empty()) return;
    if (services::Val(GetQBValue(record.Find("TaxRate"))) != 0) return;
    x.ZeroRateTaxItemName = entry.Name;
    x.ZeroRateTaxItemListID = entry.ListID;
}

size_t NameHash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

// The slot position comes from the hash's low bits, the check from its high ones.
uint32_t CheckOf(size_t hash) {
    return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32) | 1u;
}

std::string_view NameIn(const ItemNameIndex& index, const ItemNameIndex::Slot& slot) {
    if (slot.size <= ItemNameIndex::Slot::InlineBytes) return {slot.text, slot.size};
    return std::string_view(index.names).substr(slot.at, slot.size);
}

// The slot of `name`: its own, or the empty one where it would go.
ItemNameIndex::Slot& SlotOf(ItemNameIndex& index, std::string_view name, size_t hash) {
    const size_t mask = index.slots.size() - 1;
    const uint32_t check = CheckOf(hash);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        ItemNameIndex::Slot& slot = index.slots[at];
        if (!slot.Used()) return slot;
        if (slot.check == check && slot.size == name.size() && NameIn(index, slot) == name)
            return slot;
    }
}

// Doubles the table whenever it would be more than half full, so every probe ends soon.
void Grow(ItemNameIndex& index) {
    std::vector<ItemNameIndex::Slot> old(std::max<size_t>(16, index.slots.size() * 2));
    old.swap(index.slots);
    const size_t mask = index.slots.size() - 1;
    for (const ItemNameIndex::Slot& slot : old) {
        if (!slot.Used()) continue;
        size_t at = NameHash(NameIn(index, slot)) & mask;
        while (index.slots[at].Used()) at = (at + 1) & mask;
        index.slots[at] = slot;
    }
}

void AddTypes(ItemNameIndex& index, const std::string& name, uint32_t types) {
    if (2 * (index.count + 1) > index.slots.size()) Grow(index);
    const size_t hash = NameHash(name);
    ItemNameIndex::Slot& slot = SlotOf(index, name, hash);
    if (!slot.Used()) {
        slot.check = CheckOf(hash);
        slot.size = static_cast<uint32_t>(name.size());
        if (name.size() <= ItemNameIndex::Slot::InlineBytes) {
            std::copy(name.begin(), name.end(), slot.text);
        } else {
            slot.at = static_cast<uint32_t>(index.names.size());
            index.names += name;
        }
        ++index.count;
    }
    slot.types |= types;
}

uint32_t TypesOf(ItemNameIndex& index, const ItemNameLookup& lookup) {
    if (index.slots.empty()) return 0;
    const ItemNameIndex::Slot& slot = SlotOf(index, lookup.FullName, lookup.hash);
    return slot.Used() ? slot.types : 0;
}

int32_t ValidEntries(const ItemX& x) {
    return std::min(x.ItemXCount, static_cast<int32_t>(x.Entries.size()));
}

// Out of line, so the look-ups of a Sort, which find the index current, only check that it is.
[[gnu::noinline]] void CatchUp(ItemX& x) {
    if (x.IndexedCount > x.ItemXCount) {
        x.TypesByFullName = {};
        x.IndexedCount = 0;
    }
    for (const int32_t valid = ValidEntries(x); x.IndexedCount < valid; ++x.IndexedCount) {
        const ItemXEntry& entry = x.Entries[static_cast<size_t>(x.IndexedCount)];
        AddTypes(x.TypesByFullName, entry.FullName, TypeBit(entry.Type));
    }
}

// The index caught up with the entries appended since the last look-up, or made anew when they
// were counted anew.
ItemNameIndex& CurrentIndex() {
    ItemX& x = State();
    if (x.IndexedCount > x.ItemXCount || x.IndexedCount < ValidEntries(x)) CatchUp(x);
    return x.TypesByFullName;
}

}  // namespace

ItemX& itemX() {
    return State();
}
void ResetItemX() {
    State() = ItemX{};
}

bool RedimItemArrays(bool Reset, int32_t NewUpper, int32_t GrowStep, std::optional<int32_t> Count) {
    return services::Guarded(
        [&] {
            ItemX& x = State();
            if (Reset) {
                x.Entries = std::vector<ItemXEntry>(SlotsFor(NewUpper));
                x.ItemXCount = 0;
                x.TypesByFullName = {};
                x.IndexedCount = 0;
                return true;
            }
            const int32_t n = Count && *Count != 0 ? *Count : x.ItemXCount;
            if (n >= x.UpperBound()) x.Entries.resize(SlotsFor(int64_t{n} + GrowStep));
            return true;
        },
        [](const std::exception& e) {
            services::RecordError(e, "Redim Item Arrays");
            services::FatalExit();
            return false;
        });
}

void ResetItemArrays() {
    RedimItemArrays(true, 2000, 1000);
    itemX().GroupItemDescs.assign(static_cast<size_t>(itemX().GroupItemCount) + 11, "");
}

bool PutItemIntoItemX(const std::shared_ptr<const sdk::Object>& ORItemRet, bool UnfilteredLoad,
                      std::shared_ptr<const sdk::Object>* ItemRetOut) {
    ItemX& x = State();
    services::ErrorState& err = services::errorState();
    try {
        const int code = ORItemRet->OrType();
        err.whereat = InitWhereat;
        if (code < 0 || code >= ItemKindCount) {
            services::CloseWMsg("Unknown Item Type " + std::to_string(code));
            return false;
        }
        const ItemKind& kind = ItemKinds[code];
        err.whereat = kind.whereat;
        const sdk::Object& typed = (*ORItemRet)[kind.record];
        // Shares the element's ownership, so the record lives as long as the element.
        const Element record(ORItemRet, &typed);

        // Everything is read before anything is stored: a record that fails leaves no trace.
        ItemXEntry entry = EntryOf(code, kind, typed);
        if (code == GroupItem) NoteGroupDescription(x, typed);
        if (code == SalesTaxItem && UnfilteredLoad) NoteZeroRateTaxItem(x, entry, typed);
        if (kind.collection) (x.*kind.collection)->push_back(record);
        if (x.ItemXCount >= x.UpperBound()) x.Entries.resize(SlotsFor(int64_t{x.ItemXCount} + 10));
        x.Entries[static_cast<size_t>(x.ItemXCount)] = std::move(entry);
        ++x.ItemXCount;
        x.AllItemsColl->push_back(ORItemRet);
        if (ItemRetOut) *ItemRetOut = record;
        return true;
    } catch (const std::exception& e) {
        services::RecordError(e, "Put Item Into ItemX");
        services::FatalExit();
        return false;
    }
}

uint32_t ItemXTypesOf(std::string_view FullName) {
    return TypesOf(CurrentIndex(), {FullName, NameHash(FullName)});
}

bool IsSubtotalOrSalesTaxItem(std::string_view FullName) {
    return (ItemXTypesOf(FullName) & SkippedLineTypes) != 0;
}

ItemNameLookup BeginItemNameLookup(std::string_view FullName) {
    const ItemNameLookup lookup{FullName, NameHash(FullName)};
    // The index as it stands: one grown or made before the question only makes the hint stale.
    const std::vector<ItemNameIndex::Slot>& slots = State().TypesByFullName.slots;
    if (!slots.empty()) __builtin_prefetch(&slots[lookup.hash & (slots.size() - 1)]);
    return lookup;
}

bool IsSubtotalOrSalesTaxItem(const ItemNameLookup& lookup) {
    return (TypesOf(CurrentIndex(), lookup) & SkippedLineTypes) != 0;
}

}  // namespace qb
