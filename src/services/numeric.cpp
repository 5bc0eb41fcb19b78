#include "services/numeric.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace services {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return 99;
}

// A number in a radix after an &H or &O prefix; how many characters were digits goes to `used`.
double ReadRadix(std::string_view digits, int radix, size_t& used) {
    double value = 0;
    used = 0;
    while (used < digits.size() && DigitValue(digits[used]) < radix)
        value = value * radix + DigitValue(digits[used++]);
    return value;
}

std::string WithoutCurrency(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ',' && c != '$') out += c;
    return out;
}


// Length of the decimal number at the start of the text (sign, digits with at most one ".",
// an exponent only when digits follow it); 0 when it does not start with one.
size_t DecimalPrefix(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        size_t exp = i + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        const size_t first = exp;
        while (exp < text.size() && std::isdigit(static_cast<unsigned char>(text[exp]))) ++exp;
        if (exp > first) i = exp;
    }
    return i;
}

// A decimal number whose value is beyond what a double holds: too large (infinity, with its
// sign) or too close to zero (0). Which of the two: the digits before the point that are not
// leading zeros plus the exponent.
double OutOfRange(std::string_view number) {
    const bool negative = number.front() == '-';
    if (negative) number.remove_prefix(1);
    const size_t exponent_at = number.find_first_of("eE");
    long long magnitude = 0;
    if (exponent_at != std::string_view::npos) {
        std::string_view exponent = number.substr(exponent_at + 1);
        const bool down = !exponent.empty() && exponent.front() == '-';
        if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
            exponent.remove_prefix(1);
        // Digits beyond what fits change nothing: the exponent is already far out of range.
        for (char c : exponent.substr(0, 12)) magnitude = magnitude * 10 + (c - '0');
        if (down) magnitude = -magnitude;
    }
    const std::string_view mantissa = number.substr(0, exponent_at);
    const std::string_view whole = mantissa.substr(0, mantissa.find('.'));
    const size_t first = whole.find_first_not_of('0');
    magnitude += first == std::string_view::npos ? 0 : static_cast<long long>(whole.size() - first);
    if (magnitude <= 0) return negative ? -0.0 : 0.0;
    const double infinity = std::numeric_limits<double>::infinity();
    return negative ? -infinity : infinity;
}

// The radix of an &H / &O prefix, 0 when the text has none.
int RadixPrefix(std::string_view text) {
    if (text.size() < 3 || text[0] != '&') return 0;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    return kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
}

}  // namespace

double Val(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (!IsBlank(c)) compact += c;
    std::string_view number = compact;
    if (const int radix = RadixPrefix(number)) {
        size_t used = 0;
        return ReadRadix(number.substr(2), radix, used);
    }
    number = number.substr(0, DecimalPrefix(number));
    if (number.empty()) return 0;
    if (number.front() == '+') number.remove_prefix(1);
    double value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
        std::errc::result_out_of_range)
        return OutOfRange(number);
    return value;
}

std::optional<int32_t> ParseWholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int32_t WholeNumberPart(std::string_view text) {
    const double number = std::trunc(Val(text));
    if (number <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (number >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(number);
}

bool IsNumericText(std::string_view text) {
    text = Trim(text);
    if (const int radix = RadixPrefix(text)) {
        size_t used = 0;
        ReadRadix(text.substr(2), radix, used);
        return used > 0 && used == text.size() - 2;
    }
    if (text.empty()) return false;
    const size_t length = DecimalPrefix(text);
    // "5E" is not a number: an exponent marker must be followed by digits.
    return length > 0 && length == text.size();
}

bool ItemParseEDI(std::string& Value, double MinVal, double MaxVal, bool AllowBlank, bool IsDouble,
                  bool StripCurrency, std::string* ErrText) {
    auto fail = [&](const char* reason) {
        if (ErrText) *ErrText = reason;
        return false;
    };
    if (ErrText) ErrText->clear();
    if (Value.empty()) return AllowBlank ? true : fail("Is Blank");
    if (StripCurrency) Value = std::string(Trim(WithoutCurrency(Value)));
    if (!IsNumericText(Value)) return fail("Not numeric");
    double v = Val(Value);
    if (!std::isfinite(v)) return fail("Out of valid Range");  // 1E400 does not fit any number
    if (!IsDouble) {
        v = std::nearbyint(v);  // the default rounding mode sends halves to the even neighbour
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return fail("Out of valid Range");
    }
    if (v < MinVal || (MaxVal != 0 && v > MaxVal)) return fail("Out of valid Range");
    return true;
}

std::variant<double, std::string, bool> CleanNumber(std::string& Value) {
    if (Value.empty()) return 0.0;
    Value = WithoutCurrency(Value);
    if (IsNumericText(Value)) return Value;
    return false;
}

double CleanVal(std::string& Value) {
    auto cleaned = CleanNumber(Value);
    if (auto* text = std::get_if<std::string>(&cleaned)) return Val(*text);
    return 0;
}

}  // namespace services
