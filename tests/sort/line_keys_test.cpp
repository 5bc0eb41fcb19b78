// The line keys and their order: the comparison of sort texts, the entry built for one line from
// the criteria, the item name a line without one inherits, which lines take part, and the order
// of hand-made line collections; the line fields as canonical text; the blank-line count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/runtime_error.h"
#include "services/errors.h"
#include "sort/adapters.h"
#include "sort/line_keys.h"
#include "sort/sort_settings.h"
#include "sort_fixture.h"

namespace {

using sort::LineRole;
using sort::SortSettings;

std::string Pad(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), ' ');
}

// ---- the comparison ------------------------------------------------------------------------

struct OrderCase {
    const char* why;
    std::string lower;
    std::string higher;
};
const OrderCase OrderCases[] = {
    {"TAB before the blank", "A\tB", "A B"},
    {"the blank before control characters", "AB ", "AB\n"},
    {"control characters before punctuation", "A\nB", "A!B"},
    {"punctuation before digits, wherever its code lies", "A:", "A0"},
    {"digits before letters", "A9", "AA"},
    {"punctuation before letters, wherever its code lies", "_", "A"},
    {"letter case ignored: a before B", "a", "B"},
    {"a beginning sorts first", "AB", "ABC"},
    {"a padded key before a longer word", "AB   ", "AB C"},
    {"AB C before ABC", "AB C", "ABC"},
    {"numbers as text: 10 before 9", "10", "9"},
    {"numbers as text: 100 before 20", "100", "20"},
    {"numbers as text: 12.5 before 3", "12.5", "3"},
    {"ASCII letters before letters beyond ASCII", "Zebra", "\xC3\x84pfel"},
    {"beyond ASCII by code point", "\xC3\xA9", "\xE2\x82\xAC"},
    {"a text that is not UTF-8 still has its place", "A", "A\xE2\x82"},
};

class SortTextOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortTextOrder, PutsTheFirstBeforeTheSecond) {
    const OrderCase& c = GetParam();
    EXPECT_TRUE(sort::SortTextLess(c.lower, c.higher));
    EXPECT_FALSE(sort::SortTextLess(c.higher, c.lower));
}
INSTANTIATE_TEST_SUITE_P(Cases, SortTextOrder, ::testing::ValuesIn(OrderCases));

TEST(SortTextOrderBlanks, RunsOfBlanksOfEveryLengthOrderAsSingleBlanksDo) {
    // The key of a text is the keys of its characters one after the other, whatever the length of
    // a run of blanks and wherever it falls against the eight-byte steps the key is built in.
    const std::string blank = sort::CollationKey(" ");
    for (size_t lead = 0; lead < 9; ++lead) {
        for (size_t run = 0; run <= 20; ++run) {
            SCOPED_TRACE("lead " + std::to_string(lead) + ", run " + std::to_string(run));
            const std::string head(lead, 'q');
            std::string expected = sort::CollationKey(head);
            for (size_t i = 0; i < run; ++i) expected += blank;
            expected += sort::CollationKey("Z9");
            EXPECT_EQ(sort::CollationKey(head + std::string(run, ' ') + "Z9"), expected);
            // A longer run sorts first: where the shorter one has its letter, it has a blank.
            EXPECT_TRUE(sort::SortTextLess(head + std::string(run + 1, ' ') + "Z",
                                           head + std::string(run, ' ') + "Z"));
        }
    }
}

TEST(SortTextOrderEquals, TextsThatDifferInLetterCaseOnly) {
    const std::pair<const char*, const char*> same[] = {
        {"abc xyz", "ABC XYZ"},    {"Ship's", "SHIP'S"},
        {"Éclair", "éclair"},      {"Σοφ", "σοφ"},  // Greek capital and small sigma
        {"\u212Aelvin", "kelvin"},                  // the Kelvin sign folds to k
    };
    for (auto [a, b] : same) {
        EXPECT_FALSE(sort::SortTextLess(a, b)) << a;
        EXPECT_FALSE(sort::SortTextLess(b, a)) << a;
    }
    // Folded letters beyond ASCII still sort after the ASCII letters; a stray byte is itself.
    EXPECT_TRUE(sort::SortTextLess("z", "É"));
    EXPECT_TRUE(sort::SortTextLess("É", "Ê"));
    EXPECT_TRUE(sort::SortTextLess("\xC9", "\xE9")) << "a stray byte is no letter to fold";
    EXPECT_TRUE(sort::SortTextLess("Éa", "éb"));
}

