#include "screen/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "screen_fixture.h"
#include "services/errors.h"

using desktop::Hwnd;
using desktop::SentKeys;
using screen::MyAppActivate;
using screen::MySendCtlKey;
using screen::MySendKey;

namespace {

struct Sent {
    std::string keys;
    bool wait;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << '"' << sent.keys << "\" wait=" << sent.wait;
}

class KeyboardTest : public screentest::ScreenTest {
protected:
    KeyboardTest() {
        StartPackage();
        PackageInFront();
    }

    std::vector<Sent> SentKeys() const {
        std::vector<Sent> sent;
        for (const desktop::SentKeys& s : desk.SendLog()) sent.push_back({s.keys, s.wait});
        return sent;
    }

    void SetMain(const std::string& control, const std::string& text) {
        platform::frmMain().Get(control).text = text;
    }

    Hwnd Lookalike() { return package->AddLookalikeWindow(" - Notes.txt"); }
};

// --- MySendKey ---

struct SendCase {
    const char* name;
    bool window_messages;
    std::string keys;
    bool skip;
    std::vector<Sent> sent;  // the caller always asks for no wait
    std::int64_t slept_ms;   // "lblMyKeysTime" is 50
};

const SendCase kSendCases[] = {
    // Window-message mode types navigation and Alt strings whole, and always waits for them.
    {"MsgTab", true, "{TAB}", false, {{"{TAB}", true}}, 0},
    {"MsgShiftTab", true, "+{TAB}", false, {{"+{TAB}", true}}, 0},
    {"MsgTabCount", true, "{TAB 3}", false, {{"{TAB 3}", true}}, 0},
    {"MsgUp", true, "{UP}", false, {{"{UP}", true}}, 0},
    {"MsgDown", true, "{DOWN}", false, {{"{DOWN}", true}}, 0},
    {"MsgAltJ", true, "%j", false, {{"%j", true}}, 0},
    {"MsgAltA", true, "%a", false, {{"%a", true}}, 0},
    {"MsgTabWithSkip", true, "{TAB}", true, {{"{TAB}", true}}, 0},
    {"MsgAltJWithSkip", true, "%j", true, {{"%j", true}}, 0},
    // ... and drops selection, copy and other named keys.
    {"MsgCtrlHome", true, "(^{HOME})", false, {}, 0},
    {"MsgCtrlShiftEnd", true, "(^(+{END}))", false, {}, 0},
    {"MsgHomeShiftEnd", true, "{HOME}+({END})", false, {}, 0},
    {"MsgCopy", true, "^c", false, {}, 0},
    {"MsgEnter", true, "{ENTER}", false, {}, 0},
    {"MsgShiftLetter", true, "+a", false, {}, 0},
    // Plain text falls through to typing, unless skipped.
    {"MsgPlainText", true, "abc", false, {{"a", true}, {"b", true}, {"c", true}}, 150},
    {"MsgPlainTextSkipped", true, "abc", true, {}, 0},
    // Keystroke mode hands key strings over whole with the caller's wait.
    {"KeysCtrlHome", false, "(^{HOME})", false, {{"(^{HOME})", false}}, 0},
    {"KeysCopy", false, "^c", false, {{"^c", false}}, 0},
    {"KeysAltJ", false, "%j", false, {{"%j", false}}, 0},
    {"KeysEnter", false, "{ENTER}", false, {{"{ENTER}", false}}, 0},
    // Plain text goes one character at a time, quoted where the notation needs it.
    {"KeysBrackets",
     false,
     "a(b)",
     false,
     {{"a", true}, {"{(}", true}, {"b", true}, {"{)}", true}},
     200},
    {"KeysPercent", false, "50%", false, {{"5", true}, {"0", true}, {"{%}", true}}, 150},
    {"KeysPlusCaretTilde",
     false,
     "a+b^~",
     false,
     {{"a", true}, {"{+}", true}, {"b", true}, {"{^}", true}, {"{~}", true}},
     250},
    {"KeysSkipMeansNothing", false, "ab", true, {{"a", true}, {"b", true}}, 100},
    {"KeysWideCharacter", false, "n\xC3\xA9", false, {{"n", true}, {"\xC3\xA9", true}}, 100},
};

void PrintTo(const SendCase& c, std::ostream* out) {
    *out << c.name;
}

class SendKeyTable : public KeyboardTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendKeyTable, SendsWhatTheModeAllows) {
    const SendCase& c = GetParam();
    UseWindowMessages(c.window_messages);
    EXPECT_TRUE(MySendKey(c.keys, false, c.skip));
    EXPECT_EQ(SentKeys(), c.sent);
    EXPECT_EQ(clock.TotalSleptMs(), c.slept_ms);
    for (const desktop::SentKeys& s : desk.SendLog())
        EXPECT_EQ(s.foreground, package->MainWindow());
}

