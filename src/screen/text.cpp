#include "screen/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace screen {

namespace {

constexpr std::string_view kWildcards = "*?#[";

std::optional<int> WholeNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string LiteralPattern(std::string_view text) {
    std::string pattern;
    for (char c : text) {
        if (kWildcards.find(c) != std::string_view::npos) {
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

bool ReadsAsDate(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    const std::string_view date = trimmed;
    const size_t first = date.find_first_of("/-");
    if (first == std::string_view::npos) return false;
    const char separator = date[first];
    const size_t second = date.find(separator, first + 1);
    if (second == std::string_view::npos || date.find_first_of("/-", second + 1) != date.npos)
        return false;
    const std::string_view parts[] = {
        date.substr(0, first), date.substr(first + 1, second - first - 1), date.substr(second + 1)};
    std::optional<int> numbers[3];
    for (int i = 0; i < 3; ++i) {
        numbers[i] = WholeNumber(parts[i]);
        if (!numbers[i]) return false;
    }
    if (parts[0].size() == 4) {
        return parts[1].size() <= 2 && parts[2].size() <= 2 &&
               platform::IsValidDate(*numbers[0], *numbers[1], *numbers[2]);
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() == 3) return false;
    int year = *numbers[2];
    if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
    return platform::IsValidDate(year, *numbers[0], *numbers[1]);
}

}  // namespace screen
