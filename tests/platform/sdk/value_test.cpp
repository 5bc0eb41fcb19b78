#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/sdk/errors.h"
#include "platform/sdk/member_value.h"
#include "platform/sdk/value.h"

using namespace sdk;

TEST(SdkValueText, IsThePackagesCanonicalText) {
    DateTime stamp;
    stamp.date = {2024, 3, 9};
    stamp.hasTime = true;
    stamp.hour = 7;
    stamp.minute = 5;
    stamp.second = 0;
    stamp.zone = DateTime::Zone::Offset;
    stamp.zoneMinutes = -8 * 60;
    DateTime dateOnly;
    dateOnly.date = {2024, 12, 31};
    struct Row {
        Value value;
        const char* text;
    };
    const Row rows[] = {
        {std::monostate{}, ""},
        {std::string("Bolt & nut"), "Bolt & nut"},
        {true, "true"},
        {false, "false"},
        {-1, "-1"},
        {Amount{12.5}, "12.50"},
        {Amount{3}, "3.00"},
        {Amount{-0.001}, "0.00"},
        {Amount{1234567.891}, "1234567.89"},
        {12.5, "12.5"},
        {3.0, "3"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {Date{2024, 1, 5}, "2024-01-05"},
        {stamp, "2024-03-09T07:05:00-08:00"},
        {dateOnly, "2024-12-31"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ToText(row.value), row.text);
    }
}

TEST(SdkValueText, ReadersTakeOnlyCanonicalText) {
    struct Row {
        const char* text;
        bool isInt, isDecimal, isBool, isDate, isDateTime;
    };
    const Row rows[] = {
        {"42", true, true, false, false, false},
        {"-7", true, true, false, false, false},
        {"+7", true, true, false, false, false},
        {"12.50", false, true, false, false, false},
        {".5", false, true, false, false, false},
        {"1,000.00", false, false, false, false, false},
        {"1e3", false, false, false, false, false},
        {" 4", false, false, false, false, false},
        {"", false, false, false, false, false},
        {"-", false, false, false, false, false},
        {"99999999999", false, true, false, false, false},
        {"true", false, false, true, false, false},
        {"True", false, false, false, false, false},
        {"2024-02-29", false, false, false, true, true},
        {"2023-02-29", false, false, false, false, false},
        {"2024-13-01", false, false, false, false, false},
        {"01/05/2024", false, false, false, false, false},
        {"2024-01-05T23:59:59", false, false, false, false, true},
        {"2024-01-05T10:00:00Z", false, false, false, false, true},
        {"2024-01-05T10:00:00+05:30", false, false, false, false, true},
        {"2024-01-05T24:00:00", false, false, false, false, false},
        {"2024-01-05T10:00:00+5:30", false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        int i = 0;
        double d = 0;
        bool b = false;
        Date date;
        DateTime stamp;
        EXPECT_EQ(ParseInt(row.text, i), row.isInt);
        EXPECT_EQ(ParseDecimal(row.text, d), row.isDecimal);
        EXPECT_EQ(ParseBool(row.text, b), row.isBool);
        EXPECT_EQ(ParseDate(row.text, date), row.isDate);
        EXPECT_EQ(ParseDateTime(row.text, stamp), row.isDateTime);
    }
}

TEST(SdkValueText, ReadValuesComeBackAsTheirCanonicalText) {
    double d = 0;
    ASSERT_TRUE(ParseDecimal("12.50000", d));
    EXPECT_EQ(ToText(d), "12.5");
    ASSERT_TRUE(ParseDecimal("144", d));
    EXPECT_EQ(ToText(Amount{d}), "144.00");
    DateTime stamp;
    ASSERT_TRUE(ParseDateTime("2024-01-05T10:20:30+05:30", stamp));
    EXPECT_EQ(stamp.zoneMinutes, 5 * 60 + 30);
    EXPECT_EQ(ToText(stamp), "2024-01-05T10:20:30+05:30");
    ASSERT_TRUE(ParseDateTime("2024-01-05T10:20:30Z", stamp));
    EXPECT_EQ(stamp.zone, DateTime::Zone::Utc);
    EXPECT_EQ(ToText(stamp), "2024-01-05T10:20:30Z");
    int i = 0;
    ASSERT_TRUE(ParseInt("+7", i));
    EXPECT_EQ(i, 7);
}

TEST(SdkValueText, NumbersOfAnyNumericKindAndNothingElse) {
    EXPECT_EQ(ToNumber(3), 3.0);
    EXPECT_EQ(ToNumber(2.5), 2.5);
    EXPECT_EQ(ToNumber(Amount{9.99}), 9.99);
    try {
        ToNumber(std::string("12"));
        FAIL() << "a text is no number";
    } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.number, errnum::TypeMismatch);
    }
}

