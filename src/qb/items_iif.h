#pragma once
// The Items.iif reader: fills the item cache from the item list the package exports in its
// tab-separated interchange format (the working folder's "Items.iif"), in place of the item query,
// when the main form's "Use Items.iif file instead of QB Item Query" is set. From the same file
// it takes the sales tax code names and keeps side lists of the subtotal items and of the sales
// tax items with their rates. The item collections hold the package's records, so the names the
// file gives for assemblies, sales tax items and sales tax groups are kept in lists beside them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// The type code of an item whose type text is none the reader knows: equal to no ItemTypeCode.
inline constexpr int NoItemTypeCode = -1;

// The export's type text of a type code ("GRP" for a group item); "" for a code it has none for.
std::string ItemTypeText(int code);

struct ItemsIIFLists {
    std::vector<std::string> SubtotalItemNames = std::vector<std::string>(11);
    int32_t SubtotalItemCount = 0;
    std::vector<std::string> TaxItemNames = std::vector<std::string>(11);
    std::vector<double> TaxItemRates = std::vector<double>(11);
    int32_t TaxItemCount = 0;
    std::vector<std::string> AssemblyItemNames;
    std::vector<std::string> SalesTaxItemNames;
    std::vector<std::string> SalesTaxGroupItemNames;
};

ItemsIIFLists& itemsIIFLists();
void ResetItemsIIFLists();

// Reads an export's text into the item cache, the side lists and the sales tax code names. Lines
// end at CR, LF or CR LF. True when it was read to its end; false when a failure was reported and
// answered Yes (what was stored before stays).
bool ReadItemsIIF(std::string_view text);

// The start-up step: nothing (an empty result) unless chkUseItemsIIF is 1; then ProdPath +
// "Items.iif", True when it was read or is missing. Reading the check box is the main form's first
// use at start-up, so a failure escaping the form's load is reported here too.
std::optional<bool> GetTimesIIF();

}  // namespace qb
