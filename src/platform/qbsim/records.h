#pragma once
// Rules about the package's records that several requests share: what a modify does to a
// record's EditSequence and TimeModified, an item's default description and price, and the
// custom-field definitions.
#include <pugixml.hpp>

#include <string>

#include "platform/qbsim/company.h"

namespace qbsim {

// A record was changed: a new EditSequence, TimeModified now, the company to be saved.
void Touch(Company& company, pugi::xml_node record);

// What the package fills into a line of the item when the request gives nothing.
std::string ItemDescription(pugi::xml_node item);
std::string ItemPrice(pugi::xml_node item);

// The definition of the custom field `name` for `owner_id`, or an empty node.
pugi::xml_node FindDataExtDef(const Company& company, const std::string& owner_id,
                              const std::string& name);
// The custom-field record a line or transaction keeps for a value of that definition.
void AppendDataExtRet(pugi::xml_node parent, pugi::xml_node def, const std::string& owner_id,
                      const std::string& value);

}  // namespace qbsim