TEST(SdkValueText, LengthsCountCharactersNotBytes) {
    EXPECT_EQ(TextLength("Caf\xC3\xA9 \xE2\x82\xAC"
                         "5"),
              7u);  // "Café €5"
    EXPECT_EQ(TextLength("\xF0\x9F\x94\xA9"), 1u);
    EXPECT_EQ(TextLength(""), 0u);
}

// Text is made and read without to_chars and from_chars where a cheaper way gives the same
// result; these compare the two over many values, decimal-looking and arbitrary.
TEST(SdkValueText, NumberTextIsExactlyTheLibrarysShortestAndTwoDecimalText) {
    std::mt19937_64 random(20240501);
    std::uniform_real_distribution<double> any(-1e13, 1e13);
    std::vector<double> values;
    for (long long cents = -300000; cents <= 300000; cents += 7) values.push_back(cents / 100.0);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(any(random));
        values.push_back(std::nextafter(i / 100.0, 1e9));
        values.push_back(i * 0.001);
    }
    values.insert(values.end(), {0.125, 0.005, -0.005, 2.675, 1e12 - 0.01, -1e12 + 0.01,
                                 999999999999.99, 0.1 + 0.2});
    char buffer[400];
    for (double v : values) {
        auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr;
        std::string shortest(buffer, end);
        if (shortest == "-0") shortest = "0";
        ASSERT_EQ(ToText(v), shortest) << v;
        end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2).ptr;
        std::string money(buffer, end);
        if (money == "-0.00") money = "0.00";
        ASSERT_EQ(ToText(Amount{v}), money) << v;
    }
}

TEST(SdkValueText, DecimalReadingIsExactlyTheLibrarys) {
    std::mt19937_64 random(7);
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "12.5",
                                      "0.1",
                                      "0.3",
                                      "123456789012345",
                                      "1234567890.12345",
                                      "0.000000000000001",
                                      "9007199254740993",
                                      "1234567890123456.7",
                                      "-.5",
                                      "5."};
    for (int i = 0; i < 20000; ++i) {
        std::string text = std::to_string(random() % 100000000000000ULL);
        const std::size_t point = random() % (text.size() + 1);
        if (point < text.size()) text.insert(point, ".");
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double fast = 0, library = 0;
        ASSERT_TRUE(ParseDecimal(text, fast)) << text;
        const std::string unsigned_ = text[0] == '-' ? text.substr(1) : text;
        std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), library,
                        std::chars_format::fixed);
        if (text[0] == '-') library = -library;
        ASSERT_EQ(fast, library) << text;
    }
}

