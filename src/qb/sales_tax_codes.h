#pragma once
// The company's sales tax codes: the names start-up seeds with "NON" and "TAX", the package's
// codes that replace them, and the codes an Items.iif export adds. The query asks the package for
// every code; a refusal for lack of permission is asked once more for five returned elements.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/object.h"
#include "qb/request.h"

namespace qb {

struct SalesTaxCodeTable {
    // Entries 0 to SalesTaxCodeCount - 1 are in use; the slots above them are empty.
    std::vector<std::string> SalesTaxCodeNames = std::vector<std::string>(1);
    int32_t SalesTaxCodeCount = 0;
    SdkCollection SalesTaxCodeColl = services::NewCollection<std::shared_ptr<const sdk::Object>>();
    std::shared_ptr<sdk::Object> SalesTaxCodeQueryRq;
    std::shared_ptr<const sdk::Object> SalesTaxCodeRetListObj;
    std::shared_ptr<const sdk::Object> SalesTaxCodeRetObj;

    int32_t UpperBound() const { return static_cast<int32_t>(SalesTaxCodeNames.size()) - 1; }
};

SalesTaxCodeTable& salesTaxCodeTable();
void ResetSalesTaxCodeTable();

// The start-up seed: "NON" and "TAX", with room up to index 3.
void SeedSalesTaxCodes();

// Appends a code name (the Items.iif reader), growing the names 3 past the count when full.
void AddSalesTaxCodeName(const std::string& name);

// The elements the permission retry restricts the answer to.
const std::vector<std::string>& SalesTaxCodeIncludeElements();

struct SalesTaxCodeQueryArgs {
    std::string CodeFullName;
    std::string CodeListID;
    std::vector<std::string>* NamesOut = nullptr;
    SdkCollection* CodeColl = nullptr;
    std::vector<std::string>* SpareOut = nullptr;  // sized with the names, never filled
    std::vector<bool>* ActiveOut = nullptr;
    std::string ActiveFilter1;
    std::string ActiveFilter2;
};

// True once a returned record was read. The outputs are emptied to one empty entry first; after
// a good answer they hold one entry per code and one empty entry after them.
bool SalesTaxCodeQuerySub(SalesTaxCodeQueryArgs& args);

}  // namespace qb
