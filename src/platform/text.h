#pragma once
// Small text helpers shared by every layer. Letters are compared the way the program always
// has: ASCII letters folded to capitals, every other character as it is.
#include <string>
#include <string_view>

namespace platform {

std::string Upper(std::string_view text);
// The text without the blanks (spaces) at either end.
std::string TrimBlanks(std::string_view text);

}  // namespace platform
