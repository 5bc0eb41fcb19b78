#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main_window_fixture.h"
#include "services/message_box.h"

namespace {

using app::Pixels;

QRect Px(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

struct PlacedControl {
    const char* name;
    QRect rect;
};

struct LayoutCase {
    const char* name;
    bool compressed;
    bool expanded;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layouts : public MainWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

// Each layout's window and strip controls in pixels, from the twips the layout gives them.
TEST_P(Layouts, PlaceTheWindowAndTheStripAsTheirTwipsSay) {
    const LayoutCase& c = GetParam();
    if (c.compressed) {
        Main("chkCompressedWindow").value = 1;
        app::doCompressCheck();
    }
    if (c.expanded) Click("cmdExpand");
    app::SyncAllForms();

    const platform::ScreenSize screen = Screen();
    const int32_t strip_height = c.compressed ? 1300 : 2350;
    const QRect window = c.expanded ? Px(screen.width - 12600 - 600, 0, 12600, screen.height - strip_height)
                                    : Px(screen.width - 2900, 0, 2900, strip_height);
    EXPECT_EQ(QRect(main->pos(), main->size()), window);

    const std::vector<PlacedControl> strip =
        c.compressed ? std::vector<PlacedControl>{{"cmdGo", Px(0, 120, 1715, 255)},
                                                  {"cmdEnd", Px(1715, 120, 495, 255)},
                                                  {"lblCopyright", Px(0, 375, 2775, 375)},
                                                  {"cmdSave", Px(1200, 750, 1575, 255)},
                                                  {"cmdExpand", Px(1200, 750, 1095, 255)}}
                     : std::vector<PlacedControl>{{"cmdGo", Px(0, 120, 1215, 495)},
                                                  {"cmdEnd", Px(2280, 120, 495, 255)},
                                                  {"lblCopyright", Px(0, 600, 2775, 375)},
                                                  {"cmdSave", Px(1200, 360, 1575, 255)},
                                                  {"cmdExpand", Px(1200, 120, 1095, 255)}};
    for (const PlacedControl& control : strip)
        EXPECT_EQ(Widget(control.name)->geometry(), control.rect) << control.name;
    EXPECT_EQ(Widget<QPushButton>("cmdExpand")->text(), c.expanded ? "Collapse" : "Expand");
    EXPECT_EQ(Widget("cmdGo")->font().pointSizeF(), c.compressed ? 8 : 9.75);
    // The settings pages lie right of the strip; only the expanded window is wide enough to show
    // them (all but their last few pixels, as designed).
    const QRect pages = Widget("SSTab1")->geometry();
    EXPECT_EQ(pages, Px(2760, 840, 10095, 8295));
    EXPECT_EQ(main->rect().contains(QPoint(pages.left() + pages.width() * 9 / 10, pages.center().y())),
              c.expanded);
}

INSTANTIATE_TEST_SUITE_P(EachLayout, Layouts,
                         ::testing::Values(LayoutCase{"Compact", false, false},
                                           LayoutCase{"Compressed", true, false},
                                           LayoutCase{"ExpandedFromCompact", false, true},
                                           LayoutCase{"ExpandedFromCompressed", true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainWindowTest, CollapseReturnsTheStripToWhereItWasBeforeExpandEvenAfterTheWindowMoved) {
    main->move(Pixels(Screen().width / 2), Pixels(600));
    const QPoint strip_place = main->pos();
    Click("cmdExpand");
    main->move(Pixels(300), Pixels(300));  // the user drags the expanded window
    Click("cmdExpand");
    EXPECT_EQ(main->pos(), strip_place);
    EXPECT_EQ(main->size(), QSize(Pixels(2900), Pixels(2350)));
    EXPECT_TRUE(sort::sortCommand().StopRequested) << "Expand and Collapse ask a running Sort to stop";
}

TEST_F(MainWindowTest, SaveWhileExpandedWritesTheStripsPlaceHeldToTheLimitsAndLeavesTheStripThere) {
    // On these screens the right edge lies beyond 16000 twips: the file gets "0", which the next
    // start reads as the right edge; the strip itself must not jump to the left edge.
    main->move(Pixels(Screen().width - 2900), Pixels(1200));
    const QPoint strip_place = main->pos();
    Click("cmdExpand");
    Click("cmdSave");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].screen_left, "0");
    EXPECT_EQ(saves[0].screen_top, "0");
    EXPECT_EQ(Widget<QLabel>("lblCopyright")->text(), "Settings Saved");
    Click("cmdExpand");
    EXPECT_EQ(main->pos(), strip_place);
}

TEST_F(MainWindowTest, SaveOfTheStripWritesWhereItIsWhenWithinTheLimits) {
    main->move(Pixels(9000), Pixels(600));
    Click("cmdSave");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].screen_left, std::to_string(app::Twips(main->pos().x())));
    EXPECT_EQ(saves[0].screen_top, std::to_string(app::Twips(main->pos().y())));
    EXPECT_FALSE(sort::sortCommand().StopRequested) << "no Sort is running";
}

TEST_F(MainWindowTest, InTheCompressedStripExpandLiesAboveSaveAndTakesTheClick) {
    Main("chkCompressedWindow").value = 1;
    app::doCompressCheck();
    app::SyncAllForms();
    QWidget* expand = Widget("cmdExpand");
    const QPoint inside = expand->geometry().center();
    EXPECT_EQ(main->childAt(inside), expand);
    QTest::mouseClick(main->childAt(inside), Qt::LeftButton);
    EXPECT_EQ(Main("cmdExpand").caption, "Collapse");
    EXPECT_TRUE(saves.empty());
}

TEST_F(MainWindowTest, CollapsingUncompressedPutsTheSortButtonBackAsDesigned) {
    Main("chkCompressedWindow").value = 1;
    app::doCompressCheck();
    Click("cmdExpand");
    Main("chkCompressedWindow").value = 0;
    Click("cmdExpand");
    const platform::Control& go = Main("cmdGo");
    EXPECT_EQ(go.font.size, 9.75);
    EXPECT_TRUE(go.font.bold);
    EXPECT_EQ(Widget("cmdGo")->font().pointSizeF(), 9.75);
    EXPECT_EQ(Widget("cmdGo")->geometry(), Px(0, 120, 1215, 495));
    EXPECT_EQ(Widget<QPushButton>("cmdGo")->text(), "Sort");
}

struct DoubleClickCase {
    const char* name;
    int message_is_command;
    bool sort_enabled;
    bool runs_sort;
};

void PrintTo(const DoubleClickCase& c, std::ostream* os) { *os << c.name; }

class StatusLineDoubleClick : public MainWindowTest,
                              public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(StatusLineDoubleClick, RunsSortOnlyWhenSetAndSortIsEnabled) {
    int sorts = 0;
    Main("cmdGo").on_click = [&](platform::Control&) { ++sorts; };
    Main("chkMsgIsCmd").value = GetParam().message_is_command;
    Main("cmdGo").enabled = GetParam().sort_enabled;
    app::SyncAllForms();
    QTest::mouseDClick(Widget("lblCopyright"), Qt::LeftButton);
    EXPECT_EQ(sorts, GetParam().runs_sort ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLineDoubleClick,
    ::testing::Values(DoubleClickCase{"Set", 1, true, true},
                      DoubleClickCase{"Cleared", 0, true, false},
                      DoubleClickCase{"WhileASortRuns", 1, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainWindowTest, TheHiddenStopAsksTheRunToStopAndSaysSo) {
    auto* stop = Widget<QPushButton>("cmdStop");
    EXPECT_FALSE(stop->isVisible());
    stop->click();
    EXPECT_TRUE(sort::sortCommand().StopRequested);
    EXPECT_EQ(stop->text(), "Stopping");
}

TEST_F(MainWindowTest, EndAnsweredNoKeepsTheProgramWithTheFocusOnSort) {
    boxes.Expect(platform::box::AnswerNo, "Are you sure you want to exit?");
    Widget("txtRefNo")->setFocus();
    Click("cmdEnd");
    EXPECT_FALSE(app::EndedInAnEvent().has_value());
    EXPECT_EQ(services::errorState().MsgAnswer, platform::box::AnswerNo);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].style, platform::box::YesNo);
    EXPECT_EQ(boxes.Shown()[0].title, "Corvantix");
    EXPECT_EQ(main->focusWidget(), Widget("cmdGo"));
}

TEST_F(MainWindowTest, EndAnsweredYesEndsTheProgramAndInDeveloperModeAsksNothing) {
    boxes.Expect(platform::box::AnswerYes, "Are you sure you want to exit?");
    Click("cmdEnd");
    ASSERT_TRUE(app::EndedInAnEvent().has_value());
    EXPECT_EQ(app::EndedInAnEvent()->path, platform::EndPath::CloseEnd);

    app::EndedInAnEvent().reset();
    services::errorState().DebugMode = true;
    Click("cmdEnd");
    EXPECT_TRUE(app::EndedInAnEvent().has_value());
    EXPECT_EQ(boxes.Shown().size(), 1u) << "developer mode asks no question";
}

TEST_F(MainWindowTest, TheCloseBoxEndsTheProgramWithoutAQuestion) {
    main->close();
    ASSERT_TRUE(app::EndedInAnEvent().has_value());
    EXPECT_EQ(app::EndedInAnEvent()->path, platform::EndPath::CloseEnd);
    EXPECT_TRUE(boxes.Shown().empty());
}

struct EntryCase {
    const char* name;
    const char* box;
    const char* typed;
    std::vector<std::string> messages;
    const char* kept;  // the box's text afterwards
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryChecks : public MainWindowTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryChecks, RefuseWhatIsOutOfRangeWithTheirMessageAndKeepTheFocus) {
    const EntryCase& c = GetParam();
    for (const std::string& message : c.messages) boxes.Expect(platform::box::AnswerOk, message);
    // The box is on a settings page: the expanded window shows it.
    Click("cmdExpand");
    Main("SSTab1").current_tab = std::string(c.box) == "txtBlankLines" ? 2 : 5;
    app::SyncAllForms();
    auto* entry = Widget<QLineEdit>(c.box);
    ASSERT_TRUE(entry->isVisible());
    main->activateWindow();
    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, c.typed);
    QTest::keyClick(entry, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Shown().size(), c.messages.size());
    EXPECT_EQ(Main(c.box).text, c.kept);
    if (!c.messages.empty()) {
        EXPECT_EQ(main->focusWidget(), entry);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryChecks,
    ::testing::Values(
        EntryCase{"BlankLinesThreeAndAHalf", "txtBlankLines", " 3.5 ", {}, "3.5"},
        EntryCase{"BlankLinesNinePointFour", "txtBlankLines", "9.4", {}, "9.4"},
        EntryCase{"BlankLinesTen", "txtBlankLines", "10", {"Invalid number. Must be between 0-9 Out of valid Range"}, "10"},
        EntryCase{"BlankLinesNineAndAHalf", "txtBlankLines", "9.5", {"Invalid number. Must be between 0-9 Out of valid Range"}, "9.5"},
        EntryCase{"BlankLinesNotANumber", "txtBlankLines", "abc", {"Invalid number. Must be between 0-9 Not numeric"}, "abc"},
        EntryCase{"BlankLinesNegative", "txtBlankLines", "-1", {"Invalid number. Must be between 0-9 Out of valid Range"}, "-1"},
        EntryCase{"DebugLevelFive", "txtDebugLevel", "5", {}, "5"},
        EntryCase{"DebugLevelNegative", "txtDebugLevel", "-2", {"Invalid "}, "-2"},
        EntryCase{"DebugLevelBlank", "txtDebugLevel", "  ", {"Invalid "}, ""},
        EntryCase{"DebugLevelNegativeAndNotANumber", "txtDebugLevel", "-5x", {"Invalid ", "Invalid "}, "-5x"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainWindowTest, AnyBlankLinesTextPassesBeforeTheLoadHasFinished) {
    startup::mainFormState().FormLoaded = false;
    Main("txtBlankLines").text = "abc";
    EXPECT_TRUE(app::txtBlankLines_Validate());
}

TEST_F(MainWindowTest, TheInternalFormClosedByItsCloseBoxKeepsTheEditsThatALaterSaveWrites) {
    services::errorState().DebugMode = true;  // the "Internal" page shows in developer mode only
    bool first_shown = false, kept = false;
    QTimer::singleShot(0, [&] {
        first_shown = internal->isVisible();
        internal->findChild<QCheckBox*>("chkEUAAccepted")->click();
        internal->close();
    });
    QTest::mouseDClick(Widget("fraBase", 3), Qt::LeftButton);
    EXPECT_TRUE(first_shown);
    EXPECT_FALSE(internal->isVisible());
    EXPECT_TRUE(platform::frmInternal().loaded) << "closing hides the form";

    QTimer::singleShot(0, [&] {
        kept = internal->findChild<QCheckBox*>("chkEUAAccepted")->isChecked();
        QTest::mouseClick(internal->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    });
    QTest::mouseDClick(Widget("fraBase", 3), Qt::LeftButton);
    EXPECT_TRUE(kept);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].internal_eua_accepted, 1);
    EXPECT_TRUE(platform::frmMain().top_most) << "top-most again after the internal form";
}

TEST_F(MainWindowTest, OtherPagesDoubleClickedOpenNothing) {
    QTest::mouseDClick(Widget("fraBase", 2), Qt::LeftButton);
    EXPECT_FALSE(platform::frmInternal().visible);
}

TEST_F(MainWindowTest, AlwaysOnTopFollowsTheCheckBoxOnTheWindow) {
    Click("cmdExpand");
    auto* on_top = Widget<QCheckBox>("chkAlwaysOnTop");
    ASSERT_TRUE(on_top->isChecked());
    on_top->click();
    EXPECT_FALSE(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    on_top->click();
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(main->isVisible());
}

}  // namespace

namespace {

struct CollapseCase {
    const char* name;
    const char* left;
    const char* top;
    int32_t expected_left, expected_top;
};

void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.name; }

class CollapseToSavedPlace : public MainWindowTest, public ::testing::WithParamInterface<CollapseCase> {};

// A settings file edited by hand can hold any text in the position labels.
TEST_P(CollapseToSavedPlace, ReadsThePositionLabelsLeadingNumberAndZeroForOtherText) {
    Click("cmdExpand");
    Main("lblScreenLeft").text = GetParam().left;
    Main("lblScreenTop").text = GetParam().top;
    Click("cmdExpand");
    EXPECT_EQ(platform::frmMain().geometry.left, GetParam().expected_left);
    EXPECT_EQ(platform::frmMain().geometry.top, GetParam().expected_top);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollapseToSavedPlace,
                         ::testing::Values(CollapseCase{"Numbers", "9000", "600", 9000, 600},
                                           CollapseCase{"LeadingNumbers", "9000px", "15 twips", 9000, 15},
                                           CollapseCase{"NotNumbers", "left", "", 0, 0},
                                           CollapseCase{"Huge", "1e300", "-1e300", 1000000000, -1000000000}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainWindowTest, OnAScreenSmallerThanTheWindowNoSizeOrPlaceGoesNegative) {
    platform::FixedScreen tiny(120, 60);
    platform::ScopedSeams small({.screen = &tiny});
    startup::TakeStripLayout(platform::frmMain());
    startup::PlaceAtRightEdge(platform::frmMain());
    EXPECT_GE(platform::frmMain().geometry.left, 0);
    Click("cmdExpand");
    const platform::Geometry& g = platform::frmMain().geometry;
    EXPECT_GE(g.left, 0);
    EXPECT_GE(g.height, platform::mainWindowLayout().StripHeight);
    EXPECT_GT(main->height(), 0);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, TheWindowShowsTheBoxsSignalColourOnlyWhileTheBoxIsUp) {
    app::QtMessageBoxes qt_boxes;
    platform::ScopedSeams real_boxes({.boxes = &qt_boxes});
    QColor during;
    QTimer::singleShot(0, [&] {
        during = main->palette().color(QPalette::Window);
        QApplication::activeModalWidget()->findChild<QAbstractButton*>(app::AnswerButtonName(1))->click();
    });
    services::MyMsgBox("Cannot save transaction", 16, std::string("Corvantix"), 255);
    app::SyncAllForms();  // as after every handler that shows a box
    EXPECT_EQ(during, QColor(255, 0, 0));
    EXPECT_NE(main->palette().color(QPalette::Window), QColor(255, 0, 0));
}

}  // namespace
