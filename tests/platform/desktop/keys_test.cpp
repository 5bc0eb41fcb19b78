#include "platform/desktop/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime_error.h"

using desktop::KeyEvent;
using desktop::LiteralKeys;
using desktop::ParseKeys;
namespace modifier = desktop::modifier;

namespace {

constexpr unsigned kShift = modifier::Shift;
constexpr unsigned kCtrl = modifier::Ctrl;
constexpr unsigned kAlt = modifier::Alt;

struct ValidCase {
    std::string keys;
    std::vector<KeyEvent> events;
};

const ValidCase kValidCases[] = {
    {"", {}},
    {"abc", {{"a"}, {"b"}, {"c"}}},
    {"%j", {{"j", kAlt}}},
    {"%a", {{"a", kAlt}}},
    {"^c", {{"c", kCtrl}}},
    {"+ec", {{"e", kShift}, {"c"}}},
    {"+(ec)", {{"e", kShift}, {"c", kShift}}},
    {"%(ab)c", {{"a", kAlt}, {"b", kAlt}, {"c"}}},
    {"^(a+b)", {{"a", kCtrl}, {"b", kCtrl | kShift}}},
    {"^+{F2}", {{"F2", kCtrl | kShift}}},
    {"(^{HOME})", {{"HOME", kCtrl}}},
    {"(^(+{END}))", {{"END", kCtrl | kShift}}},
    {"{HOME}+({END})", {{"HOME"}, {"END", kShift}}},
    {"+{TAB}", {{"TAB", kShift}}},
    {"{TAB 3}", {{"TAB"}, {"TAB"}, {"TAB"}}},
    {"+{TAB 2}x", {{"TAB", kShift}, {"TAB", kShift}, {"x"}}},
    {"{TAB 0}", {}},
    {"{h 2}", {{"h"}, {"h"}}},
    {"{tab}{Down}", {{"TAB"}, {"DOWN"}}},
    {"{BS}{BKSP}{DEL}{INS}", {{"BACKSPACE"}, {"BACKSPACE"}, {"DELETE"}, {"INSERT"}}},
    {"{F16}{PGDN}{ESC}", {{"F16"}, {"PGDN"}, {"ESC"}}},
    {"~{ENTER}{~}", {{"ENTER"}, {"ENTER"}, {"~"}}},
    {"{+}{^}{%}{(}{)}", {{"+"}, {"^"}, {"%"}, {"("}, {")"}}},
    {"{{}{}}{} 2}", {{"{"}, {"}"}, {"}"}, {"}"}}},
    {"{[}{]}[x]", {{"["}, {"]"}, {"["}, {"x"}, {"]"}}},
    {"()a", {{"a"}}},
    {"é{é}%ü", {{"é"}, {"é"}, {"ü", kAlt}}},
};

class ParseKeysValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ParseKeysValid, GivesTheKeyPressesInOrder) {
    EXPECT_EQ(ParseKeys(GetParam().keys), GetParam().events) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(Notation, ParseKeysValid, ::testing::ValuesIn(kValidCases));

const std::string kMalformed[] = {
    "{",       "{TAB",     "{TAB 3",   "}",           "a}",  "{}",  "{ }",  "{FOO}", "{ab}",
    "{TAB x}", "{TAB -1}", "{TAB 3 }", "{TAB 32768}", "(",   "(a",  "((a)", ")",     "a)",
    "+",       "a^",       "%(",       "(+)",         "++a", "^^c", "%+%a", "{F17}",
};

class ParseKeysMalformed : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseKeysMalformed, IsRefusedWithInvalidProcedureCall) {
    try {
        ParseKeys(GetParam());
        ADD_FAILURE() << "accepted: " << GetParam();
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.number, platform::errnum::InvalidProcedureCall) << GetParam();
        EXPECT_STREQ(error.what(), "Invalid procedure call or argument");
    }
}

INSTANTIATE_TEST_SUITE_P(Notation, ParseKeysMalformed, ::testing::ValuesIn(kMalformed));

TEST(ParseKeys, AcceptsTheLargestRepeatCount) {
    EXPECT_EQ(ParseKeys("{TAB 32767}").size(), static_cast<size_t>(desktop::MaxRepeatCount));
}

TEST(LiteralKeys, QuotesEveryCharacterWithAMeaningAndNothingElse) {
    EXPECT_EQ(LiteralKeys("+^%~(){}[]"), "{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}");
    EXPECT_EQ(LiteralKeys("a(b) 50%"), "a{(}b{)} 50{%}");
    EXPECT_EQ(LiteralKeys("Acme Supply"), "Acme Supply");
}

// Counts characters the way a reader of UTF-8 does: every byte that does not continue one.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

TEST(LiteralKeys, TypesTheTextBackExactlyOneKeyPerCharacter) {
    const std::string texts[] = {
        "",        "Acme (West) 50% + ^tax~ {x} [y]", "}{)(][", "Café Ünïcode ~ 東京", "tab\there",
        "{TAB 3}",
    };
    for (const std::string& text : texts) {
        const std::vector<KeyEvent> events = ParseKeys(LiteralKeys(text));
        std::string typed;
        for (const KeyEvent& event : events) {
            EXPECT_EQ(event.modifiers, 0u) << text;
            typed += event.key;
        }
        EXPECT_EQ(typed, text);
        EXPECT_EQ(events.size(), CharacterCount(text)) << text;
    }
}

TEST(KeyEvent, DescribesModifiersInAFixedOrder) {
    EXPECT_EQ(desktop::Describe({"END", kShift | kCtrl}), "Ctrl+Shift+END");
    EXPECT_EQ(desktop::Describe({"j", kAlt}), "Alt+j");
    EXPECT_EQ(desktop::Describe({"TAB"}), "TAB");
}

}  // namespace
