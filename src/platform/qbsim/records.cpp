#include "platform/qbsim/records.h"

#include "platform/qbsim/qbxml.h"

namespace qbsim {

void Touch(Company& company, pugi::xml_node record) {
    std::optional<double> old = ParseNumber(ChildText(record, "EditSequence"));
    unsigned long long next = old && *old >= 0 ? static_cast<unsigned long long>(*old) + 1 : 1;
    SetChildText(record, "EditSequence", std::to_string(next), HeaderOrder());
    SetChildText(record, "TimeModified", NowText(), HeaderOrder());
    company.MarkChanged();
}

std::string ItemDescription(pugi::xml_node item) {
    if (pugi::xml_node sp = item.child("SalesOrPurchase")) return ChildText(sp, "Desc");
    if (pugi::xml_node sp = item.child("SalesAndPurchase")) return ChildText(sp, "SalesDesc");
    if (item.child("SalesDesc")) return ChildText(item, "SalesDesc");
    return ChildText(item, "ItemDesc");
}

std::string ItemPrice(pugi::xml_node item) {
    if (pugi::xml_node sp = item.child("SalesOrPurchase")) return ChildText(sp, "Price");
    if (pugi::xml_node sp = item.child("SalesAndPurchase")) return ChildText(sp, "SalesPrice");
    return ChildText(item, "SalesPrice");
}

pugi::xml_node FindDataExtDef(const Company& company, const std::string& owner_id,
                              const std::string& name) {
    for (pugi::xml_node def : company.Root().children("DataExtDefRet")) {
        std::string owner = def.child("OwnerID") ? ChildText(def, "OwnerID") : "0";
        if (owner == owner_id && EqualsNoCase(ChildText(def, "DataExtName"), name)) return def;
    }
    return {};
}

void AppendDataExtRet(pugi::xml_node parent, pugi::xml_node def, const std::string& owner_id,
                      const std::string& value) {
    pugi::xml_node de = parent.append_child("DataExtRet");
    de.append_child("OwnerID").text().set(owner_id.c_str());
    de.append_child("DataExtName").text().set(ChildText(def, "DataExtName").c_str());
    de.append_child("DataExtType").text().set(ChildText(def, "DataExtType").c_str());
    de.append_child("DataExtValue").text().set(value.c_str());
}

}  // namespace qbsim