// Texts of every type, well formed or not, and numbers of every length and number of decimals,
// with and without a sign or leading zeros.
std::vector<std::string> ValueTexts() {
    std::mt19937_64 random(3);
    std::vector<std::string> texts = {"0",    "-0",    "12",   "007",    "+3",   "4.20", "4.2",
                                      "-4.20", "0.35", "0.350", "12.50", "-0.00", "0.00", ".5",
                                      "5.",   "1e3",   " 1",   "",       "-",    "1.005", "true",
                                      "True", "false", "2024-02-29", "2023-02-29", "2024-2-9",
                                      "999999999999.99", "1000000000000.00", "2147483647",
                                      "-2147483648", "123456789", "2026-03-01T09:30:00",
                                      "2026-03-01T09:30:00Z", "2026-03-01T09:30:00-05:00",
                                      "2026-03-01T09:30:00+00:00", "2026-03-01T09:30:00-00:00",
                                      "2026-03-01T9:30:00", "2026-03-01T24:00:00",
                                      "2026-03-01T09:30:00-5:00", "2026-03-01T09:30:00z"};
    const char* shapes[] = {"", "-", "0", "00", "-0"};
    for (int i = 0; i < 20000; ++i) {
        std::string text = shapes[random() % std::size(shapes)] +
                           std::to_string(random() % 10000000000000ULL);
        const std::size_t point = random() % (text.size() + 2);
        if (point < text.size()) text.insert(point, ".");
        texts.push_back(text);
    }
    // Short numbers, as most of a request's are, with their point anywhere.
    for (int i = 0; i < 5000; ++i) {
        std::string text = shapes[random() % std::size(shapes)] + std::to_string(random() % 10000);
        const std::size_t point = random() % (text.size() + 2);
        if (point < text.size()) text.insert(point, ".");
        texts.push_back(text);
    }
    return texts;
}

// A value member keeps a text it is given or reads as it is only when that text is the one the
// long way (read the value, write it) gives: anything else would change the request's text.
TEST(SdkValueText, ATextKeptAsItIsIsTheTextTheValueWrites) {
    const std::vector<std::string> texts = ValueTexts();
    struct Kind {
        schema::ValueType type;
        std::vector<std::string> kept;  // must be kept: the package's own texts
    };
    const Kind kinds[] = {
        {schema::ValueType::Amount, {"4.20", "0.00", "-12.05", "1500.00"}},
        {schema::ValueType::Quantity, {"12", "0.5", "2.25", "-3"}},
        {schema::ValueType::Price, {"0.35", "210"}},
        {schema::ValueType::Percent, {"7.25"}},
        {schema::ValueType::Int, {"500", "-1", "0"}},
        {schema::ValueType::Bool, {"true", "false"}},
        {schema::ValueType::Date, {"2024-02-29"}},
        {schema::ValueType::DateTime,
         {"2024-02-29", "2026-03-01T09:30:00", "2026-03-01T09:30:00Z",
          "2026-03-01T09:30:00-05:00", "2026-03-01T09:30:00+00:00"}},
    };
    for (const Kind& kind : kinds) {
        schema::Member member;
        member.type = kind.type;
        for (const std::string& text : kind.kept) EXPECT_TRUE(IsCanonicalText(member, text)) << text;
        for (const std::string& text : texts) {
            if (!IsCanonicalText(member, text)) continue;
            Value value;
            ASSERT_TRUE(ValueFromText(member, text, value)) << text;
            ASSERT_EQ(MemberText(member, value), text) << static_cast<int>(kind.type);
        }
    }
    schema::Member text_member;
    EXPECT_FALSE(IsCanonicalText(text_member, "12"));  // text keeps its text by other means
}

// And a number is kept whenever the long way gives its text back, within the range in which that
// is known without the long way (below 10^12 with at most two decimals; whole numbers of at most
// nine digits): the package's own numbers are not read and written again.
TEST(SdkValueText, ANumberTheValueWritesBackIsKeptWithinTheKnownRange) {
    const schema::ValueType types[] = {schema::ValueType::Amount, schema::ValueType::Quantity,
                                       schema::ValueType::Price, schema::ValueType::Percent,
                                       schema::ValueType::Int};
    for (const schema::ValueType type : types) {
        schema::Member member;
        member.type = type;
        const std::size_t most_digits = type == schema::ValueType::Int ? 9 : 12;
        for (const std::string& text : ValueTexts()) {
            Value value;
            const bool written_back =
                ValueFromText(member, text, value) && MemberText(member, value) == text;
            const std::size_t point = std::min(text.find('.'), text.size());
            const std::size_t whole_digits = point - (text.starts_with('-') ? 1 : 0);
            const std::size_t decimals = point == text.size() ? 0 : text.size() - point - 1;
            const bool in_range = whole_digits <= most_digits && decimals <= 2;
            EXPECT_EQ(IsCanonicalText(member, text), written_back && in_range)
                << text << " as type " << static_cast<int>(type);
        }
    }
}