TEST(CompactCollationKey, OrdersEveryPairAsTheFullKeyDoes) {
    // Runs of blanks of different lengths meeting each other, a TAB, a letter, a character
    // beyond ASCII, a control character or the text's end; and texts that are each other's head.
    const std::vector<std::string> texts = {
        "",         " ",          "  ",         "a",          "a ",          "a  ",
        "a\t",      "a \t",       "a  \tb",     "a \tb",       "a\tb",         "a b",
        "a  b",     "a   b",      "a \x01",     "a  \x01",     "a \xC3\xA9",    "a  \xC3\xA9",
        "ab",       "a b ",       "a b  ",      "a b\t",      "a bc",        "\t",
        "\t ",      " \t",        "  \t",       " a",         "  a",         "A  B",
        std::string(200, ' ') + "x", std::string(199, ' ') + "x", "a" + std::string(300, ' '),
        "ab\xC3\xA9" "cd", "ab\xC3\xA9 c", "abc\tde",   "abc\t d",
    };
    const auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (const std::string& a : texts) {
        std::string compact_a;
        sort::AppendCompactCollationKey(compact_a, a);
        for (const std::string& b : texts) {
            std::string compact_b;
            sort::AppendCompactCollationKey(compact_b, b);
            EXPECT_EQ(sign(compact_a.compare(compact_b)),
                      sign(sort::CollationKey(a).compare(sort::CollationKey(b))))
                << "'" << a << "' against '" << b << "'";
        }
    }
}

TEST(CompactCollationKey, IsTheKeysOfItsPiecesWhereverARunOfLettersEnds) {
    // A blank, a TAB, a character beyond ASCII or a stray byte ends a run of letters of any
    // length, and the key after it is its own (the last ASCII character, DEL, goes on with the
    // run); the key grows by a piece at a time, with room for the most a piece can take.
    const std::string stops[] = {" ", "  x", "\t", "\xC3\xA9", "\xC3", "\x7F"};
    const auto compact = [](const std::string& text) {
        std::string key;
        sort::AppendCompactCollationKey(key, text);
        return key;
    };
    for (size_t lead = 1; lead <= 17; ++lead) {
        const std::string letters = std::string(lead - 1, 'q') + "Z";
        for (const std::string& stop : stops) {
            for (const char* tail : {"", "rrr", "rrrrrrrrr"}) {
                const std::string rest = stop + tail;
                EXPECT_EQ(compact(letters + rest), compact(letters) + compact(rest))
                    << lead << " letters, then '" << rest << "'";
            }
        }
    }
}

TEST(CompactCollationKey, TakesTheSameBytesForAnyRunOfBlanks) {
    std::string short_run, long_run;
    sort::AppendCompactCollationKey(short_run, "a" + std::string(3, ' ') + "\tb");
    sort::AppendCompactCollationKey(long_run, "a" + std::string(400, ' ') + "\tb");
    EXPECT_EQ(short_run.size(), long_run.size());
    EXPECT_LT(long_run.size(), 12u);
}

// ---- one line's entry ----------------------------------------------------------------------

struct EntryCase {
    const char* why;
    std::array<std::string, 5> criteria;
    std::array<bool, 5> case_sensitive;
    bool keep_blank_items;
    sort::LineFields line;
    std::string keys;  // the entry before its TAB, position, TAB and TxnLineID
};

// The fields view their texts: literals and the long texts below, which outlive every test.
sort::LineFields Fields(std::string_view item, std::string_view desc) {
    sort::LineFields f;
    f.ItemFullName = item;
    f.Desc = desc;
    f.TxnLineID = "L-7";
    return f;
}

sort::LineFields WithCustomFields(sort::LineFields f) {
    static const std::vector<sort::CustomFieldValue> fields = {
        {"Bin", "a-07"}, {"Color", "Black"}, {"Bin", "second"}};
    f.CustomFields = fields;
    return f;
}

sort::LineFields Priced(sort::LineFields f) {
    f.Rate = "12.5";
    f.Quantity = "3";
    f.Amount = "37.50";
    return f;
}

const std::string LongItem = "Parts:" + std::string(140, 'x');
const std::string LongDesc(250, 'd');

