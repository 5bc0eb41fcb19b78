#pragma once
// Small text helpers shared by every layer. Letters are compared the way the program always
// has: ASCII letters folded to capitals, every other character as it is.
#include <cstdint>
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
// The same with both sides in capitals.
bool LikeIgnoringCase(std::string_view text, std::string_view pattern);

}  // namespace platform
