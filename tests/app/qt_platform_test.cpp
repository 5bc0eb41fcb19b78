#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/widgets/qt_platform.h"
#include "platform/seams.h"

namespace {

// Runs `inspect` on the box as soon as it is up; the box stays up until inspect presses a button.
void WhenBoxIsUp(std::function<void(QMessageBox&)> inspect) {
    QTimer::singleShot(0, [inspect = std::move(inspect)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box came up";
        inspect(*box);
    });
}

QStringList ButtonNames(const QMessageBox& box) {
    QStringList names;
    for (QAbstractButton* b : box.buttons()) names << b->objectName();
    names.sort();
    return names;
}

struct BoxCase {
    const char* name;
    int style;
    QStringList buttons;  // object names, sorted
    QMessageBox::Icon icon;
    int press;  // the answer whose button is pressed
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class QtBoxStyles : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtBoxStyles, OfferTheStylesButtonsAndIconAndAnswerTheButtonPressed) {
    const BoxCase& c = GetParam();
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenBoxIsUp([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        buttons = ButtonNames(box);
        icon = box.icon();
        box.findChild<QAbstractButton*>(app::AnswerButtonName(c.press))->click();
    });
    app::QtMessageBoxes boxes;
    EXPECT_EQ(boxes.Show({"Are you sure you want to exit?", c.style, "Corvantix"}), c.press);
    EXPECT_EQ(title, "Corvantix");
    EXPECT_EQ(text, "Are you sure you want to exit?");
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(icon, c.icon);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, QtBoxStyles,
    ::testing::Values(
        BoxCase{"OkOnly", 0, {"answer1"}, QMessageBox::NoIcon, 1},
        BoxCase{"OkCritical", 16, {"answer1"}, QMessageBox::Critical, 1},
        BoxCase{"OkCancelNo", 1 + 48, {"answer1", "answer2"}, QMessageBox::Warning, 2},
        BoxCase{"AbortRetryIgnore", 2, {"answer3", "answer4", "answer5"}, QMessageBox::NoIcon, 4},
        BoxCase{"YesNoCancel", 3 + 32, {"answer2", "answer6", "answer7"}, QMessageBox::Question, 7},
        BoxCase{"YesNoAnsweredYes", 4, {"answer6", "answer7"}, QMessageBox::NoIcon, 6},
        BoxCase{"YesNoAnsweredNo", 4 + 64, {"answer6", "answer7"}, QMessageBox::Information, 7},
        BoxCase{"RetryCancel", 5 + 16, {"answer2", "answer4"}, QMessageBox::Critical, 4}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(QtBoxes, AYesNoBoxTakesNeitherEscapeNorItsCloseBoxAsAnAnswer) {
    bool still_up_after_escape = false;
    WhenBoxIsUp([&](QMessageBox& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        box.close();
        still_up_after_escape = box.isVisible() && box.clickedButton() == nullptr;
        box.findChild<QAbstractButton*>(app::AnswerButtonName(7))->click();
    });
    app::QtMessageBoxes boxes;
    EXPECT_EQ(boxes.Show({"Hit YES to continue, NO to terminate", 4, std::nullopt}), 7);
    EXPECT_TRUE(still_up_after_escape);
}

TEST(QtBoxes, EscapeAnswersCancelWhereCancelIsOfferedAndOkOnAnOkBox) {
    app::QtMessageBoxes boxes;
    for (const auto& [style, answer] : {std::pair{1, 2}, std::pair{0, 1}}) {
        WhenBoxIsUp([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        EXPECT_EQ(boxes.Show({"Invalid ", style, std::nullopt}), answer) << "style " << style;
    }
}

TEST(QtBoxes, WithoutATitleTheBoxIsTitledWithTheProductName) {
    QString title;
    WhenBoxIsUp([&](QMessageBox& box) {
        title = box.windowTitle();
        box.buttons().front()->click();
    });
    app::QtMessageBoxes().Show({"Settings Saved", 0, std::nullopt});
    EXPECT_EQ(title, "Corvantix");
}

TEST(QtEventPump, APassRunsTheEventsPostedBeforeIt) {
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
    app::QtEventPump().DoEvents();
    EXPECT_EQ(ran, 2);
}

TEST(QtLauncher, HandsEveryArgumentToTheProgramWholeWithoutAShell) {
    QTemporaryDir folder;
    // A shell would split this at the blank, run the substitution and stop at the semicolon.
    const std::string name = folder.filePath("two words; $(touch pwned) 'q'").toStdString();
    app::QtLauncher launcher;
    EXPECT_GT(launcher.Start({"touch", name}), 0);
    // The program runs on its own; give it a few seconds to have made its file.
    for (int i = 0; i < 500 && !std::filesystem::exists(name); ++i) QTest::qWait(10);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists(folder.filePath("pwned").toStdString()));
}

TEST(QtLauncher, AProgramThatCannotStartGivesNoProcess) {
    app::QtLauncher launcher;
    EXPECT_EQ(launcher.Start({"/nonexistent/corvantix-opener"}), 0);
    EXPECT_EQ(launcher.Start({}), 0);
}

TEST(DesktopOpener, OpensAnAddressOrAFolderAsTheOpenersOneArgument) {
    platform::RecordingLauncher recorder;
    platform::ScopedSeams seams({.launcher = &recorder});
    EXPECT_EQ(platform::OpenWithDesktop("/home/user/My Folder; rm -rf"), recorder.answer);
    ASSERT_EQ(recorder.started.size(), 1u);
    EXPECT_EQ(recorder.started[0],
              (std::vector<std::string>{"xdg-open", "/home/user/My Folder; rm -rf"}));
}

}  // namespace
