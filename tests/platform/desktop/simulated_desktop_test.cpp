#include "platform/desktop/simulated_desktop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "test_environment.h"

using namespace desktop;

namespace {

constexpr std::uint32_t kAppProcess = 100;
constexpr std::uint32_t kOtherProcess = 200;

WindowSpec TopLevel(std::string text, std::string class_name = "Frame") {
    WindowSpec spec;
    spec.class_name = std::move(class_name);
    spec.text = std::move(text);
    spec.process_id = kAppProcess;
    return spec;
}

WindowSpec Child(Hwnd parent, std::string class_name, std::string text = "", int id = 0) {
    WindowSpec spec;
    spec.class_name = std::move(class_name);
    spec.text = std::move(text);
    spec.parent = parent;
    spec.control_id = id;
    spec.process_id = kAppProcess;
    return spec;
}

// The program sees the desktop only through the interface; the tests call it the same way.
class SimulatedDesktopTest : public testsupport::ProgramTest {
protected:
    std::vector<Hwnd> ChildrenByGetWindow(Hwnd parent) {
        std::vector<Hwnd> found;
        for (Hwnd h = desk.GetWindow(parent, gw::Child); h != 0;
             h = desk.GetWindow(h, gw::HwndNext)) {
            found.push_back(h);
        }
        return found;
    }
    std::vector<Hwnd> TopLevelWindows() { return ChildrenByGetWindow(desk.GetDesktopWindow()); }

    std::string MessageText(Hwnd hwnd, std::uintptr_t buffer_size) {
        std::string buffer(buffer_size, '#');
        const auto copied = desk.SendMessageA(hwnd, wm::GetText, buffer_size, buffer);
        return buffer.substr(0, static_cast<size_t>(copied));
    }

