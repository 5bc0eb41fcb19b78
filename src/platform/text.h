#pragma once
// Small text helpers shared by every layer. Letters are compared the way the program always
// has: ASCII letters folded to capitals, every other character as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Upper(std::string_view text);
// The text without the blanks (spaces) at either end.
std::string TrimBlanks(std::string_view text);

// Patterns compare characters exactly (case counts): "*" matches any run of characters, also
// none; "?" one character; "#" one digit; "[list]" one character of the list, where "a-z" is a
// range and "!" right after "[" matches any character not in the list. Every other character
// matches itself, so a pattern without wildcards matches only the identical text.
// A "[" without its "]", or a range written backwards, raises InvalidPatternString.
inline constexpr std::int32_t InvalidPatternString = 93;
bool Like(std::string_view text, std::string_view pattern);
struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CalendarDate&) const = default;
};
// The short-date format of the package's machine when the registry has none.
inline constexpr const char* DefaultShortDate = "M/d/yyyy";
// A date as the user's short-date format writes it (sShortDate, such as "M/d/yyyy" or
// "dd.MM.yyyy"): day, month and year in the format's order, parted by the format's separator,
// "/" or "-" (the same one twice); a year of one or two digits counts from 1930 to 2029. A text
// with four digits first reads as year-month-day. Nothing when the date does not exist.
std::optional<CalendarDate> ReadShortDate(std::string_view text, std::string_view format);

// The same with both sides in capitals.
bool LikeIgnoringCase(std::string_view text, std::string_view pattern);

}  // namespace platform
