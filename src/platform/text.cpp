#include "platform/text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <charconv>

#include "platform/clock.h"
#include "platform/runtime_error.h"

namespace platform {

namespace {

// One position of a pattern: a run of any characters, or a test of one character.
struct PatternToken {
    enum Kind { AnyRun, AnyChar, Digit, Literal, List } kind = Literal;
    char literal = 0;
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;  // List: inclusive character ranges
};

[[noreturn]] void InvalidPattern() {
    throw RunTimeError(InvalidPatternString, "Invalid pattern string");
}

// The bracketed list that starts at pattern[open]; `close` gets the position of its "]".
PatternToken ParseList(std::string_view pattern, size_t open, size_t& close) {
    close = pattern.find(']', open + 1);
    if (close == std::string_view::npos) InvalidPattern();
    std::string_view list = pattern.substr(open + 1, close - open - 1);
    PatternToken token;
    token.kind = PatternToken::List;
    if (list.size() > 1 && list.front() == '!') {
        token.negated = true;
        list.remove_prefix(1);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // A hyphen first or last in the list stands for itself.
        if (i + 2 < list.size() && list[i + 1] == '-') {
            const auto from = static_cast<unsigned char>(list[i]);
            const auto to = static_cast<unsigned char>(list[i + 2]);
            if (from > to) InvalidPattern();
            token.ranges.emplace_back(list[i], list[i + 2]);
            i += 2;
        } else {
            token.ranges.emplace_back(list[i], list[i]);
        }
    }
    return token;
}

std::vector<PatternToken> ParsePattern(std::string_view pattern) {
    std::vector<PatternToken> tokens;
    for (size_t i = 0; i < pattern.size(); ++i) {
        PatternToken token;
        switch (pattern[i]) {
            case '*':
                // Consecutive stars match what one star matches.
                if (!tokens.empty() && tokens.back().kind == PatternToken::AnyRun) continue;
                token.kind = PatternToken::AnyRun;
                break;
            case '?':
                token.kind = PatternToken::AnyChar;
                break;
            case '#':
                token.kind = PatternToken::Digit;
                break;
            case '[': {
                size_t close = 0;
                token = ParseList(pattern, i, close);
                i = close;
                // "[]" matches the empty text: it tests no character.
                if (token.ranges.empty() && !token.negated) continue;
                break;
            }
            default:
                token.literal = pattern[i];
                break;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool MatchesOne(const PatternToken& token, char c) {
    const auto u = static_cast<unsigned char>(c);
    switch (token.kind) {
        case PatternToken::AnyChar:
            return true;
        case PatternToken::Digit:
            return c >= '0' && c <= '9';
        case PatternToken::Literal:
            return c == token.literal;
        case PatternToken::List: {
            const bool listed = std::any_of(token.ranges.begin(), token.ranges.end(), [&](auto r) {
                return u >= static_cast<unsigned char>(r.first) &&
                       u <= static_cast<unsigned char>(r.second);
            });
            return listed != token.negated;
        }
        case PatternToken::AnyRun:
            break;
    }
    return false;
}

std::optional<int> WholeNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CalendarDate> ReadShortDate(std::string_view text, std::string_view format) {
    // The order of the fields and the separator, from the format's letters.
    std::string order, separators = "/-";
    for (char c : format) {
        const char f = c == 'm' ? 'M' : c == 'D' ? 'd' : c == 'Y' ? 'y' : c;
        if ((f == 'M' || f == 'd' || f == 'y') && order.find(f) == std::string::npos) order += f;
        if (f != 'M' && f != 'd' && f != 'y' && f != ' ' && separators.find(f) == std::string::npos)
            separators += f;
    }
    if (order.size() != 3) order = "Mdy";
    const size_t first = text.find_first_of(separators);
    if (first == std::string_view::npos) return std::nullopt;
    const char separator = text[first];
    const size_t second = text.find(separator, first + 1);
    if (second == std::string_view::npos || text.find_first_of(separators, second + 1) != text.npos)
        return std::nullopt;
    const std::string_view parts[] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                      text.substr(second + 1)};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> n = WholeNumber(parts[i]);
        if (!n) return std::nullopt;
        numbers[i] = *n;
    }
    if (parts[0].size() == 4) {
        if (parts[1].size() > 2 || parts[2].size() > 2 || !IsValidDate(numbers[0], numbers[1], numbers[2]))
            return std::nullopt;
        return CalendarDate{numbers[0], numbers[1], numbers[2]};
    }
    CalendarDate date;
    for (int i = 0; i < 3; ++i) {
        const size_t width = parts[i].size();
        if (order[static_cast<size_t>(i)] == 'y') {
            if (width == 3) return std::nullopt;
            date.year = width <= 2 ? numbers[i] + (numbers[i] < 30 ? 2000 : 1900) : numbers[i];
        } else {
            if (width > 2) return std::nullopt;
            (order[static_cast<size_t>(i)] == 'M' ? date.month : date.day) = numbers[i];
        }
    }
    if (!IsValidDate(date.year, date.month, date.day)) return std::nullopt;
    return date;
}


std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool Like(std::string_view text, std::string_view pattern) {
    const std::vector<PatternToken> tokens = ParsePattern(pattern);
    // Greedy matching that backs up to the last run of any characters on a mismatch.
    size_t t = 0, p = 0;
    std::optional<size_t> run;
    size_t run_text = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == PatternToken::AnyRun) {
            run = p++;
            run_text = t;
        } else if (p < tokens.size() && MatchesOne(tokens[p], text[t])) {
            ++t;
            ++p;
        } else if (run) {
            p = *run + 1;
            t = ++run_text;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == PatternToken::AnyRun) ++p;
    return p == tokens.size();
}

bool LikeIgnoringCase(std::string_view text, std::string_view pattern) {
    return Like(Upper(text), Upper(pattern));
}

}  // namespace platform
