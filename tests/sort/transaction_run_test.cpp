// The transaction run's guards, each of which must end the run before anything is written, and
// the early ends of the Sort command's first phase.
#include <gtest/gtest.h>

#include "sort_run_fixture.h"

namespace {

using platform::box::AnswerOk;
using platform::box::AnswerYes;

struct DuplicateCase {
    qbsim::TxnKind kind;
    const char* ref_number;
    const char* modify;
    const char* kind_word;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.modify;
}

}  // namespace

class TransactionRun : public SortCommandTest {
protected:
    int ModifiesSent() const {
        int count = 0;
        for (const auto& request : package.simulator()->Requests())
            count += request.name.ends_with("ModRq") && request.name != "TxnDisplayModRq";
        return count;
    }

    // Invoice 1001's form, with what the screen shows changed.
    template <class Change>
    void OpenInvoiceWith(Change&& change) {
        desktop::SalesFormContent content =
            qbsim::FormContentOf(Txn(qbsim::TxnKind::Invoice, "1001"));
        change(content);
        package.Windows().OpenSalesForm(content);
        package.Desktop().Activate(package.Windows().MainWindow());
    }

    // A copy of the transaction with a new TxnID, as the package allows for estimates, sales
    // orders and sales receipts: their numbers need not be unique.
    void AddCopyOf(const qbsim::TxnView& txn) {
        pugi::xml_node original =
            package.simulator()->company().FindTxnNode(qbsim::RowOf(txn.kind), txn.txn_id);
        pugi::xml_node copy = original.parent().insert_copy_after(original, original);
        copy.child("TxnID").text().set((txn.txn_id + "-copy").c_str());
    }
};

TEST_F(TransactionRun, TwoKindsOfSalesFormOpenEndTheRunBeforeTheFormIsClosed) {
    const auto invoice = Open(qbsim::TxnKind::Invoice, "1001");
    // A second kind of form opens once the screen has been read.
    const qbsim::TxnView estimate = Txn(qbsim::TxnKind::Estimate, "2002");
    bool opened = false;
    events.EveryPass([&] {
        if (!opened && package.simulator()->CountOf("CustomerQueryRq") > 0) {
            package.OpenTransaction(qbsim::TxnKind::Estimate, estimate.txn_id);
            opened = true;
        }
    });
    boxes.Expect(AnswerOk, "Only 1 order type of transaction is supported");
    sort::cmdGo_Click();
    EXPECT_EQ(SentCount("%a"), 0);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceQueryRq"), 0);
    EXPECT_TRUE(Unchanged(invoice));
}

TEST_F(TransactionRun, ANumberWithoutATransactionEndsTheRunWithWhatWasNotFound) {
    desktop::SalesFormContent content =
        qbsim::FormContentOf(Txn(qbsim::TxnKind::SalesOrder, "3001"));
    content.ref_number = "3999";
    package.Windows().OpenSalesForm(content);
    package.Desktop().Activate(package.Windows().MainWindow());
    boxes.Expect(AnswerYes, "Sales Order 3999 for cust Shop Refit was not found")
        .Expect(AnswerYes,
                " Sales Orders 3999 for cust Abernethy Hardware:Shop Refit was not found");
    sort::cmdGo_Click();
    EXPECT_EQ(ModifiesSent(), 0);
}

class SameNumber : public TransactionRun, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(SameNumber, TwoTransactionsWithTheNumberAreNeitherOfThemRewritten) {
    const qbsim::TxnView txn = Txn(GetParam().kind, GetParam().ref_number);
    AddCopyOf(txn);
    package.OpenTransaction(GetParam().kind, txn.txn_id);
    boxes.Expect(AnswerYes, std::string(GetParam().kind_word) + " " + GetParam().ref_number +
                                " for cust " + txn.customer_full_name +
                                " has more than 1 transactions with the same #, count=2");
    sort::cmdGo_Click();
    EXPECT_EQ(package.simulator()->CountOf(GetParam().modify), 0);
    EXPECT_TRUE(Unchanged(txn));
}

INSTANTIATE_TEST_SUITE_P(
    KindsMatchedByNumberAlone, SameNumber,
    ::testing::Values(
        DuplicateCase{qbsim::TxnKind::Estimate, "2002", "EstimateModRq", " Estimates"},
        DuplicateCase{qbsim::TxnKind::SalesOrder, "3001", "SalesOrderModRq", " Sales Orders"},
        DuplicateCase{qbsim::TxnKind::SalesReceipt, "4002", "SalesReceiptModRq", "Sales Receipts"}),
    [](const auto& param_info) { return std::string(param_info.param.modify); });

TEST_F(TransactionRun, APackageThatCannotBeActivatedEndsTheRunWithAMessage) {
    const auto before = Open(qbsim::TxnKind::Invoice, "1001");
    // The package's window loses its title once the first phase has activated it.
    bool renamed = false;
    events.EveryPass([&] {
        if (!renamed && Traced("Do back Ground -Getting AppActivate ")) {
            package.Desktop().SetWindowText(package.Windows().MainWindow(), "Untitled");
            renamed = true;
        }
    });
    boxes.Expect(AnswerYes,
                 "Do Back Ground Err=5 QuickBooks\xC2\xAE could not be brought to the "
                 "front: no window titled Harrowgate Lantern Works");
    sort::cmdGo_Click();
    EXPECT_EQ(SentCount("%a"), 0);
    EXPECT_TRUE(Unchanged(before));
}

// ---- the first phase's early ends ------------------------------------------------------------

TEST_F(TransactionRun, ANegativeNumberEndsTheRunBeforeTheForm) {
    OpenInvoiceWith([](desktop::SalesFormContent& content) { content.ref_number = "-12"; });
    services::errorState().DebugMode = true;  // which keeps the run's last status on the line
    sort::cmdGo_Click();
    EXPECT_EQ(platform::frmMain().Get("lblCopyright").text, "EstN < 0");
    EXPECT_EQ(SentCount("%a"), 0);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceQueryRq"), 0);
}

TEST_F(TransactionRun, ANumberBeyondAWholeNumberEndsTheRunWithTheOverflow) {
    OpenInvoiceWith([](desktop::SalesFormContent& content) { content.ref_number = "99999999999"; });
    boxes.Expect(AnswerOk, "Do the screen Err=6 Overflow");
    sort::cmdGo_Click();
    EXPECT_EQ(SentCount("%a"), 0);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceQueryRq"), 0);
}

TEST_F(TransactionRun, AFormWithoutACustomerEndsTheRunWithANotice) {
    OpenInvoiceWith([](desktop::SalesFormContent& content) { content.customer_full_name.clear(); });
    boxes.Expect(AnswerOk, "No customer or Transaction Window found or is not open or is hidden");
    sort::cmdGo_Click();
    EXPECT_EQ(package.simulator()->CountOf("CustomerQueryRq"), 0);
    EXPECT_EQ(SentCount("%a"), 0);
}

TEST_F(TransactionRun, ThePackagesWindowGoneBeforeTheRunEndsTheProgram) {
    Open(qbsim::TxnKind::Invoice, "1001");
    events.EveryPass([&] {
        if (package.simulator()->CountOf("CustomerQueryRq") > 0)
            package.Desktop().SetWindowText(package.Windows().MainWindow(), "Untitled");
    });
    boxes.Expect(AnswerOk, "Can not find app screen51 ");
    try {
        sort::cmdGo_Click();
        FAIL() << "the program went on without the package's window";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
    }
    EXPECT_EQ(SentCount("%a"), 0);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceQueryRq"), 0);
}
