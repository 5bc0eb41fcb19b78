#pragma once
// The qbXML schema the object model is driven by: every request, response record and filter the
// program uses, with its members in qbXML order, the qbXML version each appeared in, the value
// type and maximum length of each value, and the response kinds with their type numbers. It is
// read once from the table in schema_table.cpp; nothing else in the layer knows the elements of
// requests and records.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::schema {

// A qbXML version as major * 100 + minor (7.0 is 700, 2.1 is 201).
using Version = int;
inline constexpr Version kAnyVersion = 9999;
// The oldest qbXML a request set is made for (1.0): a member no newer needs no version check.
inline constexpr Version kOldestVersion = 100;

// The most members a definition may have: an object marks which of its members are made in one
// 32-bit word.
inline constexpr std::size_t kMostMembers = 32;

enum class ValueType : std::uint8_t {
    Text,  // STRTYPE
    Id,    // IDTYPE (ListID, TxnID, TxnLineID)
    Guid,  // GUIDTYPE (OwnerID: "0" or a GUID)
    Bool,
    Int,
    Amount,
    Price,
    Quantity,
    Percent,
    Date,
    DateTime,
    Enum,
};

enum class Kind : std::uint8_t {
    Value,
    ValueList,
    Aggregate,
    AggregateList,
    Choice,      // an OR: at most one alternative is written
    ChoiceList,  // a repeated OR, such as the line list of a transaction
    Group,       // several members that qbXML writes without an element of their own
    Request,
};

struct Enumeration {
    std::string_view name;
    std::vector<std::string_view> names;  // the enumeration code is the index
};

struct Definition;

// A tag as the writer copies it: behind kIndent spaces, so that an indent and its tag are one
// piece, and followed by kSlack bytes that a copy in whole 16-byte moves may read: enough that
// any indented tag, however short, is two whole moves.
class PaddedTag {
public:
    static constexpr std::size_t kIndent = 64;
    static constexpr std::size_t kSlack = 32;

    explicit PaddedTag(std::string_view tag = {});
    // The tag behind `indent` spaces (at most kIndent).
    std::string_view Indented(std::size_t indent) const {
        return {text_.data() + kIndent - indent, indent + size_};
    }
    std::string_view Tag() const { return Indented(0); }

private:
    std::string text_;
    std::size_t size_;
};

struct Member {
    std::string_view name;     // the name callers reach it by ("RefNumberList", "CustomerRef")
    std::string_view element;  // the element (or attribute) written; a list's item element
    Kind kind = Kind::Value;
    bool attribute = false;
    Version since = 0;
    ValueType type = ValueType::Text;  // values and value lists
    int maxLength = 0;                 // text members, in characters; 0: no limit
    const Enumeration* enumeration = nullptr;
    const Definition* def = nullptr;  // aggregates, choices, groups, requests; a list's item def
    const Member* item = nullptr;     // lists: one item
    // def's members and their count (kept apart for sizing an object's member table without a
    // division), here too: an object making a member reads them from its own member record, one
    // record fewer on the way.
    const Member* members = nullptr;
    std::uint8_t slots = 0;
    int objectType = 0;
    // Made once for the writer: a value's start tag ("<Desc>"), or an aggregate's with the end of
    // its line ("<ItemRef>\n"), since its members follow on lines of their own.
    PaddedTag openTag;
    PaddedTag closeTag;  // "</Desc>\n"
};

// The slots from a container down to a member: more than one slot when the member sits inside an
// OR or a group that callers may step over (so "FromTxnDate" is found on "TxnDateRangeFilter").
struct Route {
    std::uint8_t length = 0;
    std::array<std::uint16_t, 6> slots{};
};

// Whether the `n` bytes at `a` and at `b` are the same. Names are short: a few words loaded
// (overlapping where `n` is no multiple of their size) beat a call to memcmp or a loop of bytes.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
    const auto word = [](const char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    const auto half = [](const char* at) {
        std::uint32_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (word(a + i) != word(b + i)) return false;
        }
        return word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4) return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    // One to three bytes: the first, middle and last are all of them.
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

// The names of one definition (its members, or the elements a response may carry) and where
// each leads. Definitions have a few dozen names at most, so a small open-addressing table with
// a cheap hash beats std::unordered_map on the path every member access takes.
class RouteTable {
public:
    bool Insert(std::string_view name, const Route& route);  // false when the name is there
    const Route* Find(std::string_view name) const {
        if (entries_.empty()) return nullptr;
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = Hash(name) & mask;; i = (i + 1) & mask) {
            const Entry& e = entries_[i];
            if (e.name.empty()) return nullptr;
            if (Same(e.name, name)) return &e.route;
        }
    }

private:
    struct Entry {
        std::string_view name;  // empty: a free entry
        Route route;
    };
    // The names of one definition differ enough in length and in their first, middle and last
    // characters; names that share all four only probe a little further.
    static std::size_t Hash(std::string_view name) {
        if (name.empty()) return 0;
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
        return name.size() * 0x9E37u + at(0) * 31u + at(name.size() / 2) * 131u +
               at(name.size() - 1) * 7u;
    }
    static bool Same(std::string_view a, std::string_view b) {
        return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
    }
    std::vector<Entry> entries_;  // a power of two in size, at most half full
    std::size_t count_ = 0;
};

struct Definition {
    std::string_view name;
    Kind kind = Kind::Aggregate;
    Version since = 0;
    std::string_view wrapper;      // requests: the inner element (InvoiceMod); may be empty
    std::size_t wrappedCount = 0;  // requests: members [0, wrappedCount) go inside the wrapper
    std::vector<Member> members;   // in qbXML order
    bool hasAttributes = false;    // some member is written as an attribute
    RouteTable byName;             // member names callers use
    RouteTable byElement;          // element names a response carries
};

struct ResponseKind {
    std::string_view name;  // "InvoiceQueryRs"
    int type = 0;           // the response type number callers compare
    // The response element read as an aggregate; its one member, when it has one, is the record
    // or record list the response carries.
    const Member* envelope = nullptr;
};

// The request element's root member ("InvoiceModRq"), or null for a name the schema lacks.
const Member* FindRequest(std::string_view name);
// Every request the schema holds, by element name in table order.
const std::vector<const Member*>& Requests();
// The response kind of an element such as "InvoiceQueryRs", or null.
const ResponseKind* FindResponse(std::string_view name);
// Every response kind, for tests that walk them all.
const std::vector<const ResponseKind*>& ResponseKinds();

std::string VersionText(Version version);

}  // namespace sdk::schema
