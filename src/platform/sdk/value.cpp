#include "platform/sdk/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/sdk/errors.h"

namespace sdk {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

int Digits(std::string_view text) {
    int n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ValidDate(const Date& d) {
    return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysInMonth(d.year, d.month);
}

// "hh:mm" with hh < 24 and mm < 60.
bool ValidZoneOffset(std::string_view text) {
    return text.size() == 5 && AllDigits(text.substr(0, 2)) && text[2] == ':' &&
           AllDigits(text.substr(3, 2)) && Digits(text.substr(0, 2)) < 24 &&
           Digits(text.substr(3, 2)) < 60;
}

// Most values the program meets have at most two decimals. For those the text is made from the
// whole number of hundredths, which gives the same text as to_chars: the check below makes sure
// the double is the one nearest to that decimal, so it is also its shortest exact text.
bool AppendHundredths(std::string& out, double value, bool money) {
    if (!(value > -1e12 && value < 1e12)) return false;
    const long long hundredths = std::llround(value * 100);
    if (static_cast<double>(hundredths) / 100 != value) return false;
    unsigned long long magnitude =
        hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths) : hundredths;
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    const int cents = static_cast<int>(magnitude % 100);
    if (money || cents % 10 != 0) *--p = static_cast<char>('0' + cents % 10);
    if (money || cents != 0) {
        *--p = static_cast<char>('0' + cents / 10);
        *--p = '.';
    }
    magnitude /= 100;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (hundredths < 0) *--p = '-';
    out.append(p, end);
    return true;
}

void AppendDouble(std::string& out, double value, bool money) {
    if (value == 0) value = 0;  // no "-0"
    if (AppendHundredths(out, value, money)) return;
    char buffer[400];
    auto result =
        money ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2)
              : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text == "-0.00" ? "0.00" : text;  // a tiny negative amount rounds to zero, unsigned
}

std::string FormatDate(const Date& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buffer;
}

std::string FormatDateTime(const DateTime& t) {
    std::string text = FormatDate(t.date);
    if (!t.hasTime) return text;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "T%02d:%02d:%02d", t.hour, t.minute, t.second);
    text += buffer;
    if (t.zone == DateTime::Zone::Utc) text += 'Z';
    if (t.zone == DateTime::Zone::Offset) {
        const int minutes = t.zoneMinutes < 0 ? -t.zoneMinutes : t.zoneMinutes;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", t.zoneMinutes < 0 ? '-' : '+',
                      minutes / 60, minutes % 60);
        text += buffer;
    }
    return text;
}

}  // namespace

void AppendText(std::string& out, const Value& value) {
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const {}
        void operator()(const std::string& s) const { out += s; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(int i) const {
            char buffer[16];
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, i).ptr);
        }
        void operator()(double d) const { AppendDouble(out, d, false); }
        void operator()(const Amount& a) const { AppendDouble(out, a.value, true); }
        void operator()(const Date& d) const { out += FormatDate(d); }
        void operator()(const DateTime& t) const { out += FormatDateTime(t); }
    };
    std::visit(Visitor{out}, value);
}

std::string ToText(const Value& value) {
    std::string text;
    AppendText(text, value);
    return text;
}

double ToNumber(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const double* d = std::get_if<double>(&value)) return *d;
    if (const Amount* a = std::get_if<Amount>(&value)) return a->value;
    throw platform::RunTimeError(errnum::TypeMismatch,
                                 "Type mismatch: '" + ToText(value) + "' is not a number");
}

bool ParseInt(std::string_view text, int& out) {
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    if (!AllDigits(digits)) return false;
    if (text[0] == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseDecimal(std::string_view text, double& out) {
    std::string_view body = text;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) body.remove_prefix(1);
    const std::size_t point = body.find('.');
    const std::string_view whole = body.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    const bool wholeOk = whole.empty() || AllDigits(whole);
    const bool fractionOk = fraction.empty() || AllDigits(fraction);
    if (!wholeOk || !fractionOk || (whole.empty() && fraction.empty())) return false;
    // Up to 15 digits the value is the exact whole number of digits divided by an exact power of
    // ten, one correctly rounded division: the same double from_chars gives, only cheaper.
    if (whole.size() + fraction.size() <= 15) {
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        long long digits = 0;
        for (char c : whole) digits = digits * 10 + (c - '0');
        for (char c : fraction) digits = digits * 10 + (c - '0');
        const double magnitude = static_cast<double>(digits) / kPowers[fraction.size()];
        out = text[0] == '-' ? -magnitude : magnitude;
        return true;
    }
    if (text[0] == '+') text.remove_prefix(1);
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseBool(std::string_view text, bool& out) {
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

bool ParseDate(std::string_view text, Date& out) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) return false;
    const Date date{Digits(y), Digits(m), Digits(d)};
    if (!ValidDate(date)) return false;
    out = date;
    return true;
}

bool ParseDateTime(std::string_view text, DateTime& out) {
    DateTime t;
    if (!ParseDate(text.substr(0, 10), t.date)) return false;
    if (text.size() == 10) {
        out = t;
        return true;
    }
    const std::string_view time = text.substr(10);
    if (time.size() < 9 || time[0] != 'T' || time[3] != ':' || time[6] != ':') return false;
    const std::string_view h = time.substr(1, 2), m = time.substr(4, 2), s = time.substr(7, 2);
    if (!AllDigits(h) || !AllDigits(m) || !AllDigits(s)) return false;
    t.hasTime = true;
    t.hour = Digits(h);
    t.minute = Digits(m);
    t.second = Digits(s);
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    const std::string_view zone = time.substr(9);
    if (zone == "Z") {
        t.zone = DateTime::Zone::Utc;
    } else if (!zone.empty()) {
        if ((zone[0] != '+' && zone[0] != '-') || !ValidZoneOffset(zone.substr(1))) return false;
        t.zone = DateTime::Zone::Offset;
        const int minutes = Digits(zone.substr(1, 2)) * 60 + Digits(zone.substr(4, 2));
        t.zoneMinutes = zone[0] == '-' ? -minutes : minutes;
    }
    out = t;
    return true;
}

std::size_t TextLength(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n;  // count every byte that is not a continuation byte
    }
    return n;
}

}  // namespace sdk
