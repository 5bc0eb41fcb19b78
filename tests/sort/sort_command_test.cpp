#include <gtest/gtest.h>

#include <algorithm>

#include "qb/customers.h"
#include "sort_run_fixture.h"

namespace {

using platform::box::AnswerOk;
using platform::box::AnswerYes;

}  // namespace

TEST_F(SortCommandTest, AStopAskedForBeforeTheRunEndsItUntouched) {
    events.EveryPass([] {
        if (platform::frmMain().Get("lblCopyright").text == "Pre Process" &&
            !sort::sortCommand().StopRequested)
            sort::sortCommand().StopRequested = true;
    });
    const auto before = Open(qbsim::TxnKind::Invoice, "1001");
    sort::cmdGo_Click();
    EXPECT_EQ(platform::frmMain().Get("cmdStop").caption, "Stop");
    EXPECT_EQ(SentCount("%a"), 0);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceQueryRq"), 0);
    EXPECT_TRUE(Unchanged(before));
    EXPECT_EQ(platform::frmMain().Get("lblCopyright").text, sort::RestingText());
}

TEST_F(SortCommandTest, AFormWithoutANumberIsNeitherClosedNorSorted) {
    const qbsim::TxnView invoice = Txn(qbsim::TxnKind::Invoice, "1001");
    desktop::SalesFormContent content = qbsim::FormContentOf(invoice);
    content.ref_number.clear();
    package.Windows().OpenSalesForm(content);
    package.Desktop().Activate(package.Windows().MainWindow());
    boxes.Expect(AnswerOk, "The transaction number could not be read from the open form.");
    sort::cmdGo_Click();
    EXPECT_EQ(SentCount("%a"), 0);
    EXPECT_TRUE(Unchanged(invoice));
    EXPECT_NE(package.Windows().ActiveForm(), 0);  // still open
}

TEST_F(SortCommandTest, ATransactionOfAnotherCustomerIsNeverRewritten) {
    // The screen shows one customer; the number belongs to another customer's estimate.
    const qbsim::TxnView estimate = Txn(qbsim::TxnKind::Estimate, "2002");
    desktop::SalesFormContent content = qbsim::FormContentOf(estimate);
    content.customer_full_name = "Corrigan Marine";
    package.Windows().OpenSalesForm(content);
    package.Desktop().Activate(package.Windows().MainWindow());
    boxes.Expect(AnswerYes, "belongs to customer Bellweather Inn:Dining Room; nothing was changed");
    sort::cmdGo_Click();
    EXPECT_EQ(package.simulator()->CountOf("EstimateModRq"), 0);
    EXPECT_TRUE(Unchanged(estimate));
}

TEST_F(SortCommandTest, TheFormIsClosedWithAsManyAltAPressesAsItTakes) {
    struct Row {
        std::optional<int> presses_to_save;
        int presses_sent;
        bool sorted;
    };
    const Row rows[] = {{1, 1, true}, {3, 3, true}, {61, 61, true}, {std::nullopt, 61, false}};
    // Each sort leaves the transaction displayed again, and the next row sorts it from there.
    Open(qbsim::TxnKind::SalesReceipt, "4001");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.presses_to_save.value_or(0));
        const qbsim::TxnView before = Txn(qbsim::TxnKind::SalesReceipt, "4001");
        package.Desktop().ClearKeyLogs();
        package.simulator()->ClearLog();
        package.Windows().SetPressesToSave(row.presses_to_save);
        if (!row.sorted) boxes.Expect(AnswerYes, "Cannot save transaction");
        sort::cmdGo_Click();
        EXPECT_EQ(SentCount("%a"), row.presses_sent);
        EXPECT_EQ(package.simulator()->CountOf("SalesReceiptModRq"), row.sorted ? 1 : 0);
        if (!row.sorted) {
            EXPECT_TRUE(Unchanged(before));
        }
    }
}

TEST_F(SortCommandTest, AltAGoesOnlyToThePackageInFront) {
    const desktop::Hwnd lookalike = package.Windows().AddLookalikeWindow("Notes");
    package.Windows().SetPressesToSave(3);
    events.EveryPass([&] {
        // Another program comes to the front after the first Alt+A.
        if (SentCount("%a") == 1 && package.Desktop().GetForegroundWindow() != lookalike)
            package.Desktop().Activate(lookalike);
    });
    const auto before = Open(qbsim::TxnKind::Invoice, "1003");
    boxes.Expect(AnswerOk);  // the refusal to send keys to another window, named in its box
    sort::cmdGo_Click();
    EXPECT_EQ(SentCount("%a"), 1);
    EXPECT_TRUE(package.Desktop().KeysReceivedBy(lookalike).empty());
    EXPECT_TRUE(Unchanged(before));
}

TEST_F(SortCommandTest, EndDuringARunTakesEffectWhenTheRunHasEnded) {
    events.EveryPass([] {
        if (platform::frmMain().Get("lblCopyright").text == "Sending Modify to QB")
            sort::RequestProgramEnd();
    });
    const auto before = Open(qbsim::TxnKind::Invoice, "1001");
    try {
        sort::cmdGo_Click();
        FAIL() << "End did not end the program";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
    }
    EXPECT_EQ(package.simulator()->CountOf("TxnDisplayModRq"), 1);  // the run went to its end
    EXPECT_FALSE(Unchanged(before));
}

TEST_F(SortCommandTest, TheCustomerIsCachedThenQueriedByListIdOrNotAtAll) {
    auto customer_queries = [&] { return package.simulator()->CountOf("CustomerQueryRq"); };
    package.simulator()->SetKeepRequestTexts(true);
    Open(qbsim::TxnKind::Estimate, "2003");
    sort::cmdGo_Click();
    ASSERT_EQ(customer_queries(), 1);
    auto customer_request = [&] {
        for (const auto& request : package.simulator()->Requests())
            if (request.name == "CustomerQueryRq") return request.xml;
        return std::string();
    };
    EXPECT_NE(customer_request().find("<FullName>Corrigan Marine</FullName>"), std::string::npos);
    ASSERT_EQ(qb::customers().CustomerCache->size(), 1u);

    auto by_list_id = [&] { return customer_request().find("<ListID>") != std::string::npos; };
    package.simulator()->ClearLog();
    Open(qbsim::TxnKind::Estimate, "2003");
    sort::cmdGo_Click();
    EXPECT_EQ(customer_queries(), 1);
    EXPECT_TRUE(by_list_id());
    EXPECT_EQ(qb::customers().CustomerCache->size(), 1u);  // replaced in place

    package.simulator()->ClearLog();
    platform::frmMain().Get("chkSkipCustomerQueryEachTime").value = 1;
    Open(qbsim::TxnKind::Estimate, "2003");
    sort::cmdGo_Click();
    EXPECT_EQ(customer_queries(), 0);
}

TEST_F(SortCommandTest, InternalOptionsEndTheRunEarlyOrCloseTheSession) {
    platform::Control& options = platform::frmMain().Get("lstOptionsInternal");
    options.SetItemChecked("Phase One Only", true);
    Open(qbsim::TxnKind::Estimate, "2003");
    sort::cmdGo_Click();
    EXPECT_EQ(SentCount("%j"), 1);  // only the reading's own
    EXPECT_TRUE(qb::session().SessionOpen);

    options.SetItemChecked("Phase One Only", false);
    options.SetItemChecked("Close QB Each Time", true);
    Open(qbsim::TxnKind::Estimate, "2003");
    sort::cmdGo_Click();
    EXPECT_EQ(SentCount("%j"), 3);  // the reading's and the last phase's
    EXPECT_FALSE(qb::session().SessionOpen);
}
