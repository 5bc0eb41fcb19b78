#pragma once
// The company's custom-field definitions, read at every session open: every definition's name
// with its assign-to text, and the names of those assigned to items and to customers. Each list
// holds at most 21 names.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sdk/message_sets.h"

namespace qb {

inline constexpr size_t CustomFieldCapacity = 21;

struct CustomFieldDefs {
    std::vector<std::string> CFNames;
    std::vector<std::string> CFAssignTo;  // by index of CFNames: its assign-to entries joined
    std::vector<std::string> ItemCFNames;
    std::vector<std::string> CustomerCFNames;

    int CFCount() const { return static_cast<int>(CFNames.size()); }
    int ItemCFCount() const { return static_cast<int>(ItemCFNames.size()); }
    int CustomerCFCount() const { return static_cast<int>(CustomerCFNames.size()); }
};

CustomFieldDefs& customFieldDefs();
void ResetCustomFieldDefs();

// Fills the definitions from the first response of a definition query; a status 1 or a failing
// response leaves them as they were. A failure inside passes to the caller.
void GetDataExtentions(const sdk::ResponseMsgSet* RsSet);

}  // namespace qb
