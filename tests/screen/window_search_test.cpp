#include "screen/window_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "screen/text.h"
#include "screen_fixture.h"
#include "services/errors.h"

using desktop::Hwnd;
using screen::windowSearch;

namespace {

// Three programs' windows; in z-order from the top: Beta, Alpha (with a tree of children),
// Gamma.
class WindowSearchTest : public screentest::ScreenTest {
protected:
    WindowSearchTest() {
        gamma = Add({.class_name = "Frame", .text = "Gamma Tools"});
        gamma_child =
            Add({.class_name = "Button", .text = "Gamma Child", .parent = gamma, .control_id = 9});
        alpha = Add({.class_name = "Frame", .text = "Alpha Main"});
        alpha_one = Add({.class_name = "Button",
                         .text = "Alpha Child One",
                         .parent = alpha,
                         .control_id = 0x8001});
        alpha_x = Add({.class_name = "Button", .text = "x", .parent = alpha, .control_id = 2});
        alpha_inner =
            Add({.class_name = "Panel", .text = "Alpha Inner", .parent = alpha, .control_id = 3});
        alpha_deep = Add(
            {.class_name = "Edit", .text = "Alpha Deep", .parent = alpha_inner, .control_id = 7});
        beta = Add({.class_name = "Frame", .text = "Beta"});
    }

    Hwnd Add(desktop::WindowSpec spec) { return desk.AddWindow(spec); }

    std::int32_t Like(const std::string& text, const std::string& class_name = "*",
                      std::optional<std::int32_t> id = std::nullopt, Hwnd start = 0) {
        auto& w = windowSearch();
        return screen::FindWindowLike(w.FoundHandles, start, text, class_name, id, w.FoundTexts,
                                      w.TitleAR);
    }

    Hwnd Handle4Text(const std::string& text, const std::string& class_name = "*", Hwnd parent = 0,
                     bool from_child = true) {
        auto& w = windowSearch();
        return screen::GetWindowsHandle4Text(w.Handle4Handles, parent, text, class_name,
                                             w.FoundListB, w.TitleAR, w.FoundListC, from_child);
    }

    template <class Search>
    void ExpectRunTimeError(std::int32_t number, Search&& search) {
        try {
            search();
            ADD_FAILURE() << "the search ended normally";
        } catch (const platform::RunTimeError& e) {
            EXPECT_EQ(e.number, number);
        }
    }