    SimulatedDesktop sim;
    Desktop& desk = sim;
};

TEST_F(SimulatedDesktopTest, EnumeratesInZOrderWithTopMostWindowsFirst) {
    const Hwnd older = sim.AddWindow(TopLevel("Older"));
    const Hwnd newer = sim.AddWindow(TopLevel("Newer"));
    WindowSpec strip = TopLevel("Strip");
    strip.top_most = true;
    const Hwnd top_most = sim.AddWindow(strip);
    const Hwnd newest = sim.AddWindow(TopLevel("Newest"));
    EXPECT_EQ(TopLevelWindows(), (std::vector<Hwnd>{top_most, newest, newer, older}));

    // Children keep their creation order, which is a form's tab order.
    const Hwnd first = sim.AddWindow(Child(older, "Field"));
    const Hwnd second = sim.AddWindow(Child(older, "Field"));
    const Hwnd third = sim.AddWindow(Child(older, "Field"));
    EXPECT_EQ(ChildrenByGetWindow(older), (std::vector<Hwnd>{first, second, third}));
    EXPECT_EQ(desk.GetWindow(third, gw::HwndPrev), second);
    EXPECT_EQ(desk.GetWindow(first, gw::HwndPrev), 0);
    EXPECT_EQ(desk.GetWindow(second, gw::HwndFirst), first);
    EXPECT_EQ(desk.GetWindow(second, gw::HwndLast), third);
    EXPECT_EQ(desk.GetWindow(first, gw::Child), 0);
    EXPECT_EQ(desk.GetWindow(desk.GetDesktopWindow(), gw::HwndNext), 0);

    // Activation lifts a window to the top of its band, never above the top-most ones.
    ASSERT_TRUE(desk.SetForegroundWindow(second));
    EXPECT_EQ(desk.GetForegroundWindow(), older);
    EXPECT_EQ(TopLevelWindows(), (std::vector<Hwnd>{top_most, older, newest, newer}));
}

TEST_F(SimulatedDesktopTest, ParentsAndOwners) {
    const Hwnd main = sim.AddWindow(TopLevel("Main"));
    const Hwnd child = sim.AddWindow(Child(main, "Panel"));
    WindowSpec dialog_spec = TopLevel("Warning", "#32770");
    dialog_spec.owner = main;
    const Hwnd dialog = sim.AddWindow(dialog_spec);

    EXPECT_EQ(desk.GetParent(child), main);
    EXPECT_EQ(desk.GetParent(main), 0);
    EXPECT_EQ(desk.GetParent(dialog), main);  // a dialog's parent is its owner
    EXPECT_EQ(desk.GetWindow(dialog, gw::Owner), main);
    EXPECT_EQ(desk.GetWindow(child, gw::Owner), 0);
    EXPECT_EQ(desk.GetParent(desk.GetDesktopWindow()), 0);
    EXPECT_EQ(sim.Root(child), main);
}

TEST_F(SimulatedDesktopTest, FindsChildrenByClassAndTitleOneAfterAnother) {
    const Hwnd form = sim.AddWindow(TopLevel("Form"));
    const Hwnd label = sim.AddWindow(Child(form, "Static", "Customer"));
    const Hwnd first_edit = sim.AddWindow(Child(form, "Edit", "x"));
    const Hwnd second_edit = sim.AddWindow(Child(form, "Edit", "y"));

    EXPECT_EQ(desk.FindWindowExA(form, 0), label);
    EXPECT_EQ(desk.FindWindowExA(form, 0, "Edit"), first_edit);
    EXPECT_EQ(desk.FindWindowExA(form, first_edit, "Edit"), second_edit);
    EXPECT_EQ(desk.FindWindowExA(form, second_edit, "Edit"), 0);
    EXPECT_EQ(desk.FindWindowExA(form, 0, "edit", "Y"), second_edit);  // as the platform: any case
    EXPECT_EQ(desk.FindWindowExA(form, 0, std::nullopt, "Customer"), label);
    EXPECT_EQ(desk.FindWindowExA(form, 0, "Edit", "z"), 0);
    EXPECT_EQ(desk.FindWindowExA(form, form, "Edit"), 0);  // not a child of form
    EXPECT_EQ(desk.FindWindowExA(0, 0, "Frame", "Form"), form);
}

TEST_F(SimulatedDesktopTest, WindowTextsAndTheGetTextMessages) {
    const std::string long_title(300, 'T');
    const Hwnd main = sim.AddWindow(TopLevel(long_title, "PackageMainFrame"));
    const Hwnd edit = sim.AddWindow(Child(main, "Edit", "caption"));
    sim.SetShownText(edit, "Acme Supply");

    EXPECT_EQ(desk.GetWindowTextA(main, 255), std::string(254, 'T'));
    EXPECT_EQ(desk.GetClassNameA(main, 255), "PackageMainFrame");
    EXPECT_EQ(desk.GetClassNameA(main, 8), "Package");

    // A control of another process answers GetWindowTextA with its caption; the messages reach
    // what it shows.
    EXPECT_EQ(desk.GetWindowTextA(edit, 255), "caption");
    EXPECT_EQ(desk.SendMessageA(edit, wm::GetTextLength, 0, 0), 11);
    EXPECT_EQ(MessageText(edit, 12), "Acme Supply");
    EXPECT_EQ(MessageText(edit, 5), "Acme");
    EXPECT_EQ(MessageText(edit, 0), "");
    // Without shown text the messages read the caption.
    EXPECT_EQ(desk.SendMessageA(main, wm::GetTextLength, 0, 0), 300);

    sim.DestroyWindow(main);
    EXPECT_EQ(desk.SendMessageA(edit, wm::GetTextLength, 0, 0), 0);
    EXPECT_EQ(MessageText(edit, 12), "");
    EXPECT_EQ(desk.GetWindowTextA(edit, 255), "");
}

TEST_F(SimulatedDesktopTest, ControlIdsAreReadAsTheLowWord) {
    const Hwnd form = sim.AddWindow(TopLevel("Form"));
    const Hwnd high = sim.AddWindow(Child(form, "Field", "", 0x18001));
    const Hwnd plain = sim.AddWindow(Child(form, "Field", "", 2));

    EXPECT_EQ(desk.GetWindowWord(high, gww::Id), 0x8001);
    EXPECT_EQ(static_cast<std::int16_t>(desk.GetWindowWord(high, gww::Id)), -32767);
    EXPECT_EQ(desk.GetWindowLongA(high, gwl::Id), 0x18001);
    EXPECT_EQ(desk.GetWindowWord(plain, gww::Id), 2);
}

TEST_F(SimulatedDesktopTest, TheMdiClientAnswersItsActiveChild) {
    const Hwnd main = sim.AddWindow(TopLevel("Main"));
    const Hwnd client = sim.AddWindow(Child(main, "MDIClient"));
    EXPECT_EQ(desk.SendMessageA(client, wm::MdiGetActive, 0, 0), 0);
    const Hwnd first = sim.AddWindow(Child(client, "Form"));
    const Hwnd second = sim.AddWindow(Child(client, "Form"));
    EXPECT_EQ(desk.SendMessageA(client, wm::MdiGetActive, 0, 0), first);
    sim.BringChildToTop(second);
    EXPECT_EQ(desk.SendMessageA(client, wm::MdiGetActive, 0, 0), second);
    EXPECT_EQ(desk.SendMessageA(main, wm::MdiGetActive, 0, 0), 0);
}

TEST_F(SimulatedDesktopTest, ProcessIdsTellProgramsApart) {
    const Hwnd mine = sim.AddWindow(TopLevel("Mine"));
    WindowSpec other = TopLevel("Other");
    other.process_id = kOtherProcess;
    const Hwnd theirs = sim.AddWindow(other);
    std::uint32_t process = 0;
    desk.GetWindowThreadProcessId(mine, &process);
    EXPECT_EQ(process, kAppProcess);
    desk.GetWindowThreadProcessId(theirs, &process);
    EXPECT_EQ(process, kOtherProcess);
    EXPECT_EQ(desk.GetWindowThreadProcessId(0, &process), 0u);
    EXPECT_EQ(process, 0u);
}

struct ActivationCase {
    std::string title;
    std::string activated;  // empty: run-time error 5
};

class AppActivateTest : public SimulatedDesktopTest,
                        public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(AppActivateTest, TakesTheExactTitleElseTheFirstThatBeginsWithIt) {
    // Bottom to top: the exact title is below the windows that only begin with it.
    sim.AddWindow(TopLevel("Acme Supply"));
    sim.AddWindow(TopLevel("Acme Supply - QuickBooks Premier Edition 2009"));
    sim.AddWindow(TopLevel("Acme Supply Notes - Editor"));
    const Hwnd holder = sim.AddWindow(TopLevel("Holder"));
    sim.AddWindow(Child(holder, "Static", "Zeta child"));
    const Hwnd before = desk.GetForegroundWindow();

    if (GetParam().activated.empty()) {
        try {
            desk.AppActivate(GetParam().title);
            ADD_FAILURE() << "activated " << GetParam().title;
        } catch (const platform::RunTimeError& error) {
            EXPECT_EQ(error.number, platform::errnum::InvalidProcedureCall);
        }
        EXPECT_EQ(desk.GetForegroundWindow(), before);
        return;
    }
    desk.AppActivate(GetParam().title);
    const Hwnd foreground = desk.GetForegroundWindow();
    EXPECT_EQ(desk.GetWindowTextA(foreground, 255), GetParam().activated);
    EXPECT_EQ(TopLevelWindows().front(), foreground);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, AppActivateTest,
    ::testing::Values(
        ActivationCase{"Acme Supply", "Acme Supply"}, ActivationCase{"ACME SUPPLY", "Acme Supply"},
        ActivationCase{"Acme Supply -", "Acme Supply - QuickBooks Premier Edition 2009"},
        ActivationCase{"Acme Supply N", "Acme Supply Notes - Editor"},
        ActivationCase{"Acme", "Acme Supply Notes - Editor"}, ActivationCase{"Holder", "Holder"},
        ActivationCase{"Zeta", ""},  // child windows are not candidates
        ActivationCase{"Supply", ""}, ActivationCase{"", ""}));

TEST_F(SimulatedDesktopTest, ActivatingAWindowBehindAModalDialogActivatesTheDialog) {
    const Hwnd main = sim.AddWindow(TopLevel("Acme Supply - QuickBooks Premier Edition 2009"));
    WindowSpec dialog_spec = TopLevel("Warning", "#32770");
    dialog_spec.owner = main;
    const Hwnd dialog = sim.AddWindow(dialog_spec);
    sim.AddWindow(TopLevel("Other"));
    sim.EnableWindow(main, false);

    ASSERT_TRUE(desk.SetForegroundWindow(main));
    EXPECT_EQ(desk.GetForegroundWindow(), dialog);
    desk.SetForegroundWindow(sim.AddWindow(TopLevel("Elsewhere")));
    desk.AppActivate("Acme Supply");
    EXPECT_EQ(desk.GetForegroundWindow(), dialog);

    sim.EnableWindow(main, true);
    sim.DestroyWindow(dialog);
    desk.AppActivate("Acme Supply");
    EXPECT_EQ(desk.GetForegroundWindow(), main);
}

TEST_F(SimulatedDesktopTest, SetWindowPosMovesBetweenBandsAndActivatesUnlessTold) {
    const Hwnd strip = sim.AddWindow(TopLevel("Strip"));
    const Hwnd package = sim.AddWindow(TopLevel("Package"));
    ASSERT_TRUE(desk.SetForegroundWindow(package));

    ASSERT_TRUE(desk.SetWindowPos(strip, insert_after::TopMost, swp::NoMove | swp::NoSize));
    EXPECT_EQ(desk.GetWindowLongA(strip, gwl::ExStyle) & ws_ex::TopMost, ws_ex::TopMost);
    EXPECT_EQ(desk.GetForegroundWindow(), strip);
    desk.SetForegroundWindow(package);
    EXPECT_EQ(TopLevelWindows(), (std::vector<Hwnd>{strip, package}));

    ASSERT_TRUE(desk.SetWindowPos(strip, insert_after::NoTopMost,
                                  swp::NoMove | swp::NoSize | swp::NoActivate));
    EXPECT_EQ(desk.GetWindowLongA(strip, gwl::ExStyle) & ws_ex::TopMost, 0);
    EXPECT_EQ(desk.GetForegroundWindow(), package);
    EXPECT_EQ(TopLevelWindows(), (std::vector<Hwnd>{strip, package}));
    ASSERT_TRUE(desk.SetWindowPos(strip, insert_after::Bottom, swp::NoActivate));
    EXPECT_EQ(TopLevelWindows(), (std::vector<Hwnd>{package, strip}));

    EXPECT_FALSE(desk.SetWindowPos(strip, package, 0));  // only the four places are kept
    EXPECT_FALSE(desk.SetWindowPos(0x7777, insert_after::TopMost, 0));
}

TEST_F(SimulatedDesktopTest, KeysGoToTheForegroundWindowInOrder) {
    const Hwnd package = sim.AddWindow(TopLevel("Package"));
    const Hwnd other = sim.AddWindow(TopLevel("Other"));
    std::vector<KeyEvent> handled;
    sim.SetKeyHandler(package, [&](const KeyEvent& key) { handled.push_back(key); });

    desk.SendKeys("x", true);  // nothing is foreground yet
    desk.SetForegroundWindow(package);
    desk.SendKeys("%j{TAB}", true);
    desk.SetForegroundWindow(other);
    desk.SendKeys("^c", false);

    const std::vector<KeyEvent> to_package{{"j", modifier::Alt}, {"TAB"}};
    EXPECT_EQ(handled, to_package);
    EXPECT_EQ(sim.KeysReceivedBy(package), to_package);
    EXPECT_EQ(sim.KeysReceivedBy(other), (std::vector<KeyEvent>{{"c", modifier::Ctrl}}));
    EXPECT_EQ(sim.KeysReceivedBy(0), (std::vector<KeyEvent>{{"x"}}));
    ASSERT_EQ(sim.SendLog().size(), 3u);
    EXPECT_EQ(sim.SendLog()[1].keys, "%j{TAB}");
    EXPECT_TRUE(sim.SendLog()[1].wait);
    EXPECT_EQ(sim.SendLog()[1].foreground, package);
    EXPECT_FALSE(sim.SendLog()[2].wait);
}

TEST_F(SimulatedDesktopTest, AMalformedKeyStringSendsNothing) {
    const Hwnd package = sim.AddWindow(TopLevel("Package"));
    int handled = 0;
    sim.SetKeyHandler(package, [&](const KeyEvent&) { ++handled; });
    desk.SetForegroundWindow(package);
    try {
        desk.SendKeys("ab{TAB", true);
        ADD_FAILURE() << "malformed keys were accepted";
    } catch (const platform::RunTimeError& error) {
        EXPECT_EQ(error.number, platform::errnum::InvalidProcedureCall);
    }
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(sim.KeyLog().empty());
    EXPECT_TRUE(sim.SendLog().empty());
}

TEST_F(SimulatedDesktopTest, ADisabledWindowIgnoresKeysAndAClosedOneStopsTakingThem) {
    const Hwnd main = sim.AddWindow(TopLevel("Main"));
    WindowSpec popup_spec = TopLevel("Popup");
    popup_spec.owner = main;
    const Hwnd popup = sim.AddWindow(popup_spec);
    std::vector<std::string> main_keys;
    sim.SetKeyHandler(main, [&](const KeyEvent& key) { main_keys.push_back(key.key); });
    // The popup closes itself on its first key; the rest of the batch goes to its owner.
    sim.SetKeyHandler(popup, [&](const KeyEvent&) { sim.DestroyWindow(popup); });

    desk.SetForegroundWindow(main);
    sim.EnableWindow(main, false);
    desk.SendKeys("a", true);
    EXPECT_TRUE(main_keys.empty());
    EXPECT_EQ(sim.KeysReceivedBy(main).size(), 1u);  // it went there, and was dropped

    sim.EnableWindow(main, true);
    desk.SetForegroundWindow(popup);
    desk.SendKeys("xyz", true);
    EXPECT_FALSE(desk.IsWindow(popup));
    EXPECT_EQ(desk.GetForegroundWindow(), main);
    EXPECT_EQ(main_keys, (std::vector<std::string>{"y", "z"}));
}

TEST_F(SimulatedDesktopTest, DestroyingAWindowTakesItsChildrenAndOwnedWindows) {
    const Hwnd main = sim.AddWindow(TopLevel("Main"));
    const Hwnd panel = sim.AddWindow(Child(main, "Panel"));
    const Hwnd field = sim.AddWindow(Child(panel, "Field"));
    WindowSpec dialog_spec = TopLevel("Dialog");
    dialog_spec.owner = main;
    const Hwnd dialog = sim.AddWindow(dialog_spec);
    const Hwnd other = sim.AddWindow(TopLevel("Other"));
    desk.SetForegroundWindow(dialog);

    sim.DestroyWindow(main);
    for (Hwnd gone : {main, panel, field, dialog}) EXPECT_FALSE(desk.IsWindow(gone));
    EXPECT_TRUE(desk.IsWindow(other));
    EXPECT_EQ(desk.GetForegroundWindow(), 0);
    EXPECT_EQ(TopLevelWindows(), (std::vector<Hwnd>{other}));
}

TEST_F(SimulatedDesktopTest, TheClipboardAndItsLock) {
    const Hwnd program = sim.AddWindow(TopLevel("Program"));
    EXPECT_EQ(desk.ClipboardGetText(), "");
    desk.ClipboardSetText("Acme Supply");
    EXPECT_EQ(desk.ClipboardGetText(), "Acme Supply");
    desk.ClipboardClear();
    EXPECT_EQ(desk.ClipboardGetText(), "");
    EXPECT_FALSE(sim.ClipboardContents().has_value());
    ASSERT_TRUE(sim.CopyToClipboard("1001"));

    sim.SetClipboardLocked(true);
    const std::function<void()> calls[] = {
        [&] { desk.ClipboardClear(); },
        [&] { desk.ClipboardGetText(); },
        [&] { desk.ClipboardSetText("x"); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "a locked clipboard was opened";
        } catch (const platform::RunTimeError& error) {
            EXPECT_EQ(error.number, errnum::CannotOpenClipboard);
            EXPECT_STREQ(error.what(), "Can't open Clipboard");
        }
    }
    EXPECT_FALSE(sim.CopyToClipboard("other"));
    EXPECT_EQ(sim.ClipboardContents(), "1001");

    sim.SetClipboardLocked(false);
    EXPECT_EQ(desk.ClipboardGetText(), "1001");
    EXPECT_TRUE(desk.IsWindow(program));
}

TEST_F(SimulatedDesktopTest, AWindowClosesAfterTheGivenNumberOfCalls) {
    const Hwnd form = sim.AddWindow(TopLevel("Create Invoices"));
    const Hwnd edit = sim.AddWindow(Child(form, "Edit"));
    sim.SetShownText(edit, "Acme Supply");
    sim.DestroyWindowAfterCalls(form, 2);

    EXPECT_EQ(desk.FindWindowExA(form, 0, "Edit"), edit);             // found by the search
    EXPECT_EQ(desk.SendMessageA(edit, wm::GetTextLength, 0, 0), 11);  // still there
    EXPECT_EQ(desk.SendMessageA(edit, wm::GetTextLength, 0, 0), 0);   // closed before the read
    EXPECT_FALSE(desk.IsWindow(form));
}

TEST_F(SimulatedDesktopTest, ASlowDesktopSpendsTimeOnEveryWindowVisitedWithoutSleeping) {
    const Hwnd main = sim.AddWindow(TopLevel("Main"));
    for (int i = 0; i < 3; ++i) sim.AddWindow(Child(main, "Field"));
    sim.SetMsPerWindowVisited(400);

    const std::int64_t start = clock.MonotonicMs();
    ASSERT_EQ(ChildrenByGetWindow(main).size(), 3u);
    EXPECT_EQ(clock.MonotonicMs() - start, 3 * 400);
    desk.FindWindowExA(main, 0, "Field");
    EXPECT_EQ(clock.MonotonicMs() - start, 4 * 400);
    desk.FindWindowExA(main, 0, "Edit");  // found nothing, visited nothing
    EXPECT_EQ(clock.MonotonicMs() - start, 4 * 400);
    EXPECT_EQ(clock.TotalSleptMs(), 0);
}

TEST(InstalledDesktop, IsEmptyUntilOneIsInstalledAndScopesNest) {
    Desktop& empty = Installed();
    EXPECT_EQ(empty.GetWindow(empty.GetDesktopWindow(), gw::Child), 0);
    EXPECT_THROW(empty.AppActivate("Acme Supply"), platform::RunTimeError);

    SimulatedDesktop outer;
    SimulatedDesktop inner;
    {
        ScopedDesktop use_outer(outer);
        EXPECT_EQ(&Installed(), &outer);
        {
            ScopedDesktop use_inner(inner);
            EXPECT_EQ(&Installed(), &inner);
        }
        EXPECT_EQ(&Installed(), &outer);
    }
    EXPECT_EQ(&Installed(), &empty);
}

}  // namespace
