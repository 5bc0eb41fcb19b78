#include <gtest/gtest.h>

#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "qbsim_fixture.h"

using qbsim::TxnKind;

class PackageTest : public testsupport::ProgramTest {
protected:
    qbsim::Package package{qbsim::Company::Load(qbsim::CompanyFilePath())};
};

TEST_F(PackageTest, AnOpenedTransactionShowsItsHeaderWithTheFocusOnTheCustomer) {
    const qbsim::TxnView invoice = package.simulator()->company().Txns(TxnKind::Invoice).at(0);
    const desktop::Hwnd form = package.OpenTransaction(TxnKind::Invoice, invoice.txn_id);
    EXPECT_EQ(package.Windows().ActiveForm(), form);
    EXPECT_EQ(package.Desktop().GetForegroundWindow(), package.Windows().MainWindow());
    const auto fields = package.Windows().HeaderFields(form);
    ASSERT_GE(fields.size(), 5u);
    EXPECT_EQ(fields[0], invoice.customer_full_name);
    EXPECT_EQ(fields[2], invoice.template_full_name);
    const std::string date = invoice.txn_date;  // yyyy-mm-dd, shown as mm/dd/yyyy
    EXPECT_EQ(fields[3], date.substr(5, 2) + "/" + date.substr(8, 2) + "/" + date.substr(0, 4));
    EXPECT_EQ(fields[4], invoice.ref_number);
    EXPECT_EQ(package.Windows().FocusedField(form), 0);
}

TEST_F(PackageTest, ADisplayRequestOpensTheTransactionsForm) {
    const qbsim::TxnView order = package.simulator()->company().Txns(TxnKind::SalesOrder).at(0);
    qbsim::Simulator& simulator = *package.simulator();
    simulator.OpenConnection("", "test");
    const std::string ticket = simulator.BeginSession("", 2);
    simulator.ProcessRequest(ticket, qbsim_test::RequestDoc(
        "<TxnDisplayModRq><TxnDisplayModType>SalesOrder</TxnDisplayModType><TxnID>" +
        order.txn_id + "</TxnID></TxnDisplayModRq>"));
    const desktop::Hwnd form = package.Windows().ActiveForm();
    ASSERT_NE(form, 0);
    EXPECT_EQ(package.Windows().HeaderFields(form)[0], order.customer_full_name);
    EXPECT_EQ(package.Desktop().GetWindowTextA(form, 256).rfind("Create Sales Orders", 0), 0u);
}
