#include <gtest/gtest.h>

#include <stdexcept>

#include "services/message_box.h"
#include "services_fixture.h"

using namespace services;
using platform::Form;
using platform::frmMain;

class AppMessageBox : public ServicesTest {
protected:
    AppMessageBox() {
        platform::mainWindowLayout() = {0xC0C0C0, "Corvantix 1.0.0 for Sample Company"};
        frmMain().back_color = 0xC0C0C0;
        frmMain().caption = "Corvantix 1.0.0 for Sample Company";
    }
};

TEST_F(AppMessageBox, ColoursTheMainFormWhileUpAndRestoresItsLoadedLook) {
    frmMain().caption = "changed since the load";
    boxes.Expect(platform::box::AnswerOk, "Customer not found",
                 [] { EXPECT_EQ(frmMain().back_color, 255); });
    EXPECT_EQ(MyMsgBox("Customer not found", std::nullopt, std::nullopt, 255), platform::box::AnswerOk);
    EXPECT_EQ(frmMain().back_color, 0xC0C0C0);
    EXPECT_EQ(frmMain().caption, "Corvantix 1.0.0 for Sample Company");
}

TEST_F(AppMessageBox, ButtonsDefaultToTheCriticalIconAndTheAnswerIsReturned) {
    struct Row {
        std::optional<int> buttons;
        int style;
        int answer;
    };
    const Row rows[] = {
        {std::nullopt, platform::box::Critical, platform::box::AnswerOk},
        {0, platform::box::OkOnly, platform::box::AnswerOk},
        {64, platform::box::Information, platform::box::AnswerOk},
        {4, platform::box::YesNo, platform::box::AnswerNo},
        {4, platform::box::YesNo, platform::box::AnswerYes},
    };
    for (const Row& row : rows) {
        boxes.Expect(row.answer);
        EXPECT_EQ(MyMsgBox("p", row.buttons, "Corvantix", 255), row.answer);
        EXPECT_EQ(boxes.Shown().back().style, row.style);
    }
    boxes.Expect(platform::box::AnswerOk);
    MyMsgBox("p", std::nullopt, std::nullopt, 255);
    EXPECT_FALSE(boxes.Shown().back().title.has_value());
}

TEST_F(AppMessageBox, ACaptionWhileUpAndAnotherTargetFormAreRestoredToo) {
    Form& internal = platform::frmInternal();
    internal.Load();
    internal.back_color = 0x123456;
    internal.caption = "Internal";
    boxes.Expect(platform::box::AnswerOk, "p", [&] {
        EXPECT_EQ(internal.back_color, 255);
        EXPECT_EQ(internal.caption, "Working");
    });
    MyMsgBox("p", 0, "Corvantix", 255, "Working", &internal);
    EXPECT_EQ(internal.back_color, 0x123456);
    EXPECT_EQ(internal.caption, "Internal");
}

// A box that fails the first time it is shown, then answers from the script.
class FailingOnceBoxes final : public platform::MessageBoxes {
public:
    explicit FailingOnceBoxes(platform::MessageBoxes& then) : then_(then) {}
    int Show(const platform::MessageBoxRequest& request) override {
        if (!failed_) {
            failed_ = true;
            throw std::runtime_error("no window station");
        }
        return then_.Show(request);
    }

private:
    platform::MessageBoxes& then_;
    bool failed_ = false;
};

TEST_F(AppMessageBox, AFailingBoxStillRestoresTheFormAndEndsThroughTheFatalExit) {
    FailingOnceBoxes failing(boxes);
    platform::ScopedSeams seam(platform::Seams{.boxes = &failing});
    boxes.Expect(platform::box::AnswerOk, "My Msg Box Err=5 no window station");
    EXPECT_THROW(MyMsgBox("p", std::nullopt, std::nullopt, 255), platform::ProgramEnded);
    EXPECT_EQ(frmMain().back_color, 0xC0C0C0);
}

TEST_F(AppMessageBox, TopMostChangesTheOrderButNotThePlaceOrSize) {
    frmMain().geometry = {1200, 800, 4800, 1500};
    SetFormTopMost(frmMain());
    EXPECT_TRUE(frmMain().top_most);
    EXPECT_EQ(frmMain().geometry.left, 1200);
    EXPECT_EQ(frmMain().geometry.height, 1500);
    SetFormNotTopMost(frmMain());
    EXPECT_FALSE(frmMain().top_most);
    EXPECT_EQ(frmMain().geometry.width, 4800);
    EXPECT_EQ(frmMain().geometry.top, 800);
}

TEST_F(AppMessageBox, QueryUnloadHideHidesOnUserAndSystemClosesOnly) {
    struct Row {
        int unload_mode;
        int16_t cancel_before;
        int16_t cancel_after;
        bool hidden;
    };
    const Row rows[] = {{0, 0, 1, true},  {2, 0, 1, true},  {3, 0, 1, true},
                        {1, 1, 0, false}, {5, 1, 0, false}, {4, 7, 7, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unload_mode);
        Form& form = platform::frmInternal();
        form.visible = true;
        int16_t cancel = row.cancel_before;
        EXPECT_EQ(QueryUnloadHide(form, row.unload_mode, cancel), row.cancel_after);
        EXPECT_EQ(cancel, row.cancel_after);
        EXPECT_EQ(form.visible, !row.hidden);
    }
}
