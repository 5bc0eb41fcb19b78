#pragma once
// The item query: all items, or a selection by full name, ListIDs or modification dates, fetched
// in iterator batches when allowed and stored in the item cache. A package that refuses for lack
// of permission is asked once more for a fixed list of returned elements.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/object.h"

namespace qb {

struct ItemQueryArgs {
    std::string ItemFullName;
    int ActiveStatus = 2;  // 0 active only, 1 inactive only, 2 all
    std::string FromModifiedDate;
    std::string ToModifiedDate;
    std::vector<std::string> ListIDList;
    std::string ItemListID;  // used when ListIDList is empty
    std::shared_ptr<const sdk::Object>* ItemRetOut = nullptr;
    std::shared_ptr<const sdk::Object>* ORItemRetOut = nullptr;
    int* ItemTypeOut = nullptr;
    bool ResetCache = false;
    bool AddToCache = false;
    bool AllowIterate = false;
    std::string MaxReturned;
};

// The elements the permission retry restricts the answer to.
const std::vector<std::string>& ItemIncludeElements();

// True once a response with status 0 carried an item list.
bool ItemQuerySub(ItemQueryArgs& args);

}  // namespace qb
