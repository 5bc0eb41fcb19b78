#include "qb/custom_fields.h"

#include "platform/seams.h"
#include "platform/version.h"
#include "services/trace.h"

namespace qb {

namespace {

constexpr int DefinitionQueryResponse = 1127;
constexpr int DefinitionListObject = 594;

CustomFieldDefs& Defs() {
    static CustomFieldDefs defs;
    return defs;
}

void ReadDefinitions(const sdk::Object& list) {
    CustomFieldDefs& defs = Defs();
    defs = CustomFieldDefs{};
    for (int i = 0; i < list.Count(); ++i) {
        const auto definition = list.GetAt(i);
        if (!definition) continue;
        // A definition without a name has no entry of its own to give an assign-to text.
        const sdk::Object* name = definition->Find("DataExtName");
        if (!name) continue;
        // The lists hold 21 names: the reading ends at a 22nd, keeping what it stored.
        if (defs.CFNames.size() == CustomFieldCapacity) return;
        defs.CFNames.push_back(name->GetAsString());
        std::string assign_to;
        bool to_items = false, to_customers = false;
        if (const sdk::Object* entries = definition->Find("AssignToObjectList")) {
            for (int j = 0; j < entries->Count(); ++j) {
                const std::string entry = entries->GetAt(j)->GetAsString();
                assign_to += entry;
                if (entry.rfind('I', 0) == 0) {
                    to_items = true;
                } else if (entry.rfind('C', 0) == 0) {
                    to_customers = true;
                }
            }
        }
        defs.CFAssignTo.push_back(assign_to);
        if (to_items) defs.ItemCFNames.push_back(defs.CFNames.back());
        if (to_customers) defs.CustomerCFNames.push_back(defs.CFNames.back());
    }
    services::fnDebug("Get Data Extentions Exit ");
}

}  // namespace

CustomFieldDefs& customFieldDefs() { return Defs(); }
void ResetCustomFieldDefs() { Defs() = CustomFieldDefs{}; }

void GetDataExtentions(const sdk::ResponseMsgSet* RsSet) {
    services::fnDebug("Get Data Extentions Entered ");
    const sdk::ResponseList* list = RsSet ? &RsSet->GetResponseList() : nullptr;
    if (!list || list->Count() == 0) {
        services::fnDebug("Get Data Extentions Exit ");
        return;
    }
    services::fnDebug("Get Data Extentions Continue ");
    const sdk::Response& response = list->GetAt(0);
    if (response.StatusCode() != 0) {
        if (response.StatusCode() != 1) {
            platform::boxes().Show({"FillDataExts unexpexcted Error - " + response.StatusMessage(),
                                    platform::box::OkOnly, platform::ProductName});
        }
        services::fnDebug("Get Data Extentions Exit ");
        return;
    }
    const auto detail = response.Detail();
    if (!detail || response.Type() != DefinitionQueryResponse ||
        detail->ObjectType() != DefinitionListObject) {
        services::fnDebug("Get Data Extentions Exit ");
        return;
    }
    ReadDefinitions(*detail);
}

}  // namespace qb
