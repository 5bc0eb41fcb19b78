#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/widgets/package_window.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "platform/sdk/session_manager.h"
#include "qb/session.h"
#include "test_environment.h"
#include "txn/txn_display.h"

namespace {

class PackageWindowTest : public testsupport::ProgramTest {
protected:
    PackageWindowTest()
        : package(qbsim::Company::Load(qbsim::CompanyFilePath())),
          installed([this] { return package.simulator(); }),
          screen(package.Desktop()),
          window(package) {}

    QTreeWidgetItem* Row(const QString& kind, const QString& number) {
        auto* list = window.findChild<QTreeWidget*>("transactionList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == kind && list->topLevelItem(i)->text(1) == number)
                return list->topLevelItem(i);
        return nullptr;
    }
    QStringList ShownItems() {
        auto* lines = window.findChild<QTableWidget*>("formLines");
        QStringList items;
        for (int row = 0; row < lines->rowCount(); ++row) items << lines->item(row, 0)->text().trimmed();
        return items;
    }
    QString Caption() { return window.findChild<QLabel*>("formCaption")->text(); }

    qbsim::Package package;
    sdk::ScopedPackage installed;
    desktop::ScopedDesktop screen;
    app::PackageWindow window;
};

TEST_F(PackageWindowTest, ListsTheSalesTransactionsOfEveryKind) {
    for (const auto& [kind, rows] : {std::pair{qbsim::TxnKind::Invoice, "Invoice"},
                                     std::pair{qbsim::TxnKind::Estimate, "Estimate"},
                                     std::pair{qbsim::TxnKind::SalesOrder, "SalesOrder"},
                                     std::pair{qbsim::TxnKind::SalesReceipt, "SalesReceipt"}}) {
        const auto txns = package.simulator()->company().Txns(kind);
        ASSERT_FALSE(txns.empty()) << rows;
        for (const auto& txn : txns)
            EXPECT_NE(Row(rows, QString::fromStdString(txn.ref_number)), nullptr)
                << rows << " " << txn.ref_number;
    }
}

TEST_F(PackageWindowTest, OpeningATransactionMakesItTheOpenSalesFormAndShowsItsLines) {
    EXPECT_EQ(Caption(), "No sales form is open");
    window.findChild<QTreeWidget*>("transactionList")->setCurrentItem(Row("Invoice", "1001"));
    window.findChild<QPushButton*>("openTransaction")->click();

    const auto txn = *package.simulator()->company().FindTxnByRefNumber(qbsim::TxnKind::Invoice, "1001");
    const desktop::Hwnd form = package.Windows().ActiveForm();
    ASSERT_NE(form, 0);
    EXPECT_EQ(package.Desktop().CurrentForeground(), package.Windows().MainWindow());
    const auto fields = package.Windows().HeaderFields(form);
    EXPECT_EQ(fields.front(), txn.customer_full_name);
    EXPECT_NE(std::find(fields.begin(), fields.end(), "1001"), fields.end());
    EXPECT_TRUE(Caption().startsWith("Create Invoices")) << Caption().toStdString();
    EXPECT_EQ(window.windowTitle().toStdString(),
              package.Desktop().GetWindowTextA(package.Windows().MainWindow(), 256));
    QStringList expected;
    for (const auto& line : txn.lines) {
        expected << QString::fromStdString(line.item_full_name);
        for (const auto& member : line.members) expected << QString::fromStdString(member.item_full_name);
    }
    EXPECT_EQ(ShownItems(), expected);
}

TEST_F(PackageWindowTest, FollowsTheFormClosedByKeysAndRedrawsItWhenDisplayedAgain) {
    ASSERT_TRUE(window.OpenByNumber("Invoice", "1002"));
    package.Desktop().SendKeys("%a", true);  // the package saves and closes its form
    window.Refresh();
    EXPECT_EQ(Caption(), "No sales form is open");

    const auto txn = *package.simulator()->company().FindTxnByRefNumber(qbsim::TxnKind::Invoice, "1002");
    ASSERT_TRUE(qb::QBOpen(2));
    EXPECT_TRUE(txn::TxnDisplayModSub(12, txn.txn_id));
    EXPECT_TRUE(Caption().startsWith("Create Invoices"));
    EXPECT_FALSE(ShownItems().isEmpty());
}

TEST_F(PackageWindowTest, OpeningANumberTheListDoesNotHoldOpensNothing) {
    EXPECT_FALSE(window.OpenByNumber("Invoice", "no such"));
    EXPECT_EQ(package.Windows().ActiveForm(), 0);
}

}  // namespace