const EntryCase EntryCases[] = {
    {"no criterion", {}, {}, false, Fields("Bolts", "Hex"), ""},
    {"a text criterion is upper-cased and padded to 200",
     {"Desc"},
     {},
     false,
     Fields("Bolts", "Hex bolt"),
     Pad("HEX BOLT", 200)},
    {"the case option keeps the letter case",
     {"Desc"},
     {true},
     false,
     Fields("Bolts", "Hex bolt"),
     Pad("Hex bolt", 200)},
    {"the case option of another box does not",
     {"Desc"},
     {false, true},
     false,
     Fields("Bolts", "Hex bolt"),
     Pad("HEX BOLT", 200)},
    {"an empty criterion box is no criterion",
     {"", "Desc"},
     {},
     false,
     Fields("Bolts", "Hex"),
     Pad("HEX", 200)},
    {"two criteria in box order",
     {"Qty", "", "Price"},
     {},
     false,
     Priced(Fields("Bolts", "Hex")),
     Pad("3", 200) + "\t" + Pad("12.5", 200)},
    {"the amount as the package's text",
     {"Amount"},
     {},
     false,
     Priced(Fields("Bolts", "Hex")),
     Pad("37.50", 200)},
    {"Item Name is the last part of the full name",
     {"Item Name"},
     {},
     false,
     Fields("Parts:Bolts:Hex", "d"),
     Pad("HEX", 200)},
    {"Item Name of a name without a colon",
     {"Item Name"},
     {true},
     false,
     Fields("Hex", "d"),
     Pad("Hex", 200)},
    {"Item Name of a name ending in a colon is blank",
     {"Item Name", "Desc"},
     {},
     false,
     Fields("Parts:", "d"),
     Pad("", 200) + "\t" + Pad("D", 200)},
    {"Item Name of a line without an item is blank",
     {"Item Name", "Desc"},
     {},
     false,
     Fields(std::string_view(), "d"),  // a null text, as a member never read gives
     Pad("", 200) + "\t" + Pad("D", 200)},
    {"Item Full Name is cut to 132 characters",
     {"Item Full Name"},
     {true},
     false,
     Fields(LongItem, "d"),
     Pad(LongItem.substr(0, 132), 200)},
    {"Item Full Name carries the position while blank items are kept",
     {"Item Full Name"},
     {},
     true,
     Fields("Parts:Bolts", "d"),
     Pad(Pad("PARTS:BOLTS", 132) + "00007", 200)},
    {"Item Name carries the position while blank items are kept",
     {"Item Name"},
     {},
     true,
     Fields("Parts:Bolts", "d"),
     Pad(Pad("BOLTS", 132) + "00007", 200)},
    {"a key longer than 200 characters stays whole",
     {"Desc", "Item Name"},
     {true},
     false,
     Fields("Bolts", LongDesc),
     LongDesc + "\t" + Pad("BOLTS", 200)},
    {"a custom field criterion takes the first field of that name",
     {"Bin"},
     {},
     false,
     WithCustomFields(Fields("Bolts", "d")),
     Pad("A-07", 200)},
    {"a custom field name is matched with its case",
     {"bin", "Color"},
     {},
     false,
     WithCustomFields(Fields("Bolts", "d")),
     Pad("", 200) + "\t" + Pad("BLACK", 200)},
    {"a line without the chosen custom field gets a blank key",
     {"Bin", "Desc"},
     {},
     false,
     Fields("Bolts", "hex"),
     Pad("", 200) + "\t" + Pad("HEX", 200)},
    {"letters beyond ASCII are upper-cased too; padding counts characters, not bytes",
     {"Desc"},
     {},
     false,
     Fields("Bolts", "Caf\xC3\xA9"),
     "CAF\xC3\x89" + std::string(196, ' ')},
    {"the case option keeps letters beyond ASCII as they are",
     {"Desc"},
     {true},
     false,
     Fields("Bolts", "éclair α"),
     "éclair α" + std::string(192, ' ')},
    {"one character to one: the sharp s stays, the dotless i gives I",
     {"Desc"},
     {},
     false,
     Fields("Bolts", "straße ı"),
     "STRAßE I" + std::string(192, ' ')},
};

class EntryText : public SortTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryText, IsTheKeysThenThePositionAndTheTxnLineID) {
    const EntryCase& c = GetParam();
    SortSettings settings;
    settings.criteria = c.criteria;
    settings.case_sensitive = c.case_sensitive;
    settings.keep_blank_items = c.keep_blank_items;
    sort::EntryBuilder builder{settings, {}};
    EXPECT_EQ(builder.SortEntry(c.line, 7), c.keys + "\t00007\tL-7");
}
INSTANTIATE_TEST_SUITE_P(Cases, EntryText, ::testing::ValuesIn(EntryCases));

// Texts are looked at eight bytes at a time to tell whether they are plain ASCII: a letter beyond
// it is upper-cased and counted as one character wherever it falls against those steps.
TEST(EntryTextBeyondAscii, IsCasedAndPaddedWhereverTheLetterSits) {
    SortSettings settings;
    settings.criteria[0] = "Desc";
    sort::EntryBuilder builder{settings, {}};
    for (size_t chars = 1; chars <= 19; ++chars) {
        for (size_t at = 0; at < chars; ++at) {
            const std::string desc =
                std::string(at, 'a') + "\xC3\xA9" + std::string(chars - 1 - at, 'a');
            const std::string cased =
                std::string(at, 'A') + "\xC3\x89" + std::string(chars - 1 - at, 'A');
            EXPECT_EQ(builder.SortEntry(Fields("Bolts", desc), 7),
                      cased + std::string(200 - chars, ' ') + "\t00007\tL-7")
                << chars << " characters, the letter at " << at;
        }
    }
}

