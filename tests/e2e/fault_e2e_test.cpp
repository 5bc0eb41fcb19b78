#include <gtest/gtest.h>

#include "e2e_fixture.h"
#include "platform/runtime_error.h"

namespace {

using platform::box::AnswerOk;
using platform::box::AnswerYes;

// How the invoice stands after a failed run: as it was, or rewritten in full.
enum class Outcome { Unchanged, Rewritten };

}  // namespace

class FaultDuringARun : public EndToEnd {
protected:
    FaultDuringARun() {
        StartUp();
        Criteria({"Item Name", "Desc"});
        before = Txn(qbsim::TxnKind::Invoice, "1001");
        package.OpenTransaction(qbsim::TxnKind::Invoice, before.txn_id);
        package.simulator()->ClearLog();
    }

    void ExpectOutcome(Outcome outcome) {
        const qbsim::TxnView after =
            *package.simulator()->company().FindTxn(qbsim::TxnKind::Invoice, before.txn_id);
        const auto expected = outcome == Outcome::Unchanged ? before.lines : e2e::ExpectedLines(before.lines);
        ASSERT_EQ(after.lines.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(after.lines[i].item_full_name, expected[i].item_full_name) << i;
            EXPECT_EQ(after.lines[i].desc, expected[i].desc) << i;
            if (outcome == Outcome::Unchanged) {
                EXPECT_EQ(after.lines[i].txn_line_id, expected[i].txn_line_id) << i;
            }
        }
        EXPECT_TRUE(platform::frmMain().Get("cmdGo").enabled);
    }

    qbsim::TxnView before;
};

TEST_F(FaultDuringARun, TheCustomerQueryFails) {
    package.simulator()->FailWithError("CustomerQueryRq", platform::errnum::SdkNotRunning, "gone");
    boxes.Expect(AnswerYes, "Customer Query Sub Err=-2147220458 gone")
        .Expect(AnswerOk, "Customer not found in QuickBooks");
    sort::cmdGo_Click();
    ExpectOutcome(Outcome::Unchanged);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceQueryRq"), 0);
}

TEST_F(FaultDuringARun, TheTransactionQueryFails) {
    package.simulator()->FailWithError("InvoiceQueryRq", platform::errnum::SdkNotRunning, "gone");
    // The query shows its error; the adapter and then the run say what was not found.
    boxes.Expect(AnswerOk, "Invoice Query sub err=-2147220458 gone")
        .Expect(AnswerYes, "No Invoice 1001 for cust Garden Terrace was not found")
        .Expect(AnswerYes, " Invoices 1001 for cust Bellweather Inn:Garden Terrace was not found");
    sort::cmdGo_Click();
    ExpectOutcome(Outcome::Unchanged);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceModRq"), 0);
}

TEST_F(FaultDuringARun, TheModifyIsRefused) {
    package.simulator()->FailWithStatus("InvoiceModRq", {3170, "Error", "The record is in use"});
    boxes.Expect(AnswerYes, " InvoicesMOD Status: Code = 3170, Message = The record is in use");
    sort::cmdGo_Click();
    ExpectOutcome(Outcome::Unchanged);
    EXPECT_EQ(package.simulator()->CountOf("TxnDisplayModRq"), 0);
}

TEST_F(FaultDuringARun, AnInvoiceEditedElsewhereSinceItWasReadIsNotOverwritten) {
    // Someone saves the invoice in the package between the run's query and its modify.
    bool edited = false;
    events.EveryPass([&] {
        if (edited || package.simulator()->CountOf("InvoiceQueryRq") != 1) return;
        qbsim::Company& company = package.simulator()->company();
        company.FindTxnNode(qbsim::RowOf(qbsim::TxnKind::Invoice), before.txn_id)
            .child("EditSequence")
            .text()
            .set("1900000000");
        edited = true;
    });
    boxes.Expect(AnswerYes, " InvoicesMOD Status: Code = 3200");
    sort::cmdGo_Click();
    ASSERT_TRUE(edited);
    ExpectOutcome(Outcome::Unchanged);
}

TEST_F(FaultDuringARun, TheCustomFieldBatchFails) {
    platform::frmMain().Get("chkSKIPCFs").value = 0;  // the batch is sent
    package.simulator()->FailWithError("DataExtModRq", platform::errnum::SdkNotRunning, "gone",
                                       qbsim::Repeat::Always);
    // The run says which fields stayed behind: here all of them.
    boxes.Expect(AnswerYes, "gone")
        .Expect(AnswerOk, "did not copy Bin (line 1), Bin (line 9), Color (line 10).");
    sort::cmdGo_Click();
    ExpectOutcome(Outcome::Rewritten);
}

TEST_F(FaultDuringARun, TheDisplayRequestFails) {
    package.simulator()->FailWithStatus("TxnDisplayModRq", {3250, "Error", "Display is not available"});
    boxes.Expect(AnswerOk, "Display is not available");
    sort::cmdGo_Click();
    ExpectOutcome(Outcome::Rewritten);
}
