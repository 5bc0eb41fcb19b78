#pragma once
// What every query shares: MaxReturned, the iterators (Start / Continue / Stop with iteratorID and
// iteratorRemainingCount). The list and transaction queries supply only their selection.
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/qbsim/handlers.h"
#include "platform/qbsim/projection.h"
#include "platform/qbsim/txn_kinds.h"

namespace qbsim {

struct Selection {
    std::vector<pugi::xml_node> records;
    std::vector<std::string> missing;  // requested ListIDs, FullNames or TxnIDs that do not exist
};
using Selector = std::function<Selection(pugi::xml_node request)>;

struct QuerySpec {
    std::vector<std::string> ret_names;  // the records the query answers with
    const char* id_element = "ListID";   // what identifies one of them
    const TxnKindRow* row = nullptr;     // the transaction kind; nullptr for list queries
};

// The company's records of the kinds in `names`, in file order.
std::vector<pugi::xml_node> Candidates(const Company& company,
                                       const std::vector<std::string>& names);

// Selects the records a query answers with, batch by batch when it runs an iterator.
Answer AnswerQuery(const QuerySpec& spec, const Selector& select, pugi::xml_node request,
                   RequestContext& ctx);

// The texts of the children `name` of a request (a ListID or FullName list, say).
std::vector<std::string> ChildTexts(pugi::xml_node request, const char* name);

// Picks the records whose key is listed, in the order of the list; keys without a record go to
// `missing`. `key_of` gives a record's key, `same` compares a listed key with it.
Selection SelectListed(const std::vector<pugi::xml_node>& candidates,
                       const std::vector<std::string>& keys, std::string (*key_of)(pugi::xml_node),
                       bool (*same)(std::string_view, std::string_view));

// MatchCriterion of a NameFilter or RefNumberFilter: StartsWith, Contains or EndsWith, no case.
bool MatchesCriterion(std::string_view criterion, std::string_view value, std::string_view pattern);

// From / To bounds of a date or date-time range filter, checked; an absent bound is "".
struct Range {
    std::string from;
    std::string to;
    bool Holds(const std::string& value) const {
        return (from.empty() || value >= from) && (to.empty() || value <= to);
    }
};
Range DateTimeRange(pugi::xml_node filter, const char* from, const char* to);
Range DateRange(pugi::xml_node filter, const char* from, const char* to);

}  // namespace qbsim