// The key a run orders by is made without the entry's text: it must be the compact key of that
// text for every kind of criterion, letter case, blank run, inherited item name and position.
TEST(EntryKey, IsTheCompactKeyOfTheEntryText) {
    std::vector<sort::LineFields> lines = {
        Fields("", "heading"),
        WithCustomFields(Priced(Fields("Parts:Bolt ", "Hex  bolt "))),
        Fields("", "note\tafter a TAB"),
        Fields("Parts:", " leading blank"),
        Fields("Straße:ıtem K", "Café ıtem K"),
        Fields(LongItem, LongDesc),
        Fields("Parts:Bolt", ""),
        Fields("Broken \xC3", "\xE2\x84 stray"),
    };
    lines[6].TxnLineID = "ends in blanks  ";
    const std::vector<std::array<std::string, 5>> criteria_sets = {
        {},
        {"Item Name", "Desc"},
        {"Item Full Name", "", "Bin", "Qty"},
        {"Desc", "Item Name", "Item Full Name", "Color", "Amount"},
        {"Price", "Item Name"},
    };
    for (const auto& criteria : criteria_sets) {
        for (const bool keep_blank_items : {false, true}) {
            for (const bool case_sensitive : {false, true}) {
                SortSettings settings;
                settings.criteria = criteria;
                settings.case_sensitive.fill(case_sensitive);
                settings.keep_blank_items = keep_blank_items;
                sort::EntryBuilder texts{settings, {}};
                sort::EntryBuilder keys{settings, {}};
                sort::KeyBuffer buffer;  // the lines' keys one after the other, as a run makes them
                for (size_t i = 0; i < lines.size(); ++i) {
                    const int position = static_cast<int>(i) * 4999;
                    std::string expected;
                    sort::AppendCompactCollationKey(expected, texts.SortEntry(lines[i], position));
                    keys.AppendSortKey(buffer, lines[i], position);
                    EXPECT_EQ(buffer.EndKey(), expected)
                        << criteria[0] << "," << criteria[1] << " keep " << keep_blank_items
                        << " case " << case_sensitive << " line " << i;
                    EXPECT_EQ(keys.PrevItemNameKey, texts.PrevItemNameKey) << i;
                }
            }
        }
    }
}

// Keys are made piece by piece into blocks; a key begun near a block's end moves to the next
// block with its pieces so far, and every key made stays as it was while later ones are made,
// even one longer than a block.
TEST(KeyBuffer, KeepsEveryKeyAsMadeWhileItsRoomMovesOnToNewBlocks) {
    sort::KeyBuffer buffer;
    std::vector<std::pair<std::string_view, std::string>> made;
    for (size_t i = 0; i < 400; ++i) {
        const std::string first(i % 97 + 1, static_cast<char>('a' + i % 26));
        const std::string second(i % 50 == 7 ? 70000 : i % 41, static_cast<char>('A' + i % 26));
        for (const std::string& piece : {first, second}) {
            std::copy(piece.begin(), piece.end(), buffer.Room(piece.size()));
            buffer.Wrote(piece.size());
        }
        made.emplace_back(buffer.EndKey(), first + second);
    }
    for (size_t i = 0; i < made.size(); ++i) ASSERT_EQ(made[i].first, made[i].second) << i;
}

class EntryBuilding : public SortTest {
protected:
    SortSettings ItemName(bool keep_blank_items, const char* criterion = "Item Name") {
        SortSettings s;
        s.criteria[0] = criterion;
        s.keep_blank_items = keep_blank_items;
        return s;
    }
    static std::string KeyOf(const std::string& entry) { return entry.substr(0, 200); }
};

TEST_F(EntryBuilding, ALineWithoutAnItemNameInheritsTheOneAboveWhileBlankItemsAreKept) {
    const SortSettings settings = ItemName(true);
    sort::EntryBuilder builder{settings, {}};
    const std::string first = KeyOf(builder.SortEntry(Fields("", "heading"), 0));
    const std::string bolt = KeyOf(builder.SortEntry(Fields("Parts:Bolt", "d"), 1));
    const std::string note = KeyOf(builder.SortEntry(Fields("", "note"), 2));
    const std::string second_note = KeyOf(builder.SortEntry(Fields("", "note"), 3));
    // The first line has no name above it: its position alone, before every named item.
    EXPECT_EQ(first, Pad("00000", 200));
    EXPECT_EQ(bolt, Pad(Pad("BOLT", 132) + "00001", 200));
    EXPECT_EQ(note, Pad(Pad("BOLT", 132) + "00002", 200));
    EXPECT_EQ(second_note, Pad(Pad("BOLT", 132) + "00003", 200));
    EXPECT_EQ(builder.PrevItemNameKey, Pad("BOLT", 132) + "00003");
}

TEST_F(EntryBuilding, NothingIsInheritedUnderItemFullNameOrWhileBlankItemsAreLeftOut) {
    {
        const SortSettings settings = ItemName(true, "Item Full Name");
        sort::EntryBuilder builder{settings, {}};
        builder.SortEntry(Fields("Parts:Bolt", "d"), 0);
        EXPECT_EQ(KeyOf(builder.SortEntry(Fields("", "note"), 1)),
                  Pad(Pad("", 132) + "00001", 200));
    }
    {
        const SortSettings settings = ItemName(false);
        sort::EntryBuilder builder{settings, {}};
        builder.SortEntry(Fields("Parts:Bolt", "d"), 0);
        EXPECT_EQ(KeyOf(builder.SortEntry(Fields("", "note"), 1)), Pad("", 200));
    }
}

TEST_F(EntryBuilding, PositionsPast9999StillOrderTheLinesOfOneItem) {
    const SortSettings settings = ItemName(true);
    sort::EntryBuilder builder{settings, {}};
    const std::string earlier = builder.SortEntry(Fields("Bolt", "d"), 9999);
    const std::string later = builder.SortEntry(Fields("Bolt", "d"), 10000);
    EXPECT_TRUE(sort::SortTextLess(earlier, later));
    EXPECT_NE(earlier.find("\t09999\t"), std::string::npos);
}

TEST_F(EntryBuilding, APositionHasAtLeastFiveDigitsZeroFilled) {
    const std::pair<int, const char*> cases[] = {
        {0, "00000"},         {7, "00007"},         {42, "00042"},
        {100, "00100"},       {9999, "09999"},      {10000, "10000"},
        {12345, "12345"},     {99999, "99999"},     {100000, "100000"},
        {1234567, "1234567"}, {INT32_MAX, "2147483647"},
    };
    const SortSettings no_criteria;
    for (const auto& [position, digits] : cases) {
        sort::EntryBuilder builder{no_criteria, {}};
        EXPECT_EQ(builder.SortEntry(Fields("Bolt", "d"), position),
                  "\t" + std::string(digits) + "\tL-7");
    }
}

// ---- which lines take part, and their order ------------------------------------------------

struct PlanCase {
    const char* why;
    std::array<std::string, 5> criteria;
    std::array<bool, 5> case_sensitive;
    bool keep_blank_items;
    std::string lines;
    std::string roles;               // S sorted, K kept, D dropped; one per line element
    std::vector<std::string> order;  // the sorted lines' TxnLineIDs, as ordered
};

std::string Rate(const char* rate) {
    return std::string("<Rate>") + rate + "</Rate>";
}

// A description that holds what the entry of a line with the description "abcdefghij" has after
// it: the padding, the position and a TAB, and then more.
std::string HoldingAKeysEnd(const std::string& position) {
    return "abcdefghij" + std::string(190, ' ') + "\t" + position + "\tzz";
}

const PlanCase PlanCases[] = {
    {"no criterion keeps the transaction's order",
     {},
     {},
     false,
     Line("C", "Wicks", "c") + Line("A", "Burner", "a") + Line("B", "Lamp Oil", "b"),
     "SSS",
     {"C", "A", "B"}},
    {"prices compare as text",
     {"Price"},
     {},
     false,
     Line("9", "Wicks", "d", Rate("9")) + Line("10", "Wicks", "d", Rate("10")) +
         Line("100", "Wicks", "d", Rate("100")),
     "SSS",
     {"10", "100", "9"}},
    {"a key before the longer keys it begins",
     {"Desc"},
     {},
     false,
     Line("3", "Wicks", "ABC") + Line("2", "Wicks", "AB C") + Line("1", "Wicks", "AB"),
     "SSS",
     {"1", "2", "3"}},
    {"keys that begin alike are ordered by what follows",
     {"Desc"},
     {},
     false,
     Line("zinc", "Wicks", "Part number 12, zinc plated") +
         Line("brass", "Wicks", "Part number 12, brass") +
         Line("one", "Wicks", "Part number 1, zinc"),
     "SSS",
     {"one", "brass", "zinc"}},
    {"groups of keys alike in their first sixteen key bytes, interleaved",
     {"Desc"},
     {},
     false,
     Line("z12", "Wicks", "Part number 12, zinc") + Line("hz", "Wicks", "Hex bolts, zinc") +
         Line("b12", "Wicks", "Part number 12, brass") + Line("hb", "Wicks", "Hex bolts, brass") +
         Line("one", "Wicks", "Part number 1, zinc"),
     "SSSSS",
     {"hb", "hz", "one", "b12", "z12"}},
    {"keys alike in their first eight key bytes are ordered by the next eight",
     {"Desc"},
     {},
     false,
     Line("red", "Wicks", "Lanterns red") + Line("blue", "Wicks", "Lanterns blue") +
         Line("green", "Wicks", "Lanterns green"),
     "SSS",
     {"blue", "green", "red"}},
    {"letter case ignored even with the case option: the position decides",
     {"Item Name"},
     {true},
     false,
     Line("lower", "bolt", "d") + Line("A", "Anchor", "d") + Line("UPPER", "BOLT", "d"),
     "SSS",
     {"A", "lower", "UPPER"}},
    {"a line without the chosen custom field comes first",
     {"Bin", "Desc"},
     {},
     false,
     Line("A2", "Wicks", "x", CustomField("Bin", "A2")) + Line("none", "Wicks", "z") +
         Line("A1", "Wicks", "y", CustomField("Bin", "A1")),
     "SSS",
     {"none", "A1", "A2"}},
    {"lines that take no part",
     {"Item Name"},
     {},
     false,
     Line("item", "Wicks", "d") + GroupLine("G") + Line("sub", "Subtotal", "Subtotal") +
         Line("tax", "State Tax", "tax") + Line("grp", "Tax Group", "tax") +
         Line("no desc", "Burner", "") + Line("no item", "", "note") + Line("blank", "", ""),
     "SKKKKKKD",
     {"item"}},
    {"with blank items kept, only group, subtotal and sales tax lines stay out",
     {"Item Name"},
     {},
     true,
     Line("item", "Wicks", "d") + GroupLine("G") + Line("sub", "Subtotal", "Subtotal") +
         Line("no desc", "Burner", "") + Line("no item", "", "note") + Line("blank", "", ""),
     "SKKSSS",
     {"no desc", "no item", "blank", "item"}},
    {"an item the cache does not hold takes part",
     {},
     {},
     false,
     Line("unknown", "Subtotal 2", "Subtotal"),
     "S",
     {"unknown"}},
    // A description may hold what follows the position in a key, which then begins another line's
    // key; the TxnLineID after the position decides then, as it does between their entries.
    {"a TxnLineID orders its line against a longer key that begins with the line's",
     {"Desc"},
     {},
     false,
     Line("zzz", "Wicks", "abcdefghij") + Line("L-1", "Wicks", HoldingAKeysEnd("00000")) +
         Line("aaa", "Wicks", "abcdefghij") + Line("L-3", "Wicks", HoldingAKeysEnd("00002")),
     "SSSS",
     {"L-1", "zzz", "aaa", "L-3"}},
    // Keys that fill less than the first sixteen bytes their order starts from.
    {"a key shorter than a head is ordered with its TxnLineID",
     {"Desc"},
     {},
     true,
     Line("zzz", "Wicks", "") + Line("L-1", "Wicks", std::string(200, ' ') + "\t00000\tzz"),
     "SS",
     {"L-1", "zzz"}},
    {"a line without an item sorts after the item above it",
     {"Item Name"},
     {},
     true,
     Line("W", "Wicks", "d") + Line("note", "", "about the wicks") + Line("B", "Burner", "d"),
     "SSS",
     {"B", "W", "note"}},
};

class LinePlanning : public SortTest, public ::testing::WithParamInterface<PlanCase> {
protected:
    LinePlanning() {
        OpenForm(txn::TxnKind::Invoice);
        // A hand-made cache: one subtotal, sales tax and sales tax group item each; the
        // subtotal's name is also that of a service item, which does not save it.
        qb::RedimItemArrays(true, 10, 10);
        const std::pair<const char*, int> items[] = {{"Wicks", qb::ServiceItem},
                                                     {"Subtotal", qb::ServiceItem},
                                                     {"Subtotal", qb::SubtotalItem},
                                                     {"State Tax", qb::SalesTaxItem},
                                                     {"Tax Group", qb::SalesTaxGroupItem}};
        for (auto [name, type] : items) {
            qb::ItemXEntry& entry = qb::itemX().Entries[qb::itemX().ItemXCount++];
            entry.FullName = name;
            entry.Type = type;
        }
    }
};

std::string RolesOf(const sort::LinePlan& plan) {
    std::string roles;
    for (LineRole role : plan.Roles)
        roles += role == LineRole::Sorted ? 'S' : role == LineRole::Kept ? 'K' : 'D';
    return roles;
}

TEST_P(LinePlanning, GivesEachLineItsRoleAndOrdersTheSortedOnes) {
    const PlanCase& c = GetParam();
    SortSettings settings;
    settings.criteria = c.criteria;
    settings.case_sensitive = c.case_sensitive;
    settings.keep_blank_items = c.keep_blank_items;
    const qb::SdkCollection lines = LinesOf(txn::TxnKind::Invoice, c.lines);
    const sort::LinePlan plan = sort::PlanLines(settings, lines);
    EXPECT_EQ(RolesOf(plan), c.roles);
    std::vector<std::string> order;
    for (const sort::OrderedLine& entry : plan.OrderingList)
        order.emplace_back(plan.Fields[entry.Position].TxnLineID);
    EXPECT_EQ(order, c.order);
    // Only the sorted lines are handed on, each its own plain line with its fields.
    for (size_t i = 0; i < plan.Roles.size(); ++i) {
        const bool sorted = plan.Roles[i] == LineRole::Sorted;
        const sdk::Object* line = nullptr;
        sort::IsItOrderGroup((*lines)[i].get(), line);
        EXPECT_EQ(plan.Lines[i], sorted ? line : nullptr) << i;
        EXPECT_EQ(plan.Fields[i].TxnLineID.empty(), !sorted) << i;
    }
    // The breadcrumb stays at the last line, or has moved on past it when it is not sorted.
    EXPECT_EQ(services::errorState().whereat,
              c.roles.back() == 'S' ? "DBG, Line " + std::to_string(c.roles.size() - 1)
                                    : std::string("DBG, NExt Line"));
}
INSTANTIATE_TEST_SUITE_P(Cases, LinePlanning, ::testing::ValuesIn(PlanCases));

class LinePlanningOfALongTransaction : public SortTest {};

// A long transaction whose first lines have short keys and the rest long ones, so the keys'
// buffer grows while earlier keys are already in it; many lines share an item, so runs of keys
// alike in their first bytes are long, and some lines have no item, which while blank items are
// kept inherit the item name of the line above. The order must be that of the sorted lines'
// entry texts, built in the transaction's order. Each line's custom field stays its own, though
// the reader keeps more of them than one of its blocks holds.
TEST_F(LinePlanningOfALongTransaction, OrdersItsLinesAsTheirEntriesOrder) {
    OpenForm(txn::TxnKind::Invoice);
    const char* const items[] = {"Wicks", "Lamps:Burner", "Lamps:Lamp Oil", "Hardware:Hex bolt"};
    std::string text;
    for (int i = 0; i < 300; ++i) {
        const int pick = (i * 7919) % 97;
        const std::string desc = i < 40
                                     ? "d" + std::to_string(pick % 5)
                                     : "Part number " + std::to_string(pick) + ", zinc plated" +
                                           std::string(static_cast<size_t>(pick % 30), ' ') + "x";
        text += Line(std::to_string(i), i % 11 == 5 ? "" : items[pick % 4], desc,
                     CustomField("Bin", "B-" + std::to_string(i)));
    }
    const qb::SdkCollection lines = LinesOf(txn::TxnKind::Invoice, text);
    for (const bool keep_blank_items : {false, true}) {
        SCOPED_TRACE(keep_blank_items ? "blank items kept" : "blank items left out");
        SortSettings settings;
        settings.criteria = {"Item Name", "Desc"};
        settings.keep_blank_items = keep_blank_items;
        const sort::LinePlan plan = sort::PlanLines(settings, lines);
        sort::EntryBuilder builder(settings);
        std::vector<std::string> entries(300);
        std::vector<int> expected;
        for (int i = 0; i < 300; ++i) {
            if (plan.Roles[i] != LineRole::Sorted) continue;
            entries[i] = builder.SortEntry(plan.Fields[i], i);
            expected.push_back(i);
            const std::vector<sort::CustomFieldValue> bin{{"Bin", "B-" + std::to_string(i)}};
            EXPECT_EQ(std::vector(plan.Fields[i].CustomFields.begin(),
                                  plan.Fields[i].CustomFields.end()),
                      bin);
        }
        ASSERT_EQ(expected.size(), keep_blank_items ? 300u : 273u);
        std::sort(expected.begin(), expected.end(),
                  [&](int a, int b) { return sort::SortTextLess(entries[a], entries[b]); });
        std::vector<int> order;
        for (const sort::OrderedLine& entry : plan.OrderingList) order.push_back(entry.Position);
        EXPECT_EQ(order, expected);
        EXPECT_EQ(services::errorState().whereat, "DBG, Line 299");  // the last line, sorted
    }
}

// ---- a line's fields -------------------------------------------------------------------------

class LineFieldReading : public SortTest {};

