#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixture.h"

namespace {

struct KindCase {
    qbsim::TxnKind kind;
    const char* ref_number;
    const char* name;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name << " " << c.ref_number; }

}  // namespace

class SortEachKind : public EndToEnd, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SortEachKind, RewritesTheOpenTransactionInOrderKeepingEveryLine) {
    StartUp();
    const qbsim::TxnView before = Txn(GetParam().kind, GetParam().ref_number);
    package.OpenTransaction(GetParam().kind, before.txn_id);
    Criteria({"Item Name", "Desc"});

    sort::cmdGo_Click();

    const qbsim::TxnView after = *package.simulator()->company().FindTxn(GetParam().kind, before.txn_id);
    const auto expected = e2e::ExpectedLines(before.lines);
    ASSERT_EQ(after.lines.size(), expected.size());
    std::vector<std::string> before_items, after_items;
    for (const auto& l : before.lines) before_items.push_back(l.item_full_name);
    for (const auto& l : after.lines) after_items.push_back(l.item_full_name);
    EXPECT_NE(after_items, before_items) << "the sample transaction was already in order";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(after.lines[i].item_full_name, expected[i].item_full_name);
        EXPECT_EQ(after.lines[i].desc, expected[i].desc);
        EXPECT_TRUE(e2e::SameNumber(after.lines[i].amount, expected[i].amount));
        // A price or a discount's percentage is kept (the package may write it with other zeros).
        EXPECT_TRUE(e2e::SameNumber(after.lines[i].rate, expected[i].rate))
            << after.lines[i].rate << " vs " << expected[i].rate;
        EXPECT_TRUE(e2e::SameNumber(after.lines[i].quantity, expected[i].quantity));
        EXPECT_EQ(after.lines[i].is_group, expected[i].is_group);
        const bool kept = expected[i].is_group || qb::IsSubtotalOrSalesTaxItem(expected[i].item_full_name) ||
                          expected[i].item_full_name.empty() || expected[i].desc.empty();
        if (kept) {
            EXPECT_EQ(after.lines[i].txn_line_id, expected[i].txn_line_id);
        }
        if (expected[i].is_group) {
            EXPECT_EQ(after.lines[i].members.size(), expected[i].members.size());
        }
    }
    // The transaction is shown again with the focus on its customer.
    const desktop::Hwnd form = package.Windows().ActiveForm();
    ASSERT_NE(form, 0);
    EXPECT_EQ(package.Windows().HeaderFields(form).at(0), before.customer_full_name);
    EXPECT_EQ(package.Windows().FocusedField(form), 0);
    EXPECT_EQ(platform::frmMain().Get("lblCopyright").text, sort::RestingText());
    EXPECT_TRUE(platform::frmMain().Get("cmdGo").enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SortEachKind,
    ::testing::Values(KindCase{qbsim::TxnKind::Invoice, "1001", "Invoice"},
                      KindCase{qbsim::TxnKind::Estimate, "2002", "Estimate"},
                      KindCase{qbsim::TxnKind::SalesOrder, "3001", "SalesOrder"},
                      KindCase{qbsim::TxnKind::SalesReceipt, "4002", "SalesReceipt"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });
