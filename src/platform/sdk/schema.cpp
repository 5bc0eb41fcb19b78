#include "platform/sdk/schema.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace sdk::schema {

extern const std::string_view kSchemaTable;

namespace {

// A fault in the table is a programming error; the tests load the schema and so catch it.
[[noreturn]] void TableError(const std::string& what) {
    throw std::logic_error("qbXML schema table: " + what);
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsHeader(std::string_view line) {
    return !line.empty() && line[0] != ' ';
}

bool IsBlank(std::string_view line) {
    return Tokens(line).empty();
}

// "{a|b|c|d}" picks the entry of the kind; "{K}" is the kind itself.
std::string SubstituteKind(std::string_view line, std::string_view kind, std::size_t kindIndex) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '{') {
            out += line[i++];
            continue;
        }
        const std::size_t close = line.find('}', i);
        if (close == std::string_view::npos) TableError("unclosed { in: " + std::string(line));
        const std::string_view inner = line.substr(i + 1, close - i - 1);
        if (inner == "K") {
            out += kind;
        } else {
            std::size_t from = 0;
            for (std::size_t k = 0; k < kindIndex; ++k) {
                from = inner.find('|', from);
                if (from == std::string_view::npos)
                    TableError("too few entries in {" + std::string(inner) + "}");
                ++from;
            }
            out += inner.substr(from, inner.find('|', from) - from);
        }
        i = close + 1;
    }
    return out;
}

// A member line ending in "[A B]" belongs only to those kinds; the list is taken off the line.
bool KeepForKind(std::string_view& line, std::string_view kind) {
    const std::size_t open = line.find('[');
    if (open == std::string_view::npos) return true;
    const std::size_t close = line.find(']', open);
    if (close == std::string_view::npos) TableError("unclosed [ in: " + std::string(line));
    bool keep = false;
    for (std::string_view k : Tokens(line.substr(open + 1, close - open - 1))) keep |= k == kind;
    line = line.substr(0, open);
    return keep;
}

// Writes out every block whose header holds {K} once per kind, so the reader below sees a plain
// table.
std::string ExpandKinds(std::string_view table) {
    const std::vector<std::string_view> lines = Lines(table);
    std::vector<std::string_view> kinds;
    std::string out;
    std::size_t i = 0;
    while (i < lines.size()) {
        std::size_t end = i + 1;
        while (end < lines.size() && !IsHeader(lines[end])) ++end;
        const std::vector<std::string_view> header = Tokens(lines[i]);
        if (!header.empty() && header[0] == "kinds") {
            kinds.assign(header.begin() + 1, header.end());
        } else if (lines[i].find("{K}") != std::string_view::npos) {
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                for (std::size_t j = i; j < end; ++j) {
                    std::string_view line = lines[j];
                    if (!KeepForKind(line, kinds[k])) continue;
                    out += SubstituteKind(line, kinds[k], k);
                    out += '\n';
                }
            }
        } else {
            for (std::size_t j = i; j < end; ++j) {
                out += lines[j];
                out += '\n';
            }
        }
        i = end;
    }
    return out;
}

Version ParseVersion(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 >= text.size()) return -1;
    int major = 0, minor = 0;
    for (char c : text.substr(0, point)) {
        if (c < '0' || c > '9') return -1;
        major = major * 10 + (c - '0');
    }
    for (char c : text.substr(point + 1)) {
        if (c < '0' || c > '9') return -1;
        minor = minor * 10 + (c - '0');
    }
    return major * 100 + minor;
}

int ParseNumber(std::string_view text) {
    int n = 0;
    if (text.empty()) TableError("missing number");
    for (char c : text) {
        if (c < '0' || c > '9') TableError("not a number: " + std::string(text));
        n = n * 10 + (c - '0');
    }
    return n;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "<" + text + ">" when optimising.
// What is made once for every member when the table is read: its tags, and its definition's
// members at hand.
void Complete(Member& m) {
    if (m.def) {
        m.members = m.def->members.data();
        m.slots = static_cast<std::uint8_t>(m.def->members.size());  // at most kMostMembers
    }
    std::string tag;
    m.openTag = PaddedTag(tag.assign(1, '<').append(m.element).append(1, '>'));
    if (m.kind == Kind::Aggregate) m.openTag = PaddedTag(tag.append(1, '\n'));
    m.closeTag = PaddedTag(tag.assign("</").append(m.element).append(">\n"));
}

struct PendingDefinition {
    Definition* def;
    std::vector<std::vector<std::string_view>> memberLines;
    std::size_t wrappedCount = std::string::npos;
};

struct PendingResponse {
    ResponseKind* kind;
    std::vector<std::string_view> tokens;
};

struct Schema {
    std::string text;  // the expanded table; every name in the schema is a view into it
    std::deque<Definition> definitions;
    std::deque<Enumeration> enumerations;
    std::deque<Member> members;     // root, list item and response envelope members
    std::deque<std::string> names;  // names the table does not spell out ("InvoiceRetList")
    std::deque<ResponseKind> responseKinds;
    std::unordered_map<std::string_view, Definition*> definitionsByName;
    std::unordered_map<std::string_view, const Enumeration*> enumerationsByName;
    std::unordered_map<std::string_view, const Member*> requests;
    std::vector<const Member*> requestList;  // in table order
    std::unordered_map<std::string_view, const ResponseKind*> responses;
    std::vector<const ResponseKind*> responseList;
    std::map<int, Definition*> listRefs;  // ListRef variants by the length of their FullName

    Schema();

    const Definition& ListRefOfLength(int length);
    void ResolveType(Member& m, std::string_view type);
    Member ReadMember(const std::vector<std::string_view>& tokens);
    const Member* ListItem(const Member& list, std::string_view type);
    void BuildRoutes(Definition& def);
};

const Definition& Schema::ListRefOfLength(int length) {
    auto found = listRefs.find(length);
    if (found != listRefs.end()) return *found->second;
    const Definition& base = *definitionsByName.at("ListRef");
    if (base.members.empty()) TableError("ListRef must come before its first use");
    Definition& variant = definitions.emplace_back(base);
    for (Member& m : variant.members) {
        if (m.name == "FullName") m.maxLength = length;
    }
    listRefs.emplace(length, &variant);
    return variant;
}

void Schema::ResolveType(Member& m, std::string_view type) {
    const std::size_t colon = type.find(':');
    const std::string_view base = type.substr(0, colon);
    const std::string_view argument =
        colon == std::string_view::npos ? std::string_view() : type.substr(colon + 1);
    static const std::unordered_map<std::string_view, ValueType> kValueTypes = {
        {"str", ValueType::Text},          {"id", ValueType::Id},
        {"guid", ValueType::Guid},         {"bool", ValueType::Bool},
        {"int", ValueType::Int},           {"amount", ValueType::Amount},
        {"price", ValueType::Price},       {"quantity", ValueType::Quantity},
        {"percent", ValueType::Percent},   {"date", ValueType::Date},
        {"datetime", ValueType::DateTime}, {"enum", ValueType::Enum},
    };
    if (auto value = kValueTypes.find(base); value != kValueTypes.end()) {
        m.kind = Kind::Value;
        m.type = value->second;
        if (m.type == ValueType::Text && !argument.empty()) m.maxLength = ParseNumber(argument);
        if (m.type == ValueType::Enum) {
            auto e = enumerationsByName.find(argument);
            if (e == enumerationsByName.end())
                TableError("unknown enumeration " + std::string(type));
            m.enumeration = e->second;
        }
        return;
    }
    if (base == "ref") {
        m.kind = Kind::Aggregate;
        m.def = &ListRefOfLength(argument.empty() ? 209 : ParseNumber(argument));
        return;
    }
    auto def = definitionsByName.find(type);
    if (def == definitionsByName.end()) TableError("unknown type " + std::string(type));
    m.def = def->second;
    switch (m.def->kind) {
        case Kind::Choice:
            m.kind = Kind::Choice;
            break;
        case Kind::Group:
            m.kind = Kind::Group;
            break;
        case Kind::Aggregate:
            m.kind = Kind::Aggregate;
            break;
        default:
            TableError("a request cannot be a member: " + std::string(type));
    }
}

const Member* Schema::ListItem(const Member& list, std::string_view type) {
    Member& item = members.emplace_back();
    item.name = list.element;
    item.element = list.element;
    item.since = list.since;
    ResolveType(item, type);
    if (item.kind == Kind::Group) TableError("a list of groups: " + std::string(list.name));
    return &item;
}

Member Schema::ReadMember(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 2 || tokens.size() > 3)
        TableError("bad member line: " + std::string(tokens.at(0)));
    Member m;
    m.name = tokens[0];
    if (m.name[0] == '@') {
        m.attribute = true;
        m.name.remove_prefix(1);
    }
    m.element = m.name;
    // "Member=Element": an object-model member whose qbXML element has another name.
    if (const std::size_t equals = m.name.find('='); equals != std::string_view::npos) {
        m.element = m.name.substr(equals + 1);
        m.name = m.name.substr(0, equals);
    }
    if (tokens.size() == 3) {
        m.since = ParseVersion(tokens[2]);
        if (m.since < 0) TableError("bad version " + std::string(tokens[2]));
    }
    std::string_view type = tokens[1];
    if (type[0] != '*') {
        ResolveType(m, type);
        return m;
    }
    type.remove_prefix(1);
    if (!m.name.ends_with("List"))
        TableError("a list's name must end in List: " + std::string(m.name));
    m.element = m.name.substr(0, m.name.size() - 4);
    m.item = ListItem(m, type);
    m.def = m.item->def;
    switch (m.item->kind) {
        case Kind::Value:
            m.kind = Kind::ValueList;
            break;
        case Kind::Aggregate:
            m.kind = Kind::AggregateList;
            break;
        default:
            m.kind = Kind::ChoiceList;
            break;
    }
    return m;
}

void AddRoute(RouteTable& routes, std::string_view key, const Route& route, const Definition& def) {
    if (!routes.Insert(key, route)) {
        TableError("element " + std::string(key) + " reached twice in " + std::string(def.name));
    }
}

Route Extend(Route route, std::size_t slot) {
    if (route.length == route.slots.size()) TableError("route too deep");
    route.slots[route.length++] = static_cast<std::uint16_t>(slot);
    return route;
}

// The elements a response may carry for the member at `route`, and where each one goes.
void CollectElements(const Member& m, const Route& route, const Definition& owner,
                     RouteTable& routes) {
    if (m.attribute) return;
    switch (m.kind) {
        case Kind::Value:
        case Kind::Aggregate:
            AddRoute(routes, m.element, route, owner);
            break;
        case Kind::ValueList:
        case Kind::AggregateList:
            AddRoute(routes, m.item->element, route, owner);
            break;
        case Kind::Choice:
        case Kind::ChoiceList:
        case Kind::Group:
            for (std::size_t j = 0; j < m.def->members.size(); ++j) {
                CollectElements(m.def->members[j], Extend(route, j), owner, routes);
            }
            break;
        case Kind::Request:
            break;
    }
}

// The members callers may reach by name from below an OR or a group; a name that two of them
// share stays unreachable that way.
void CollectShorthands(const Member& m, const Route& route,
                       std::unordered_map<std::string_view, Route>& found,
                       std::unordered_map<std::string_view, bool>& ambiguous) {
    if (m.kind != Kind::Choice && m.kind != Kind::Group) return;
    for (std::size_t j = 0; j < m.def->members.size(); ++j) {
        const Member& inner = m.def->members[j];
        const Route innerRoute = Extend(route, j);
        if (!found.emplace(inner.name, innerRoute).second) ambiguous[inner.name] = true;
        CollectShorthands(inner, innerRoute, found, ambiguous);
    }
}

void Schema::BuildRoutes(Definition& def) {
    if (def.members.size() > kMostMembers) {
        TableError(std::string(def.name) + " has more than " + std::to_string(kMostMembers) +
                   " members");
    }
    std::unordered_map<std::string_view, Route> shorthands;
    std::unordered_map<std::string_view, bool> ambiguous;
    for (std::size_t i = 0; i < def.members.size(); ++i) {
        const Route route = Extend(Route{}, i);
        if (!def.byName.Insert(def.members[i].name, route)) {
            TableError("member " + std::string(def.members[i].name) + " twice in " +
                       std::string(def.name));
        }
        CollectElements(def.members[i], route, def, def.byElement);
        CollectShorthands(def.members[i], route, shorthands, ambiguous);
    }
    for (const auto& [name, route] : shorthands) {
        if (!ambiguous.contains(name)) def.byName.Insert(name, route);  // direct names win
    }
}

Schema::Schema() : text(ExpandKinds(kSchemaTable)) {
    std::vector<PendingDefinition> pending;
    std::vector<PendingResponse> pendingResponses;
    for (std::string_view line : Lines(text)) {
        if (IsBlank(line)) continue;
        const std::vector<std::string_view> tokens = Tokens(line);
        if (!IsHeader(line)) {
            if (pending.empty()) TableError("member line outside a definition");
            if (tokens.size() == 1 && tokens[0] == "-") {
                pending.back().wrappedCount = pending.back().memberLines.size();
            } else {
                pending.back().memberLines.push_back(tokens);
            }
            continue;
        }
        const std::string_view keyword = tokens[0];
        if (tokens.size() < 2) TableError("header without a name");
        if (keyword == "enum") {
            Enumeration& e = enumerations.emplace_back();
            e.name = tokens[1];
            e.names.assign(tokens.begin() + 2, tokens.end());
            enumerationsByName.emplace(e.name, &e);
            continue;
        }
        if (keyword == "response") {
            ResponseKind& r = responseKinds.emplace_back();
            r.name = tokens[1];
            if (tokens.size() < 3) TableError("response without a type number");
            r.type = ParseNumber(tokens[2]);
            pendingResponses.push_back({&r, tokens});
            continue;
        }
        Definition& def = definitions.emplace_back();
        def.name = tokens[1];
        if (keyword == "agg") {
            def.kind = Kind::Aggregate;
        } else if (keyword == "choice") {
            def.kind = Kind::Choice;
        } else if (keyword == "group") {
            def.kind = Kind::Group;
        } else if (keyword == "request") {
            def.kind = Kind::Request;
            if (tokens.size() < 3) TableError("request without a version");
            def.since = ParseVersion(tokens[2]);
            if (tokens.size() > 3) def.wrapper = tokens[3];
        } else {
            TableError("unknown keyword " + std::string(keyword));
        }
        if (!definitionsByName.emplace(def.name, &def).second) {
            TableError("defined twice: " + std::string(def.name));
        }
        pending.push_back({&def, {}});
    }
    for (PendingDefinition& p : pending) {
        for (const auto& tokens : p.memberLines) p.def->members.push_back(ReadMember(tokens));
        p.def->wrappedCount = p.def->wrapper.empty()                ? 0
                              : p.wrappedCount == std::string::npos ? p.def->members.size()
                                                                    : p.wrappedCount;
    }
    for (Definition& def : definitions) BuildRoutes(def);
    for (PendingDefinition& p : pending) {
        if (p.def->kind != Kind::Request) continue;
        Member& root = members.emplace_back();
        root.name = root.element = p.def->name;
        root.kind = Kind::Request;
        root.since = p.def->since;
        root.def = p.def;
        requests.emplace(root.name, &root);
        requestList.push_back(&root);
    }
    for (PendingResponse& p : pendingResponses) {
        // A response element reads like an aggregate with at most one member: its record or
        // record list.
        Definition& envelope = definitions.emplace_back();
        envelope.name = p.kind->name;
        envelope.kind = Kind::Aggregate;
        if (p.tokens.size() > 3) {
            std::string_view detail = p.tokens[3];
            Member m;
            if (detail[0] == '*') {
                detail.remove_prefix(1);
                m.element = detail;
                m.name = names.emplace_back(std::string(detail) + "List");
                m.item = ListItem(m, detail);
                m.def = m.item->def;
                m.kind = m.item->kind == Kind::Choice ? Kind::ChoiceList : Kind::AggregateList;
            } else {
                m.name = m.element = detail;
                ResolveType(m, detail);
            }
            if (p.tokens.size() > 4) m.objectType = ParseNumber(p.tokens[4]);
            envelope.members.push_back(m);
        }
        BuildRoutes(envelope);
        Member& root = members.emplace_back();
        root.name = root.element = envelope.name;
        root.kind = Kind::Aggregate;
        root.def = &envelope;
        p.kind->envelope = &root;
        responses.emplace(p.kind->name, p.kind);
        responseList.push_back(p.kind);
    }
    for (Definition& def : definitions) {
        for (Member& m : def.members) {
            Complete(m);
            def.hasAttributes = def.hasAttributes || m.attribute;
        }
    }
    for (Member& m : members) Complete(m);
}

const Schema& TheSchema() {
    static const Schema schema;
    return schema;
}

}  // namespace

bool RouteTable::Insert(std::string_view name, const Route& route) {
    if (Find(name)) return false;
    if ((count_ + 1) * 2 > entries_.size()) {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(old.empty() ? 16 : old.size() * 2, Entry{});
        count_ = 0;
        for (const Entry& e : old) {
            if (!e.name.empty()) Insert(e.name, e.route);
        }
    }
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = Hash(name) & mask;
    while (!entries_[i].name.empty()) i = (i + 1) & mask;
    entries_[i] = Entry{name, route};
    ++count_;
    return true;
}

const Member* FindRequest(std::string_view name) {
    const auto& requests = TheSchema().requests;
    auto found = requests.find(name);
    return found == requests.end() ? nullptr : found->second;
}

const std::vector<const Member*>& Requests() {
    return TheSchema().requestList;
}

const ResponseKind* FindResponse(std::string_view name) {
    const auto& responses = TheSchema().responses;
    auto found = responses.find(name);
    return found == responses.end() ? nullptr : found->second;
}

const std::vector<const ResponseKind*>& ResponseKinds() {
    return TheSchema().responseList;
}

PaddedTag::PaddedTag(std::string_view tag) : size_(tag.size()) {
    text_.reserve(kIndent + tag.size() + kSlack);
    text_.assign(kIndent, ' ').append(tag).append(kSlack, '\0');
}

std::string VersionText(Version version) {
    return std::to_string(version / 100) + "." + std::to_string(version % 100);
}

}  // namespace sdk::schema
