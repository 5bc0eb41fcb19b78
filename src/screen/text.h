#pragma once
// The text rules of the screen reader: the window-text patterns of the window searches, the
// pattern that matches a text exactly, blank trimming, capitals, and whether a header field of a
// sales form reads as a date.
//
// Patterns compare characters exactly (case counts): "*" matches any run of characters, also
// none; "?" one character; "#" one digit; "[list]" one character of the list, where "a-z" is a
// range and "!" right after "[" matches any character not in the list. Every other character
// matches itself, so a pattern without wildcards matches only the identical text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace screen {

// Raised for a malformed pattern: a "[" without its "]", or a range written backwards.
inline constexpr std::int32_t InvalidPatternString = 93;

bool Like(std::string_view text, std::string_view pattern);

// A pattern matching exactly `text`: its wildcard characters are put in brackets, so a company
// name such as "Smith [West] #2*" finds its own window and no other.
std::string LiteralPattern(std::string_view text);

// Without leading and trailing blanks (spaces; tabs and line breaks stay).
using platform::TrimBlanks;
using platform::Upper;

// A field reads as a date as the package shows dates under the default regional settings:
// month/day/year with "/" or "-" between the parts (a two-digit year counts from 1930 to 2029),
// or year-month-day with a four-digit year first; the date must exist.
bool ReadsAsDate(std::string_view text);

}  // namespace screen
