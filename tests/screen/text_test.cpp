#include "screen/text.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>

#include "platform/runtime_error.h"

namespace {

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

TEST(WindowTextPattern, MatchesByTheWildcardRules) {
    const LikeCase cases[] = {
        {"Create Invoices - Accounts Receivable", "Create Invoices*", true},
        {"create invoices", "Create Invoices*", false},  // case counts
        {"Create Invoices", "Create Invoices", true},
        {"Create Invoices ", "Create Invoices", false},
        {"", "*", true},
        {"anything", "*", true},
        {"Acme - QuickBooks Pro", "*QuickBooks*", true},
        {"Acme - Quickbooks Pro", "*QuickBooks*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"Form 7", "Form #", true},
        {"Form x", "Form #", false},
        {"b", "[abc]", true},
        {"d", "[abc]", false},
        {"m", "[a-z]", true},
        {"M", "[a-z]", false},
        {"M", "[!a-z]", true},
        {"m", "[!a-z]", false},
        {"-", "[a-]", true},
        {"!", "[!]", true},
        {"x", "x[]", true},  // an empty list tests no character
        {"aXbXc", "a*b*c", true},
        {"aXbXcX", "a*b*c", false},
        {"mississippi", "m*iss*ppi", true},
        {"Smith [West] #2*", "Smith [[]West] [#]2[*]", true},
        {"Smith W #2x", "Smith [[]West] [#]2[*]", false},
    };
    for (const LikeCase& c : cases) {
        EXPECT_EQ(screen::Like(c.text, c.pattern), c.matches)
            << '"' << c.text << "\" like \"" << c.pattern << '"';
    }
}

TEST(WindowTextPattern, RefusesAMalformedPatternWithTheRunTimeError) {
    for (const char* pattern : {"Acme [West", "[z-a]", "*["}) {
        try {
            screen::Like("Acme", pattern);
            ADD_FAILURE() << pattern << " was accepted";
        } catch (const platform::RunTimeError& e) {
            EXPECT_EQ(e.number, screen::InvalidPatternString) << pattern;
        }
    }
}

TEST(WindowTextPattern, ALiteralPatternMatchesItsTextAndNoOther) {
    struct Case {
        const char* text;
        const char* other;  // a text the plain pattern would also match
    };
    const Case cases[] = {
        {"Smith & Sons [West]", "Smith & Sons W"},
        {"Shop #2", "Shop 52"},
        {"Stars * Co", "Stars and Co"},
        {"Who? Inc", "Whom Inc"},
        {"Plain Name", nullptr},
        {"[", nullptr},  // an unclosed bracket would be malformed as a pattern
    };
    for (const Case& c : cases) {
        const std::string pattern = screen::LiteralPattern(c.text);
        EXPECT_TRUE(screen::Like(c.text, pattern)) << c.text;
        EXPECT_TRUE(screen::Like(std::string(c.text) + " - QuickBooks", pattern + "*")) << c.text;
        if (c.other) {
            EXPECT_FALSE(screen::Like(c.other, pattern)) << c.text;
        }
    }
}

TEST(FieldText, TrimsBlanksOnly) {
    EXPECT_EQ(screen::TrimBlanks("  Baker Hotels  "), "Baker Hotels");
    EXPECT_EQ(screen::TrimBlanks("\tkept\t"), "\tkept\t");
    EXPECT_EQ(screen::TrimBlanks("   "), "");
}

TEST(FieldText, ReadsDatesAsThePackageShowsThem) {
    struct Case {
        const char* text;
        bool date;
    };
    const Case cases[] = {
        {"12/15/2026", true},    {"1/5/2026", true},
        {"12/15/26", true},      {"02/29/2024", true},
        {" 12/15/2026 ", true},  {"12-15-2026", true},
        {"2026-12-15", true},    {"2/29/2025", false},
        {"13/01/2026", false},   {"12/32/2026", false},
        {"12/15", false},        {"12/15/202", false},
        {"12/15-2026", false},   {"1001", false},
        {"Net 30", false},       {"", false},
        {"12/15/2026x", false},  {"ab/cd/efgh", false},
        {"2026-1215-01", false},
    };
    for (const Case& c : cases) EXPECT_EQ(screen::ReadsAsDate(c.text), c.date) << c.text;
}

TEST(FieldText, ReadsDatesInTheUsersShortDateOrder) {
    struct Case {
        const char* format;
        const char* text;
        std::optional<platform::CalendarDate> date;
    };
    const Case cases[] = {
        {"dd.MM.yyyy", "15.12.2026", platform::CalendarDate{2026, 12, 15}},
        {"dd.MM.yyyy", "15/12/26", platform::CalendarDate{2026, 12, 15}},
        {"dd.MM.yyyy", "12.15.2026", std::nullopt},
        {"d/M/yyyy", "1/2/2026", platform::CalendarDate{2026, 2, 1}},
        {"yyyy/MM/dd", "2026/12/15", platform::CalendarDate{2026, 12, 15}},
        {"yy-MM-dd", "26-12-15", platform::CalendarDate{2026, 12, 15}},
        {"M/d/yyyy", "12/15/2026", platform::CalendarDate{2026, 12, 15}},
        {"M/d/yyyy", "15.12.2026", std::nullopt},
        {"", "12/15/2026", platform::CalendarDate{2026, 12, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReadShortDate(c.text, c.format), c.date) << c.format << " " << c.text;
        EXPECT_EQ(screen::ReadsAsDate(c.text, c.format), c.date.has_value()) << c.format << " " << c.text;
    }
}

}  // namespace
