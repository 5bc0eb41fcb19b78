// The strip's commands during a real Sort over the simulated package.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "e2e_fixture.h"
#include "main_window_fixture.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "platform/sdk/session_manager.h"
#include "qb/session.h"
#include "qb/template_list.h"

namespace {

class SortFromTheWindow : public MainWindowTest {
protected:
    SortFromTheWindow()
        : package(qbsim::Company::Load(qbsim::CompanyFilePath())),
          installed([this] { return package.simulator(); }),
          desktop_seam(package.Desktop()) {
        EXPECT_TRUE(qb::QBOpen(2));
        qb::ResetTemplateNames();
        qb::TemplateQuerySub();
        qb::CopyActiveTemplates();
        before = *package.simulator()->company().FindTxnByRefNumber(qbsim::TxnKind::Invoice, "1001");
        package.OpenTransaction(qbsim::TxnKind::Invoice, before.txn_id);
        Main("cboSortField", 0).text = "Item Name";
        Main("cboSortField", 1).text = "Desc";
    }
    // The invoice holds every line that takes part, in order: the run was not cut short.
    void ExpectSorted() {
        const auto after = *package.simulator()->company().FindTxn(qbsim::TxnKind::Invoice, before.txn_id);
        const auto expected = e2e::ExpectedLines(before.lines);
        ASSERT_EQ(after.lines.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(after.lines[i].item_full_name, expected[i].item_full_name) << "line " << i;
    }

    qbsim::Package package;
    sdk::ScopedPackage installed;
    desktop::ScopedDesktop desktop_seam;
    qbsim::TxnView before;
};

TEST_F(SortFromTheWindow, EndDuringARunEndsTheProgramOnceTheTransactionIsWritten) {
    bool pressed = false;
    events.EveryPass([&] {
        if (pressed || Main("cmdGo").enabled) return;  // the run has begun
        pressed = true;
        app::SyncAllForms();  // as the real pump draws the forms first
        boxes.Expect(platform::box::AnswerYes, "Are you sure you want to exit?");
        Click("cmdEnd");
        EXPECT_FALSE(app::EndedInAnEvent().has_value()) << "ended in the middle of the run";
    });
    Click("cmdGo");
    EXPECT_TRUE(pressed);
    ASSERT_TRUE(app::EndedInAnEvent().has_value());
    EXPECT_EQ(app::EndedInAnEvent()->path, platform::EndPath::CloseEnd);
    ExpectSorted();
}

TEST_F(SortFromTheWindow, TheStatusLinesDoubleClickSortsTheOpenInvoiceAndTheLineComesBackToRest) {
    QTest::mouseDClick(Widget("lblCopyright"), Qt::LeftButton);
    ExpectSorted();
    EXPECT_EQ(Widget<QLabel>("lblCopyright")->text().toStdString(), sort::RestingText());
    EXPECT_TRUE(Widget("cmdGo")->isEnabled());
}

TEST_F(SortFromTheWindow, StopPressedDuringTheRunsFirstPhaseStopsItBeforeAnythingChanges) {
    events.EveryPass([&] {
        if (Main("lblCopyright").text == "Pre Process" && Main("cmdStop").caption == "Stop")
            qobject_cast<QPushButton*>(Widget("cmdStop"))->click();
    });
    package.simulator()->ClearLog();
    Click("cmdGo");
    EXPECT_TRUE(package.simulator()->Requests().empty()) << "nothing was asked of the package";
    const auto after = *package.simulator()->company().FindTxn(qbsim::TxnKind::Invoice, before.txn_id);
    EXPECT_EQ(after.edit_sequence, before.edit_sequence);
    EXPECT_EQ(Widget<QPushButton>("cmdStop")->text(), "Stop") << "the run sets the caption back";
}

}  // namespace
