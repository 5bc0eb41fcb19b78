#include "platform/qbsim/refs.h"

#include "platform/qbsim/qbxml.h"
#include "platform/qbsim/query.h"
#include "platform/qbsim/status.h"

namespace qbsim {

namespace {

struct RefList {
    std::string_view ref_name;
    std::string_view list_word;  // as the package names the list in its refusals
    std::vector<std::string> ret_names;
};

const std::vector<RefList>& RefLists() {
    static const std::vector<RefList> lists{
        {"ItemRef", "Item", ItemRetNames()},
        {"ItemGroupRef", "Item", {"ItemGroupRet"}},
        {"ItemSalesTaxRef", "Item", {"ItemSalesTaxRet", "ItemSalesTaxGroupRet"}},
        {"CustomerRef", "Customer", {"CustomerRet"}},
        {"TemplateRef", "Template", {"TemplateRet"}},
        {"ShipMethodRef", "ShipMethod", {"ShipMethodRet"}},
        {"SalesTaxCodeRef", "SalesTaxCode", {"SalesTaxCodeRet"}},
        {"CustomerSalesTaxCodeRef", "SalesTaxCode", {"SalesTaxCodeRet"}},
        {"ClassRef", "Class", {"ClassRet"}},
        {"OverrideUOMSetRef", "UnitOfMeasureSet", {"UnitOfMeasureSetRet"}},
    };
    return lists;
}

const RefList* ListFor(std::string_view ref_name) {
    for (const RefList& list : RefLists()) {
        if (list.ref_name == ref_name) return &list;
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string>& ItemRetNames() {
    static const std::vector<std::string> names{
        "ItemServiceRet",   "ItemNonInventoryRet",      "ItemOtherChargeRet",
        "ItemInventoryRet", "ItemInventoryAssemblyRet", "ItemFixedAssetRet",
        "ItemSubtotalRet",  "ItemDiscountRet",          "ItemPaymentRet",
        "ItemSalesTaxRet",  "ItemSalesTaxGroupRet",     "ItemGroupRet"};
    return names;
}

bool RefResolver::Checks(std::string_view ref_name) {
    return ListFor(ref_name) != nullptr;
}

const RefResolver::Index& RefResolver::IndexOf(const std::string& ref_name) {
    auto it = indexes_.find(ref_name);
    if (it != indexes_.end()) return it->second;
    Index& index = indexes_[ref_name];
    for (pugi::xml_node node : Candidates(company_, ListFor(ref_name)->ret_names)) {
        Entry entry{node, ChildText(node, "ListID"), FullNameOf(node)};
        index.by_list_id.emplace(entry.list_id, index.entries.size());
        index.by_full_name.emplace(Upper(entry.full_name), index.entries.size());
        index.entries.push_back(std::move(entry));
    }
    return index;
}

const RefResolver::Entry* RefResolver::FindEntry(pugi::xml_node given) {
    const Index& index = IndexOf(given.name());
    const auto& map = given.child("ListID") ? index.by_list_id : index.by_full_name;
    std::string key =
        given.child("ListID") ? ChildText(given, "ListID") : Upper(ChildText(given, "FullName"));
    auto it = map.find(key);
    return it == map.end() ? nullptr : &index.entries[it->second];
}

pugi::xml_node RefResolver::Find(pugi::xml_node given) {
    const Entry* entry = FindEntry(given);
    return entry ? entry->node : pugi::xml_node();
}

void RefResolver::Resolve(pugi::xml_node given, pugi::xml_node out, const std::string& where) {
    const Entry* entry = FindEntry(given);
    if (!entry) {
        std::string name =
            given.child("ListID") ? ChildText(given, "ListID") : ChildText(given, "FullName");
        Refuse(InvalidReferenceStatus(std::string(ListFor(given.name())->list_word), name, where));
    }
    out.append_child("ListID").text().set(entry->list_id.c_str());
    out.append_child("FullName").text().set(entry->full_name.c_str());
}

}  // namespace qbsim
