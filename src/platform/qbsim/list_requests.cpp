// The host, company, preferences and custom-field definition queries and the list queries
// (items of every kind, customers, sales tax codes, templates, ship methods, classes).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/qbsim/handlers.h"
#include "platform/qbsim/qbxml.h"
#include "platform/qbsim/query.h"
#include "platform/qbsim/refs.h"

namespace qbsim {

namespace {

std::string ListIdOf(pugi::xml_node record) {
    return ChildText(record, "ListID");
}
bool SameText(std::string_view a, std::string_view b) {
    return a == b;
}

Answer AnswerHost(pugi::xml_node, pugi::xml_node response, RequestContext& ctx) {
    const HostFacts& host = ctx.company.Host();
    pugi::xml_node ret = response.append_child("HostRet");
    ret.append_child("ProductName").text().set(host.product_name.c_str());
    ret.append_child("MajorVersion").text().set(host.major_version.c_str());
    ret.append_child("MinorVersion").text().set(host.minor_version.c_str());
    ret.append_child("Country").text().set(host.country.c_str());
    for (const std::string& version : host.supported_versions) {
        ret.append_child("SupportedQBXMLVersion").text().set(version.c_str());
    }
    for (const char* name : {"IsAutomaticLogin", "QBFileMode"}) {
        if (pugi::xml_node kept = ctx.company.Root().child("HostRet").child(name))
            ret.append_copy(kept);
    }
    return {};
}

// A query whose answer is the company's one record of a kind (CompanyRet, PreferencesRet).
Handler SingleRecord(const char* ret_name) {
    return [ret_name](pugi::xml_node request, pugi::xml_node, RequestContext& ctx) {
        pugi::xml_node record = ctx.company.Root().child(ret_name);
        if (!record) return Answer{NoMatchStatus(), std::nullopt, {}, {}};
        return Answer{OkStatus(), std::nullopt, ProjectionOf(request, nullptr), {record}};
    };
}

Answer AnswerDataExtDefs(pugi::xml_node request, pugi::xml_node, RequestContext& ctx) {
    std::vector<std::string> owners = ChildTexts(request, "OwnerID");
    std::vector<std::string> assigned = ChildTexts(request, "AssignToObject");
    Answer answer{OkStatus(), std::nullopt, ProjectionOf(request, nullptr), {}};
    answer.projection.owners.clear();  // OwnerID selects definitions here; it adds no fields
    for (pugi::xml_node def : ctx.company.Root().children("DataExtDefRet")) {
        std::string owner = def.child("OwnerID") ? ChildText(def, "OwnerID") : "0";
        if (!owners.empty() && std::find(owners.begin(), owners.end(), owner) == owners.end()) {
            continue;
        }
        if (!assigned.empty()) {
            bool match = false;
            for (pugi::xml_node to : def.children("AssignToObject")) {
                match = match || std::find(assigned.begin(), assigned.end(),
                                           to.text().as_string()) != assigned.end();
            }
            if (!match) continue;
        }
        answer.records.push_back(def);
    }
    if (answer.records.empty()) answer.status = NoMatchStatus();
    return answer;
}

bool Active(pugi::xml_node record) {
    std::string_view active = record.child("IsActive").text().as_string("true");
    return active != "false" && active != "0";
}

// ListID list, FullName list, or the filter: ActiveStatus (active entries only unless told),
// modified-date bounds, NameFilter and NameRangeFilter.
Selection SelectListEntries(const std::vector<pugi::xml_node>& candidates, pugi::xml_node request,
                            bool has_filter) {
    if (request.child("ListID")) {
        return SelectListed(candidates, ChildTexts(request, "ListID"), ListIdOf, SameText);
    }
    if (request.child("FullName")) {
        return SelectListed(candidates, ChildTexts(request, "FullName"), FullNameOf, EqualsNoCase);
    }
    Selection selection;
    if (!has_filter) {
        selection.records = candidates;
        return selection;
    }
    std::string active = request.child("ActiveStatus").text().as_string("ActiveOnly");
    if (active != "ActiveOnly" && active != "InactiveOnly" && active != "All") {
        Refuse(InvalidValueStatus(active, "ActiveStatus"));
    }
    Range modified = DateTimeRange(request, "FromModifiedDate", "ToModifiedDate");
    pugi::xml_node name_filter = request.child("NameFilter");
    pugi::xml_node name_range = request.child("NameRangeFilter");
    std::string from_name = Upper(ChildText(name_range, "FromName"));
    std::string to_name = Upper(ChildText(name_range, "ToName"));
    for (pugi::xml_node record : candidates) {
        if (active != "All" && Active(record) != (active == "ActiveOnly")) continue;
        std::string time = ParseDateTime(ChildText(record, "TimeModified"), false).value_or("");
        if (!modified.Holds(time)) continue;
        std::string name = FullNameOf(record);
        if (name_filter && !MatchesCriterion(ChildText(name_filter, "MatchCriterion"), name,
                                             ChildText(name_filter, "Name"))) {
            continue;
        }
        std::string upper = Upper(name);
        if (!from_name.empty() && upper < from_name) continue;
        if (!to_name.empty() && upper > to_name) continue;
        selection.records.push_back(record);
    }
    return selection;
}

void AddListQuery(HandlerTable& table, const std::string& request_name,
                  std::vector<std::string> ret_names, bool has_filter) {
    QuerySpec spec{std::move(ret_names), "ListID", nullptr};
    table[request_name] = [spec, has_filter](pugi::xml_node request, pugi::xml_node,
                                             RequestContext& ctx) {
        std::vector<pugi::xml_node> candidates = Candidates(ctx.company, spec.ret_names);
        Selector select = [&](pugi::xml_node rq) {
            return SelectListEntries(candidates, rq, has_filter);
        };
        return AnswerQuery(spec, select, request, ctx);
    };
}

}  // namespace

void AddListHandlers(HandlerTable& table) {
    table["HostQueryRq"] = AnswerHost;
    table["CompanyQueryRq"] = SingleRecord("CompanyRet");
    table["PreferencesQueryRq"] = SingleRecord("PreferencesRet");
    table["DataExtDefQueryRq"] = AnswerDataExtDefs;

    AddListQuery(table, "ItemQueryRq", ItemRetNames(), true);
    for (const std::string& ret : ItemRetNames()) {
        // ItemServiceRet is answered by ItemServiceQueryRq, and so on for each kind
        AddListQuery(table, ret.substr(0, ret.size() - 3) + "QueryRq", {ret}, true);
    }
    AddListQuery(table, "CustomerQueryRq", {"CustomerRet"}, true);
    AddListQuery(table, "SalesTaxCodeQueryRq", {"SalesTaxCodeRet"}, true);
    AddListQuery(table, "ShipMethodQueryRq", {"ShipMethodRet"}, true);
    AddListQuery(table, "ClassQueryRq", {"ClassRet"}, true);
    // The template query has no filter: every template comes back, active or not.
    AddListQuery(table, "TemplateQueryRq", {"TemplateRet"}, false);
}

}  // namespace qbsim