INSTANTIATE_TEST_SUITE_P(Keys, SendKeyTable, ::testing::ValuesIn(kSendCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(KeyboardTest, PlainTextGoesWholeAndQuotedWhenTypingByCharacterIsOff) {
    platform::frmMain().Get("chkUseMyKeys").value = 0;
    EXPECT_TRUE(MySendKey("a(b)+c", false, false));
    EXPECT_EQ(SentKeys(), (std::vector<Sent>{{"a{(}b{)}{+}c", false}}));
    EXPECT_EQ(clock.TotalSleptMs(), 0);
}

TEST_F(KeyboardTest, ThePauseAfterEachCharacterComesFromTheSetting) {
    const std::pair<const char*, std::int64_t> settings[] = {{"0", 0},  {"", 0},      {"slow", 0},
                                                             {"-5", 0}, {"12.6", 26}, {"20", 40}};
    for (const auto& [setting, slept] : settings) {
        SetMain("lblMyKeysTime", setting);
        const std::int64_t before = clock.TotalSleptMs();
        MySendKey("ab", true, false);
        EXPECT_EQ(clock.TotalSleptMs() - before, slept) << '"' << setting << '"';
    }
}

TEST_F(KeyboardTest, AnEmptyStringTypesNothingInEitherMode) {
    for (bool messages : {false, true}) {
        UseWindowMessages(messages);
        EXPECT_TRUE(MySendKey("", true, false));
    }
    EXPECT_TRUE(desk.SendLog().empty());
}

TEST_F(KeyboardTest, AMalformedStringIsReportedAndNothingIsTyped) {
    boxes.Expect(platform::box::AnswerOk, "My Send Key Err=5 ");
    EXPECT_FALSE(MySendKey("{TAB", true, false));
    EXPECT_TRUE(desk.KeyLog().empty());
    ExpectOneBox(platform::box::Information, services::errorState().ErrDesc);
    EXPECT_EQ(services::errorState().ErrNum, 5);
    EXPECT_EQ(services::errorState().MsgAnswer, platform::box::AnswerOk);
    EXPECT_TRUE(Traced("My Send Key Err=5 "));
}

TEST_F(KeyboardTest, KeysAreRefusedWhileAnotherProgramIsInFront) {
    const Hwnd lookalike = Lookalike();
    desk.Activate(lookalike);
    for (bool messages : {false, true}) {
        UseWindowMessages(messages);
        boxes.Expect(platform::box::AnswerOk, "My Send Key Err=32002 ");
        EXPECT_FALSE(MySendKey("{TAB}", true, false));
    }
    EXPECT_TRUE(desk.SendLog().empty());
    EXPECT_TRUE(desk.KeysReceivedBy(lookalike).empty());
    EXPECT_EQ(services::errorState().ErrNum, screen::PackageNotForeground);
}

TEST_F(KeyboardTest, KeysAreRefusedWhileThePackagesMainWindowIsUnknown) {
    screen::screenRead().Qbhnd = 0;
    boxes.Expect(platform::box::AnswerOk, "not the active window");
    EXPECT_FALSE(MySendKey("%j", true, false));
    EXPECT_TRUE(desk.SendLog().empty());
}

TEST_F(KeyboardTest, ADialogOfThePackageCountsAsThePackage) {
    const Hwnd dialog = package->ShowModalDialog("Warning");
    ASSERT_EQ(desk.CurrentForeground(), dialog);
    EXPECT_TRUE(MySendKey("{TAB}", true, false));
    EXPECT_EQ(desk.KeysReceivedBy(dialog).size(), 1u);
}

TEST_F(KeyboardTest, AWindowOfAnotherProcessOwnedByThePackageDoesNotCountAsThePackage) {
    std::uint32_t package_process = 0;
    desk.GetWindowThreadProcessId(package->MainWindow(), &package_process);
    const Hwnd helper = desk.AddWindow({.class_name = "#32770",
                                        .text = "Helper",
                                        .owner = package->MainWindow(),
                                        .process_id = package_process + 1});
    desk.Activate(helper);
    boxes.Expect(platform::box::AnswerOk, "My Send Key Err=32002 ");
    EXPECT_FALSE(MySendKey("{TAB}", true, false));
    EXPECT_TRUE(desk.KeysReceivedBy(helper).empty());
}

// --- MyAppActivate ---

TEST_F(KeyboardTest, ActivationTriesAsOftenAsAskedAndFailsWithoutAMessage) {
    package->Quit();
    EXPECT_FALSE(MyAppActivate(screentest::kCompany, 200, 3));
    EXPECT_EQ(clock.TotalSleptMs(), 400);  // two waits between three attempts
    EXPECT_EQ(events.Passes(), 3);
    EXPECT_TRUE(boxes.Shown().empty());

    EXPECT_FALSE(MyAppActivate(screentest::kCompany, 200, 0));
    EXPECT_EQ(clock.TotalSleptMs(), 400) << "no try count below one means one attempt, no wait";
}

TEST_F(KeyboardTest, ActivationBringsThePackageInFrontByItsHandleNotALookalike) {
    const Hwnd lookalike = Lookalike();  // above the package, its title begins with the company
    desk.Activate(lookalike);
    EXPECT_TRUE(MyAppActivate("Acme", 100, 1));
    EXPECT_EQ(desk.CurrentForeground(), package->MainWindow());
    EXPECT_EQ(clock.TotalSleptMs(), screen::ActivationSettleMs);
}

TEST_F(KeyboardTest, ActivationFindsThePackageAgainAfterItRestarted) {
    package.reset();
    StartPackage();
    const Hwnd other = OtherProgram("Mail");
    desk.Activate(other);
    EXPECT_TRUE(MyAppActivate(screentest::kCompany, 100, 1));
    EXPECT_EQ(screen::screenRead().Qbhnd, package->MainWindow());
    EXPECT_EQ(desk.CurrentForeground(), package->MainWindow());

    EXPECT_FALSE(MyAppActivate("Other Company", 100, 1)) << "the main window has another title";
    EXPECT_FALSE(MyAppActivate("", 100, 1));
}

TEST_F(KeyboardTest, ActivationRetriesAfterLettingWindowEventsRun) {
    package.reset();
    events.OnPass(2, [&] { StartPackage(); });
    EXPECT_TRUE(MyAppActivate(screentest::kCompany, 100, 3));
    EXPECT_EQ(clock.TotalSleptMs(), 100 + screen::ActivationSettleMs);
    EXPECT_EQ(desk.CurrentForeground(), package->MainWindow());
}

// --- MySendCtlKey ---

TEST_F(KeyboardTest, ACtrlKeyActivatesThePackageFirstInKeystrokeMode) {
    const Hwnd other = OtherProgram("Mail");
    desk.Activate(other);
    services::errorState().MsgAnswer = platform::box::AnswerCancel;  // left by an earlier failure
    MySendCtlKey("^c", false);
    EXPECT_EQ(services::errorState().MsgAnswer, 0);
    EXPECT_EQ(SentKeys(), (std::vector<Sent>{{"^c", true}}));
    EXPECT_EQ(desk.SendLog().at(0).foreground, package->MainWindow());
    EXPECT_EQ(clock.TotalSleptMs(), screen::ActivationSettleMs);
}

TEST_F(KeyboardTest, ACtrlKeyWithoutThePackageIsReportedAndStopsTheCaller) {
    package->Quit();
    boxes.Expect(platform::box::AnswerOk);
    MySendCtlKey("^c", true);
    EXPECT_EQ(services::errorState().MsgAnswer, platform::box::AnswerCancel);
    ExpectOneBox(platform::box::Information, "Invalid procedure call or argument");
    EXPECT_EQ(BoxPrompts(),
              (std::vector<std::string>{
                  "Cannot find QuickBooks Window - There may be a QB error msg up"
                  "\r\n\r\nMy Send Ctl Key Err=5 Invalid procedure call or argument"}));
    EXPECT_TRUE(desk.SendLog().empty());
}

TEST_F(KeyboardTest, ACtrlKeyInWindowMessageModeIsNotTypedButNavigationIs) {
    UseWindowMessages(true);
    const Hwnd other = OtherProgram("Mail");
    MySendCtlKey("^c", true);
    EXPECT_EQ(services::errorState().MsgAnswer, 0);
    EXPECT_TRUE(desk.SendLog().empty());

    MySendCtlKey("%a", false);
    EXPECT_EQ(SentKeys(), (std::vector<Sent>{{"%a", true}}));

    desk.Activate(other);  // a key that cannot reach the package stops the caller
    boxes.Expect(platform::box::AnswerOk, "My Send Key Err=32002 ");
    MySendCtlKey("%a", false);
    EXPECT_EQ(services::errorState().MsgAnswer, platform::box::AnswerCancel);
    EXPECT_TRUE(desk.KeysReceivedBy(other).empty());
}

// --- clipboard ---

TEST_F(KeyboardTest, TheClipboardIsClearedOnlyInKeystrokeMode) {
    desk.CopyToClipboard("kept");
    UseWindowMessages(true);
    screen::ClipBoardClear();
    EXPECT_EQ(desk.ClipboardContents(), "kept");
    UseWindowMessages(false);
    screen::ClipBoardClear();
    EXPECT_EQ(desk.ClipboardContents(), std::nullopt);
}

TEST_F(KeyboardTest, KeystrokeModeReadsTheClipboardAndLetsALockReachTheCaller) {
    EXPECT_EQ(screen::ClipBoardGetText(false), "");
    desk.CopyToClipboard("  Baker Hotels  ");
    EXPECT_EQ(screen::ClipBoardGetText(false), "  Baker Hotels  ");
    EXPECT_EQ(screen::ClipBoardGetText(true), "Baker Hotels");

    desk.SetClipboardLocked(true);
    for (auto call : {+[] { screen::ClipBoardClear(); }, +[] { screen::ClipBoardGetText(true); }}) {
        try {
            call();
            ADD_FAILURE() << "the locked clipboard was read";
        } catch (const platform::RunTimeError& e) {
            EXPECT_EQ(e.number, desktop::errnum::CannotOpenClipboard);
        }
    }
}

TEST_F(KeyboardTest, WindowMessageModeReadsTheFormsEditWindow) {
    UseWindowMessages(true);
    desk.CopyToClipboard("clipboard text");
    EXPECT_EQ(screen::ClipBoardGetText(true), "");
    EXPECT_TRUE(Traced("Clip Board Get Text The Trans Edit H Wnd is zero"));

    const Hwnd form = package->OpenSalesForm({.customer_full_name = "  Baker Hotels  "});
    screen::screenRead().TrnsEditHwnd = package->EditWindow(form);
    EXPECT_EQ(screen::ClipBoardGetText(false), "  Baker Hotels  ");
    EXPECT_EQ(screen::ClipBoardGetText(true), "Baker Hotels");

    desk.DestroyWindow(form);  // closed between the search and the read
    EXPECT_EQ(screen::ClipBoardGetText(false), "");
}

}  // namespace