TEST_F(LineFieldReading, GivesThePackagesCanonicalTextOfEveryField) {
    OpenForm(txn::TxnKind::Invoice);
    const qb::SdkCollection lines = LinesOf(
        txn::TxnKind::Invoice,
        "<InvoiceLineRet><TxnLineID>L-1</TxnLineID><ItemRef><ListID>X</ListID><FullName>"
        "Lanterns:Ship's Lantern</FullName></ItemRef><Desc>Masthead</Desc><Quantity>10.0"
        "</Quantity><Rate>12.50</Rate><ClassRef><FullName>Retail</FullName></ClassRef><Amount>"
        "125</Amount><ServiceDate>2026-03-02</ServiceDate><SalesTaxCodeRef><FullName>Tax"
        "</FullName></SalesTaxCodeRef><Other1>rush</Other1><Other2>top\tshelf</Other2>" +
            CustomField("Bin", "C-02") + CustomField("Color", "Black\tRed") + "</InvoiceLineRet>" +
            Line("L-2", "Trade Discount", "", "<RatePercent>-10.0</RatePercent>"));
    const sdk::Object* line = lines->at(0)->Find("InvoiceLineRet");
    sort::LineReader reader;
    sort::LineFields f;
    reader.Read(*line, f);
    EXPECT_EQ(f.ItemFullName, "Lanterns:Ship's Lantern");
    EXPECT_EQ(f.Desc, "Masthead");
    EXPECT_EQ(f.Quantity, "10");
    EXPECT_EQ(f.Rate, "12.5");
    EXPECT_EQ(f.Amount, "125.00");
    EXPECT_EQ(f.ClassFullName, "Retail");
    EXPECT_EQ(f.ServiceDate, "2026-03-02");
    EXPECT_EQ(f.SalesTaxCodeFullName, "Tax");
    EXPECT_EQ(f.Other1, "rush");
    EXPECT_EQ(f.Other2, "top\tshelf");
    EXPECT_EQ(f.TxnLineID, "L-1");
    const std::vector<sort::CustomFieldValue> expected{{"Bin", "C-02"}, {"Color", "Black\tRed"}};
    EXPECT_EQ(std::vector(f.CustomFields.begin(), f.CustomFields.end()), expected);

    // A rate percentage is no rate; members the line does not carry are empty.
    sort::LineFields discount;
    reader.Read(*lines->at(1)->Find("InvoiceLineRet"), discount);
    EXPECT_EQ(discount.Rate, "");
    EXPECT_EQ(discount.Quantity, "");
    EXPECT_EQ(discount.ServiceDate, "");
    EXPECT_TRUE(discount.CustomFields.empty());
}

TEST_F(LineFieldReading, AMemberTheKindDoesNotHaveIsNotAskedForAndGivesNoMessage) {
    OpenForm(txn::TxnKind::Estimate);
    const qb::SdkCollection lines =
        LinesOf(txn::TxnKind::Estimate, Line("E-1", "Wicks", "pack", "", "EstimateLineRet") +
                                            Line("E-2", "Burner", "brass", "", "EstimateLineRet"));
    sort::LineReader reader;
    for (const auto& [element, item] :
         {std::pair{lines->at(0), "Wicks"}, {lines->at(1), "Burner"}}) {
        sort::LineFields f;
        reader.Read(*element->Find("EstimateLineRet"), f);
        EXPECT_EQ(f.ItemFullName, item);
        EXPECT_EQ(f.ServiceDate, "");
    }
    EXPECT_EQ(services::errorState().ErrNum, 0) << "no member was asked for that the kind lacks";
    EXPECT_TRUE(boxes.Shown().empty());
}

// With no kind open every member is asked for once: the ones the lines' kind lacks fail on the
// first line and are left out of the later lines, whose members are still all read.
TEST_F(LineFieldReading, AMemberALineLacksIsSkippedOnceAndNotAskedForOnLaterLines) {
    const qb::SdkCollection lines =
        LinesOf(txn::TxnKind::Estimate, Line("E-1", "Wicks", "pack", "", "EstimateLineRet") +
                                            Line("E-2", "Burner", "brass", "", "EstimateLineRet"));
    sort::LineReader reader;
    sort::LineFields first;
    reader.Read(*lines->at(0)->Find("EstimateLineRet"), first);
    EXPECT_EQ(services::errorState().ErrNum, platform::errnum::MemberNotFound);
    EXPECT_EQ(first.ItemFullName, "Wicks");
    EXPECT_EQ(first.Desc, "pack");
    EXPECT_EQ(first.TxnLineID, "E-1");

    services::errorState().ErrNum = 0;
    sort::LineFields second;
    reader.Read(*lines->at(1)->Find("EstimateLineRet"), second);
    EXPECT_EQ(services::errorState().ErrNum, 0) << "a member skipped before was asked for again";
    EXPECT_EQ(second.ItemFullName, "Burner");
    EXPECT_EQ(second.Desc, "brass");
    EXPECT_EQ(second.TxnLineID, "E-2");
    EXPECT_TRUE(boxes.Shown().empty());
}

// ---- the blank-line count ------------------------------------------------------------------

TEST(BlankLineCount, IsTheNearestWholeNumberHeldToZeroToNine) {
    const std::pair<const char*, int> cases[] = {{"", 0},    {"3", 3},  {"2.5", 2}, {"3.5", 4},
                                                 {"12", 9},  {"-4", 0}, {"abc", 0}, {"1e300", 9},
                                                 {" 7 ", 7}, {"9.4", 9}};
    for (auto [text, count] : cases) EXPECT_EQ(sort::BlankLineCount(text), count) << text;
}

}  // namespace
