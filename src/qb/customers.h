#pragma once
// The customers: the cache kept between sort runs and the current customer, with the query that
// fetches one customer by ListID or full name, or every customer in iterator batches.
#include <memory>
#include <string>

#include "platform/sdk/object.h"
#include "qb/request.h"

namespace qb {

struct Customers {
    SdkCollection CustomerCache = services::NewCollection<std::shared_ptr<const sdk::Object>>();
    std::shared_ptr<const sdk::Object> CustomerRetObj;  // the current customer
    std::string CustomerName;  // its Name, without the names of its parents
    std::shared_ptr<sdk::Object> CustomerQueryRq;
    std::shared_ptr<const sdk::Object> CustomerRetListObj;
};

Customers& customers();
void ResetCustomers();

// True once a returned record was walked. MatchCriterion "" matches QueryName exactly;
// MaxReturned is the batch size when iterating (all customers, lblIterationMax above 0 and
// AllowIterate). Every returned record becomes the current customer in turn and, when
// CustomerColl is given, is added to it (the collection is renewed first).
bool CustomerQuerySub(const std::string& QueryName, const std::string& MatchCriterion,
                      const std::string& QueryListID, bool AllowIterate,
                      const std::string& MaxReturned, SdkCollection* CustomerColl = nullptr);

}  // namespace qb
