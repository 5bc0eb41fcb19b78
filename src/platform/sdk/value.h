#pragma once
// The values an SDK value object holds, and their canonical text: the text the package writes in
// qbXML and the only text a number, date or Boolean member accepts. Nothing here goes through the
// C locale, so a German or French desktop gives the same text as an American one.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace sdk {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Date&) const = default;
};

// A qbXML date-time. A date-only value (the query filters' "date only" switch) has no time of day.
// The zone is kept as written: none, 'Z', or an offset of zoneMinutes from UTC ("-08:00" is -480).
struct DateTime {
    enum class Zone : char { None, Utc, Offset };
    Date date;
    bool hasTime = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    Zone zone = Zone::None;
    int zoneMinutes = 0;
    bool operator==(const DateTime&) const = default;
};

// Money, kept apart from other numbers because the package writes it with two decimals.
struct Amount {
    double value = 0;
    bool operator==(const Amount&) const = default;
};

// std::monostate: no value (a member never set). double: prices, quantities and percentages.
// int: whole numbers and enumeration codes.
using Value = std::variant<std::monostate, std::string, bool, int, double, Amount, Date, DateTime>;

// Canonical text: amounts with two decimals, other numbers in their shortest exact decimal form
// (12.5, 3), dates yyyy-mm-dd, date-times yyyy-mm-ddThh:mm:ss plus the zone, Booleans true/false.
std::string ToText(const Value& value);
// The same text, appended to `out`.
void AppendText(std::string& out, const Value& value);

// The number a numeric value holds (int, double or Amount); RunTimeError 13 for anything else.
double ToNumber(const Value& value);

// Readers of canonical text; false when the text is not in that form (no blanks, no exponent,
// no thousands separators).
bool ParseInt(std::string_view text, int& out);
bool ParseDecimal(std::string_view text, double& out);
bool ParseBool(std::string_view text, bool& out);
bool ParseDate(std::string_view text, Date& out);
bool ParseDateTime(std::string_view text, DateTime& out);

// A length in characters (UTF-8 code points), the unit of the members' maximum lengths.
std::size_t TextLength(std::string_view utf8);

}  // namespace sdk