    Hwnd gamma, gamma_child, alpha, alpha_one, alpha_x, alpha_inner, alpha_deep, beta;
};

TEST_F(WindowSearchTest, FindWindowLikeListsEveryNamedWindowChildrenBeforeParents) {
    const std::int32_t count = Like("*");
    EXPECT_EQ(count, 7);  // every window but the one with a one-letter text
    EXPECT_EQ(windowSearch().FoundHandles,
              (std::vector<Hwnd>{0, beta, alpha_one, alpha_deep, alpha_inner, alpha, gamma_child,
                                 gamma}));
    EXPECT_EQ(windowSearch().TitleAR,
              (std::vector<std::string>{"", "Beta", "Alpha Child One", "Alpha Deep", "Alpha Inner",
                                        "Alpha Main", "Gamma Child", "Gamma Tools"}));
    EXPECT_EQ(events.Passes(), 8) << "one pass of the event loop per window visited";
    EXPECT_EQ(windowSearch().LikeLevel, 0);
}

TEST_F(WindowSearchTest, FindWindowLikeFiltersByClassAndStartWindow) {
    EXPECT_EQ(Like("*", "Button"), 2);  // "x" is a button too short to match
    EXPECT_EQ(Like("Alpha*", "*", std::nullopt, alpha), 3);
    EXPECT_EQ(windowSearch().FoundHandles,
              (std::vector<Hwnd>{0, alpha_one, alpha_deep, alpha_inner}));
    EXPECT_EQ(Like("Alpha*", "*", std::nullopt, beta), 0);  // no children
}

TEST_F(WindowSearchTest, TheIdFilterReadsTheControlIdAsSigned16BitsAndSkipsTopLevelWindows) {
    EXPECT_EQ(Like("*", "*", -32767), 1);
    EXPECT_EQ(windowSearch().FoundHandles.at(1), alpha_one);
    EXPECT_EQ(Like("*", "*", 0x8001), 0);
    EXPECT_EQ(Like("*", "*", 3), 1);
    EXPECT_EQ(Like("*", "*", 0), 0) << "a window without parent has no id, not id 0";
}

TEST_F(WindowSearchTest, ChildTextsComeOnlyFromBelowWindowsWhoseTextBeginsWithThePatternAsWritten) {
    desk.SetShownText(alpha_x, "typed text");  // what the get-text messages answer
    Like("Alpha");
    EXPECT_EQ(windowSearch().LikeChildCount, 4);
    EXPECT_EQ(windowSearch().FoundTexts,
              (std::vector<std::string>{"Alpha Deep", "Alpha Child One", "typed text",
                                        "Alpha Inner", ""}));

    Like("*Alpha*");  // matches windows, but no text begins with an asterisk
    EXPECT_EQ(windowSearch().LikeChildCount, 0);
    EXPECT_EQ(windowSearch().FoundTexts, (std::vector<std::string>{""}));
}

TEST_F(WindowSearchTest, EachSearchListsOnlyItsOwnResults) {
    Like("*");
    Handle4Text("Alpha*");
    EXPECT_EQ(Like("Beta"), 1);
    EXPECT_EQ(windowSearch().FoundHandles, (std::vector<Hwnd>{0, beta}));
    EXPECT_EQ(windowSearch().TitleAR, (std::vector<std::string>{"", "Beta"}));
}

TEST_F(WindowSearchTest, Handle4TextAppendsAChildAndItsMatchingParentAndReturnsTheParent) {
    EXPECT_EQ(Handle4Text("Alpha*"), alpha);
    const auto& w = windowSearch();
    EXPECT_EQ(w.H4TCount, 2);
    EXPECT_EQ(w.Handle4Handles, (std::vector<Hwnd>{alpha_one, alpha, 0}));
    EXPECT_EQ(w.FoundListB, (std::vector<std::string>{"Alpha Child One", "Alpha Main", ""}));
    EXPECT_EQ(w.FoundListC, (std::vector<std::string>{"Button", "Frame", ""}));
    EXPECT_EQ(w.H4TDepth, 0);
}

TEST_F(WindowSearchTest, Handle4TextComparesCaseAndClassAndTrimsTheWindowText) {
    const Hwnd padded = Add({.class_name = "Frame", .text = "  Create Invoices  "});
    EXPECT_EQ(Handle4Text("Create Invoices"), padded);
    EXPECT_EQ(windowSearch().FoundListB.at(0), "Create Invoices");
    EXPECT_EQ(windowSearch().TitleAR.at(0), "  Create Invoices  ") << "the get-text answer as is";
    EXPECT_EQ(Like("Create Invoices"), 0) << "the collecting search does not trim";
    EXPECT_EQ(Handle4Text("create invoices*"), 0);
    EXPECT_EQ(Handle4Text("*", "Edit"), alpha_deep);
    EXPECT_EQ(Handle4Text("*", "Edit", gamma), 0);
}

TEST_F(WindowSearchTest, Handle4TextFromASiblingSearchesTheWindowsAfterIt) {
    EXPECT_EQ(Handle4Text("Gamma*", "*", alpha, false), gamma);
    EXPECT_EQ(Handle4Text("Beta", "*", alpha, false), 0) << "Beta lies above Alpha";
    EXPECT_EQ(Handle4Text("Alpha Deep", "*", alpha_inner, true), alpha_deep);
}

TEST_F(WindowSearchTest, ANewSearchStartsAfreshAfterOneThatFoundItsWindow) {
    EXPECT_EQ(Handle4Text("Alpha Main"), alpha);
    EXPECT_EQ(Handle4Text("Beta"), beta);
    EXPECT_EQ(windowSearch().Handle4Handles, (std::vector<Hwnd>{beta, 0}));
}

TEST_F(WindowSearchTest, TheWatchdogEndsASlowSearchAsAFailureAndTheNextSearchStartsClean) {
    clock.SetLocalTime({2026, 12, 18, 23, 59, 58});  // the search runs past midnight
    desk.SetMsPerWindowVisited(2'000);
    ExpectRunTimeError(screen::WindowSearchTimedOut, [&] { Handle4Text("Nowhere*"); });
    EXPECT_EQ(services::errorState().LastMsg.rfind("Get Windows Handle 4 Text Looping", 0), 0u);
    EXPECT_GT(clock.MonotonicMs(), screen::SearchWatchdogMs);
    EXPECT_EQ(windowSearch().H4TDepth, 0);

    desk.SetMsPerWindowVisited(0);
    EXPECT_EQ(Handle4Text("Gamma Child"), gamma_child);
}

TEST_F(WindowSearchTest, TheWatchdogAllowsTenSecondsAndDeveloperModeRunsWithoutLimit) {
    // Gamma Child is the eighth window handed back: reached at exactly ten seconds.
    desk.SetMsPerWindowVisited(1'250);
    EXPECT_EQ(Handle4Text("Gamma Child"), gamma_child);
    EXPECT_EQ(clock.MonotonicMs(), screen::SearchWatchdogMs);

    desk.SetMsPerWindowVisited(5'000);
    services::errorState().DebugMode = true;
    const std::int64_t start = clock.MonotonicMs();
    EXPECT_EQ(Handle4Text("Gamma Child"), gamma_child);
    EXPECT_GT(clock.MonotonicMs() - start, screen::SearchWatchdogMs);
}

TEST_F(WindowSearchTest, AMalformedPatternEndsTheSearchAndLeavesNoDepthBehind) {
    ExpectRunTimeError(screen::InvalidPatternString, [&] { Handle4Text("Acme [West*"); });
    EXPECT_EQ(windowSearch().H4TDepth, 0);
    ExpectRunTimeError(screen::InvalidPatternString, [&] { Like("Acme [West*"); });
    EXPECT_EQ(windowSearch().LikeLevel, 0);

    EXPECT_EQ(Handle4Text("Beta"), beta);
    EXPECT_EQ(Like("Beta"), 1);
}

TEST_F(WindowSearchTest, ControlTextReadsWhatTheControlShowsAndNothingFromAClosedWindow) {
    desk.SetShownText(alpha_deep, "Baker Hotels");
    EXPECT_EQ(screen::ControlText(alpha_deep), "Baker Hotels");
    desk.DestroyWindow(alpha);
    EXPECT_EQ(screen::ControlText(alpha_deep), "");
}

}  // namespace
