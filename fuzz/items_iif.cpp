// The Items.iif reader: any export text fills the item cache, the side lists and the sales tax
// code names with what it can read, and reports the rest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "program_seams.h"
#include "qb/item_cache.h"
#include "qb/items_iif.h"
#include "qb/sales_tax_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ProgramSeams seams;
    ProgramSeams::ResetProgram();
    qb::ResetItemX();
    qb::ResetItemsIIFLists();
    qb::ResetSalesTaxCodeTable();
    qb::RedimItemArrays(true, 2000, 1000);
    qb::SeedSalesTaxCodes();
    try {
        (void)qb::ReadItemsIIF(text);
    } catch (const platform::ProgramEnded&) {
    }
    return 0;
}
