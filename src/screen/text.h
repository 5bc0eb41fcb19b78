#pragma once
// The text rules of the screen reader: the window-text patterns of the window searches (the
// platform's Like), the pattern that matches a text exactly, blank trimming, capitals, and whether
// a header field of a sales form reads as a date.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace screen {

using platform::InvalidPatternString;
using platform::Like;

// A pattern matching exactly `text`: its wildcard characters are put in brackets, so a company
// name such as "Smith [West] #2*" finds its own window and no other.
std::string LiteralPattern(std::string_view text);

// Without leading and trailing blanks (spaces; tabs and line breaks stay).
using platform::TrimBlanks;
using platform::Upper;

// A field reads as a date as the package shows dates under the user's short-date format (see
// platform::ReadShortDate), blanks around it allowed; the date must exist.
bool ReadsAsDate(std::string_view text, std::string_view short_date = platform::DefaultShortDate);

}  // namespace screen
