#pragma once
// The in-memory cache of the company's items (ItemX): one entry per stored item in arrival
// order, the SDK's item records by kind, and the side lists of group descriptions and the first
// zero-rate sales tax item. Filled once at start-up by the item query (PutItemIntoItemX) or by
// the Items.iif reader (which appends entries and counts them in ItemXCount); RedimItemArrays
// sizes, grows and resets the entries. The sort run asks of every line's item whether it is a
// subtotal or sales tax item; an index by full name answers that without a scan, and it catches
// up with entries appended since the last lookup.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qb/request.h"

namespace qb {

// The item type code: the position of the item's record in the SDK's either-of-twelve element.
enum ItemTypeCode : int {
    ServiceItem = 0,
    NonInventoryItem = 1,
    OtherChargeItem = 2,
    InventoryItem = 3,
    InventoryAssemblyItem = 4,
    FixedAssetItem = 5,
    SubtotalItem = 6,
    DiscountItem = 7,
    PaymentItem = 8,
    SalesTaxItem = 9,
    SalesTaxGroupItem = 10,
    GroupItem = 11,
};

inline constexpr size_t ItemXCFSlots = 21;  // custom fields kept per item

struct ItemXCustomField {
    std::string Name;
    std::string Value;
};

struct ItemXEntry {
    std::string Key;       // FullName when the record has one, else Name
    int Type = 0;          // ItemTypeCode
    std::string FullName;  // the lookup column; Name for the kinds that have no FullName
    std::string Name;
    std::string Desc;
    std::string ListID;
    std::string EditSequence;
    // Slot j holds the (j+1)-th custom field in the order returned; at most ItemXCFSlots.
    std::vector<ItemXCustomField> CustomFields;
};

inline SdkCollection NewItemsColl() {
    return services::NewCollection<std::shared_ptr<const sdk::Object>>();
}

// A flat table of full names, asked once for every line of a Sort: open addressing over a
// power-of-two number of slots of 32 bytes, each holding a check of the name's hash, its type
// bits and the name itself when it is short, else where it lies in one text buffer. A look-up
// mostly touches one slot and nothing else; the transaction's tree around it keeps pushing the
// table out of the processor's caches.
struct ItemNameIndex {
    struct Slot {
        static constexpr size_t InlineBytes = 20;
        uint32_t check = 0;  // from the hash's upper half, never 0 in a used slot
        uint32_t size = 0;
        uint32_t types = 0;
        union {
            char text[InlineBytes];  // a name of up to InlineBytes bytes
            uint32_t at;             // else the name's offset in `names`
        };
        bool Used() const { return check != 0; }
    };
    static_assert(sizeof(Slot) == 32);
    std::vector<Slot> slots;
    std::string names;
    size_t count = 0;
};

struct ItemX {
    // Entries 0 to ItemXCount - 1 are valid; the slots above are spare. The capacity (the upper
    // bound + 1) grows by 10 past its size when an item arrives at a full cache.
    std::vector<ItemXEntry> Entries;
    int32_t ItemXCount = 0;

    SdkCollection AllItemsColl = NewItemsColl();
    SdkCollection ServiceItemsColl = NewItemsColl();
    SdkCollection NonInventoryItemsColl = NewItemsColl();
    SdkCollection OtherChargeItemsColl = NewItemsColl();
    SdkCollection InventoryItemsColl = NewItemsColl();
    SdkCollection AssemblyItemsColl = NewItemsColl();
    SdkCollection SalesTaxItemsColl = NewItemsColl();
    SdkCollection SalesTaxGroupItemsColl = NewItemsColl();
    SdkCollection GroupItemsColl = NewItemsColl();

    std::vector<std::string> GroupItemDescs = std::vector<std::string>(11);  // upper bound 10
    int32_t GroupItemCount = 0;
    // The first sales tax item with rate 0 met in an unfiltered load; never cleared.
    std::string ZeroRateTaxItemName;
    std::string ZeroRateTaxItemListID;

    // Full name -> the type codes (as bits) of the entries with that exact full name, for the
    // entries 0 to IndexedCount - 1.
    ItemNameIndex TypesByFullName;
    int32_t IndexedCount = 0;

    int32_t UpperBound() const { return static_cast<int32_t>(Entries.size()) - 1; }
};

ItemX& itemX();
void ResetItemX();

// Reset: ItemXCount 0 and NewUpper + 1 empty entries. Otherwise the entries grow, contents kept,
// to the upper bound n + GrowStep when n (Count when given and not 0, else ItemXCount) has
// reached the upper bound. A failure takes the fatal exit.
bool RedimItemArrays(bool Reset, int32_t NewUpper, int32_t GrowStep,
                     std::optional<int32_t> Count = std::nullopt);
// The cache emptied before a whole item list is loaded: 2 000 entries growing by 1 000, and the
// group item descriptions sized to the group items.
void ResetItemArrays();

// Stores one item of an item query's answer (an ORItemRet element) and hands its typed record
// to ItemRetOut. UnfilteredLoad: the query selected no name or ListID, so a zero-rate sales tax
// item may be taken as the company's. True when stored; a record that cannot be stored takes the
// fatal exit and leaves the cache as it was. Custom fields past ItemXCFSlots are left out.
bool PutItemIntoItemX(const std::shared_ptr<const sdk::Object>& ORItemRet, bool UnfilteredLoad,
                      std::shared_ptr<const sdk::Object>* ItemRetOut = nullptr);

// The type codes, as bits (1 << code), of every valid entry whose full name is exactly FullName
// (case counts); 0 when none.
uint32_t ItemXTypesOf(std::string_view FullName);

// Whether any entry with exactly this full name is a subtotal, sales tax or sales tax group
// item: the sort run leaves such lines out of its ordering.
bool IsSubtotalOrSalesTaxItem(std::string_view FullName);

// A look-up by full name begun before its question: the name hashed and the index's slot for it
// on its way into the processor's cache. In a large cache that slot is mostly a cache miss, so a
// run asking of many names begins each look-up a step before it asks. The answer is that of the
// entries when it is asked, whatever was stored or reset in between; the name's text must live
// until then.
struct ItemNameLookup {
    std::string_view FullName;
    size_t hash = 0;
};
ItemNameLookup BeginItemNameLookup(std::string_view FullName);
bool IsSubtotalOrSalesTaxItem(const ItemNameLookup& lookup);

}  // namespace qb
