#pragma once
// How a record goes into a response: the elements the request asked for (IncludeRetElement),
// the custom fields of the owners it named (OwnerID; "0" for the public ones), the lines only
// when asked for (IncludeLineItems). Records are written straight from the company into the
// response text, as the projection shapes them, so a transaction of tens of thousands of lines
// is never copied on its way out.
#include <pugixml.hpp>

#include <set>
#include <string>

#include "platform/qbsim/txn_kinds.h"

namespace qbsim {

struct Projection {
    std::set<std::string, std::less<>> include;  // IncludeRetElement; empty: every element
    std::set<std::string, std::less<>> owners;   // OwnerIDs whose custom fields come back
    bool include_lines = false;
    std::string line_ret;  // the kind's line elements; empty for list records
    std::string line_group_ret;
};

// The output rules a request asks for; `row` names the line elements of a transaction kind.
Projection ProjectionOf(pugi::xml_node request, const TxnKindRow* row);

// Writes `record` as the projection shapes it, indented for `depth`.
void PrintProjected(pugi::xml_writer& out, pugi::xml_node record, const Projection& projection,
                    unsigned depth);

// Indentation and text escaping of the response text, shared with the message set.
inline constexpr const char* kIndent = "  ";
void WriteIndent(pugi::xml_writer& out, unsigned depth);
void WriteText(pugi::xml_writer& out, std::string_view text);
std::string Escaped(std::string_view text);  // for text and attribute values

}  // namespace qbsim
