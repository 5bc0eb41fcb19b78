#include <gtest/gtest.h>

#include <limits>

#include "services/numeric.h"

using namespace services;

TEST(ItemParseEDI, BlankLinesEntriesAreCheckedWithTheirReasons) {
    struct Row {
        const char* entry;
        bool valid;
        const char* reason;
    };
    // Whole numbers 0 to 9, no blank, nothing stripped: the blank-lines box's rules.
    const Row rows[] = {
        {"5", true, ""},
        {"", false, "Is Blank"},
        {"abc", false, "Not numeric"},
        {"10", false, "Out of valid Range"},
        {"-1", false, "Out of valid Range"},
        {"2.5", true, ""},                     // rounds to 2
        {"9.5", false, "Out of valid Range"},  // rounds to 10
        {"0.5", true, ""},                     // rounds to 0
        {"1E1", false, "Out of valid Range"},
        {" 7 ", true, ""},
        {"$5", false, "Not numeric"},
        {"1,5", false, "Not numeric"},
        {"5-", false, "Not numeric"},
        {"5 6", false, "Not numeric"},
        {"5E", false, "Not numeric"},
        {".", false, "Not numeric"},
        {"99999999999", false, "Out of valid Range"},  // beyond a 32-bit whole number
        {"1E400", false, "Out of valid Range"},        // beyond any number at all
        {"-1E400", false, "Out of valid Range"},
        {"1E-400", true, ""},  // as good as 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.entry + "\"");
        std::string value = row.entry;
        std::string reason = "stale";
        EXPECT_EQ(ItemParseEDI(value, 0, 9, false, false, false, &reason), row.valid);
        // Decimal numbers are held to the range the same way.
        std::string as_decimal = row.entry;
        if (std::string_view(row.entry).find("E400") != std::string_view::npos) {
            EXPECT_FALSE(ItemParseEDI(as_decimal, -1e308, 0, false, true, false));
        }
        EXPECT_EQ(reason, row.reason);
        EXPECT_EQ(value, row.entry);  // nothing stripped, nothing changed
    }
}

TEST(ItemParseEDI, OtherRulesOfRangeBlankAndCurrency) {
    std::string million = "1000000";
    EXPECT_TRUE(ItemParseEDI(million, 1, 0, false, false, false));  // MaxVal 0: no upper bound

    std::string blank;
    EXPECT_TRUE(ItemParseEDI(blank, 0, 9, true, false, false));

    std::string money = "$1,250.50";
    EXPECT_TRUE(ItemParseEDI(money, 1250.5, 1250.5, false, true, true));
    EXPECT_EQ(money, "1250.50");

    std::string only_dollar = "$";  // not blank before stripping, so not numeric after it
    std::string reason;
    EXPECT_FALSE(ItemParseEDI(only_dollar, 0, 9, false, false, true, &reason));
    EXPECT_EQ(reason, "Not numeric");

    std::string hex = "&H1F";
    EXPECT_TRUE(ItemParseEDI(hex, 31, 31, false, false, false));
}

TEST(Val, ANumberBeyondADoubleIsInfiniteOrZeroByItsMagnitude) {
    EXPECT_EQ(Val("1E400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("-25.5e+399"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("1E-400"), 0.0);
    EXPECT_EQ(Val("0.0001E-330"), 0.0);
    EXPECT_EQ(Val("123e-1000"), 0.0);
    EXPECT_EQ(Val(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("1E308"), 1e308);  // the largest powers still fit
}

TEST(CleanVal, RemovesCurrencyInPlaceAndReadsTheNumber) {
    struct Row {
        const char* value;
        double number;
        const char* left;
    };
    const Row rows[] = {
        {"$1,234.5", 1234.5, "1234.5"}, {"", 0, ""}, {"n/a", 0, "n/a"}, {"-3", -3, "-3"},
        {"1,2,3", 123, "123"},          {"2.5E2", 250, "2.5E2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        std::string value = row.value;
        EXPECT_DOUBLE_EQ(CleanVal(value), row.number);
        EXPECT_EQ(value, row.left);
    }
    std::string empty;
    EXPECT_EQ(std::get<double>(CleanNumber(empty)), 0.0);
    std::string words = "ten";
    EXPECT_EQ(std::get<bool>(CleanNumber(words)), false);
}

TEST(Val, ReadsTheLeadingNumberWhateverTheLocale) {
    struct Row {
        const char* text;
        double number;
    };
    const Row rows[] = {{"8", 8},       {"  12.75xyz", 12.75}, {"1,234", 1}, {"- 4", -4},
                        {"1 000", 1000}, {"&HFF", 255},         {"&O17", 15}, {"abc", 0},
                        {"", 0},         {"3e2", 300},          {"3e", 3},    {".5", 0.5}};
    for (const Row& row : rows) EXPECT_DOUBLE_EQ(Val(row.text), row.number) << row.text;
}

TEST(ClearCollection, EmptiesTheOldCollectionForEveryHolderAndGivesANewOne) {
    Collection<int> coll = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    Collection<int> other_holder = coll;
    ClearCollection(coll);
    EXPECT_TRUE(other_holder->empty());
    ASSERT_TRUE(coll);
    EXPECT_TRUE(coll->empty());
    EXPECT_NE(coll, other_holder);

    Collection<int> nothing;
    ClearCollection(nothing);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());
}

TEST(WholeNumbers, TheExactParseAndTheWholePartOfTheNumberReading) {
    const std::pair<const char*, std::optional<int32_t>> exact[] = {
        {"7", 7},
        {"-3", -3},
        {"+12", 12},
        {"0", 0},
        {"", std::nullopt},
        {" 7", std::nullopt},
        {"7.0", std::nullopt},
        {"7a", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"+", std::nullopt},
    };
    for (auto [text, value] : exact) EXPECT_EQ(ParseWholeNumber(text), value) << '"' << text << '"';

    const std::pair<const char*, int32_t> part[] = {
        {"12.9 boxes", 12},
        {"-12.9", -12},
        {"", 0},
        {"abc", 0},
        {"1E400", 2147483647},
        {"-1E400", -2147483647 - 1},
        {"99999999999", 2147483647},
    };
    for (auto [text, value] : part) EXPECT_EQ(WholeNumberPart(text), value) << '"' << text << '"';
}
