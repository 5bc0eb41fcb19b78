// Every member of every line survives a Sort: the package's lines before and after, compared as
// sets keyed by everything a line holds, for each kind, with custom-field copying on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "e2e_fixture.h"

namespace {

using platform::box::AnswerOk;

// A line as the package holds it: each member's text by name (a reference's ListID and FullName,
// numbers as numbers, each custom field under its own name), without its TxnLineID unless asked.
std::string LineKey(pugi::xml_node line, bool with_line_id) {
    static const std::set<std::string> numbers{"Quantity", "Rate",     "RatePercent",
                                               "Amount",   "Invoiced", "TotalAmount"};
    std::map<std::string, std::string> members;
    for (pugi::xml_node member : line.children()) {
        std::string name = member.name();
        if (name == "TxnLineID" && !with_line_id) continue;
        std::string text;
        if (name == "DataExtRet") {
            name += ":" + std::string(member.child_value("DataExtName"));
            text = member.child_value("DataExtValue");
        } else if (member.first_element_by_path("FullName")) {
            text = std::string(member.child_value("ListID")) + "/" + member.child_value("FullName");
        } else if (member.first_child().type() == pugi::node_element) {
            text = LineKey(member, true);  // a group's member line, kept with the group
        } else if (numbers.count(name)) {
            std::ostringstream number;
            number << std::stod(member.child_value());
            text = number.str();
        } else {
            text = member.child_value();
        }
        while (members.count(name)) name += "'";  // a group's several member lines
        members[name] = text;
    }
    std::string key;
    for (const auto& [name, text] : members) key += name + "=" + text + "; ";
    return key;
}

struct LinesCase {
    qbsim::TxnKind kind;
    const char* ref_number;
    bool copy_custom_fields;
    const char* name;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class EveryLineMember : public EndToEnd, public ::testing::WithParamInterface<LinesCase> {
protected:
    pugi::xml_node Node(const std::string& txn_id) const {
        return package.simulator()->company().FindTxnNode(qbsim::RowOf(GetParam().kind), txn_id);
    }
    std::vector<pugi::xml_node> LinesOf(pugi::xml_node txn) const {
        const qbsim::TxnKindRow& row = qbsim::RowOf(GetParam().kind);
        std::vector<pugi::xml_node> lines;
        for (pugi::xml_node child : txn.children())
            if (child.name() == row.LineRet() || child.name() == row.LineGroupRet())
                lines.push_back(child);
        return lines;
    }
};

TEST_P(EveryLineMember, IsOnTheLineAfterASort) {
    StartUp();
    if (GetParam().copy_custom_fields) platform::frmMain().Get("chkSKIPCFs").value = 0;
    const qbsim::TxnKindRow& row = qbsim::RowOf(GetParam().kind);
    const qbsim::TxnView view = Txn(GetParam().kind, GetParam().ref_number);
    // What every line must hold afterwards: a line that takes part in the order loses only its
    // TxnLineID, its invoiced quantity of 0 (the package's to give) and the custom fields the
    // settings do not carry over (none while copying is off; those named Other... always). The others, and a sales order line already invoiced in part,
    // stay as they are, TxnLineID and all; lines with neither item nor description are dropped.
    std::vector<std::string> expected;
    std::set<std::string> kept_ids;
    std::vector<std::string> before_order;
    for (pugi::xml_node line : LinesOf(Node(view.txn_id))) {
        const std::string item = line.child("ItemRef").child_value("FullName");
        const std::string desc = line.child_value("Desc");
        before_order.push_back(item + desc);
        const std::string invoiced_text = line.child_value("Invoiced");
        const bool invoiced = !invoiced_text.empty() && std::stod(invoiced_text) != 0;
        if (line.name() != row.LineRet() || qb::IsSubtotalOrSalesTaxItem(item) ||
            item.empty() != desc.empty() || invoiced) {
            kept_ids.insert(line.child_value("TxnLineID"));
            expected.push_back(LineKey(line, true));
            continue;
        }
        if (item.empty()) continue;
        pugi::xml_document scratch;
        pugi::xml_node carried = scratch.append_copy(line);
        carried.remove_child("Invoiced");
        for (pugi::xml_node field = carried.child("DataExtRet"); field;) {
            pugi::xml_node next = field.next_sibling("DataExtRet");
            const std::string name = field.child_value("DataExtName");
            if (!GetParam().copy_custom_fields || name.starts_with("Other"))
                carried.remove_child(field);
            field = next;
        }
        expected.push_back(LineKey(carried, false));
    }
    package.OpenTransaction(GetParam().kind, view.txn_id);
    Criteria({"Item Name", "Desc"});

    sort::cmdGo_Click();

    std::vector<std::string> after;
    std::vector<std::string> after_order;
    for (pugi::xml_node line : LinesOf(Node(view.txn_id))) {
        after_order.push_back(std::string(line.child("ItemRef").child_value("FullName")) +
                              line.child_value("Desc"));
        after.push_back(LineKey(line, kept_ids.count(line.child_value("TxnLineID")) > 0));
    }
    EXPECT_NE(after_order, before_order) << "the lines were already in order";
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndCopying, EveryLineMember,
    ::testing::Values(LinesCase{qbsim::TxnKind::Invoice, "1101", false, "InvoiceCopyOff"},
                      LinesCase{qbsim::TxnKind::Invoice, "1101", true, "InvoiceCopyOn"},
                      LinesCase{qbsim::TxnKind::Estimate, "2101", false, "EstimateCopyOff"},
                      LinesCase{qbsim::TxnKind::Estimate, "2101", true, "EstimateCopyOn"},
                      LinesCase{qbsim::TxnKind::SalesOrder, "3101", false, "SalesOrderCopyOff"},
                      LinesCase{qbsim::TxnKind::SalesOrder, "3101", true, "SalesOrderCopyOn"},
                      LinesCase{qbsim::TxnKind::SalesReceipt, "4101", false, "SalesReceiptCopyOff"},
                      LinesCase{qbsim::TxnKind::SalesReceipt, "4101", true, "SalesReceiptCopyOn"},
                      // The transactions whose lines hold groups, subtotals and blank lines.
                      LinesCase{qbsim::TxnKind::Invoice, "1001", true, "GroupsInvoice"},
                      LinesCase{qbsim::TxnKind::SalesOrder, "3001", true, "GroupsSalesOrder"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A line member that the session's qbXML version cannot write back would be lost: the run stops
// before anything is sent.
TEST_F(EndToEnd, ALineMemberTheSessionsVersionCannotWriteStopsTheRunBeforeAnythingChanges) {
    package.simulator()->SetSupportedVersions({"1.0", "2.0", "2.1", "3.0", "4.0", "5.0", "6.0"});
    StartUp();
    const qbsim::TxnView before = Txn(qbsim::TxnKind::Invoice, "1101");
    package.OpenTransaction(qbsim::TxnKind::Invoice, before.txn_id);
    Criteria({"Item Name"});
    boxes.Expect(AnswerOk,
                 "Line 5 has a unit of measure that QuickBooks\xC2\xAE takes back only "
                 "from qbXML version 7.0 on; this session uses 6.0. Nothing was changed.");

    sort::cmdGo_Click();

    const qbsim::TxnView after =
        *package.simulator()->company().FindTxn(qbsim::TxnKind::Invoice, before.txn_id);
    EXPECT_EQ(after.edit_sequence, before.edit_sequence);
    EXPECT_EQ(package.simulator()->CountOf("InvoiceModRq"), 0);
}
