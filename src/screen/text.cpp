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

bool ReadsAsDate(std::string_view text, std::string_view short_date) {
    return platform::ReadShortDate(TrimBlanks(text), short_date).has_value();
}

}  // namespace screen
