// Modify and add requests of the four transaction kinds: the lines a modify gives replace the
// transaction's lines in its order (-1 adds, an existing TxnLineID keeps that line with its
// custom fields, lines left out go), amounts are computed, EditSequence moves on, and a refused
// request changes nothing at all.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/qbsim/txn_kinds.h"
#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using Names = std::vector<std::string>;
using qbsim::CustomField;
using qbsim::LineView;
using qbsim::TxnKindRow;
using qbsim::TxnView;

std::string ModRq(const std::string& body, const std::string& txn = "{B}-T1",
                  const std::string& es = "7") {
    return "<{B}ModRq requestID=\"m\"><{B}Mod><TxnID>" + txn + "</TxnID><EditSequence>" + es +
           "</EditSequence>" + body + "</{B}Mod></{B}ModRq>";
}

Names LineIds(const std::vector<LineView>& lines) {
    Names ids;
    for (const LineView& l : lines) ids.push_back(l.txn_line_id);
    return ids;
}

class TxnModify : public SmallCompanyTest, public ::testing::WithParamInterface<TxnKindRow> {
protected:
    TxnView T1() { return *company.FindTxn(GetParam().kind, std::string(GetParam().base) + "-T1"); }
    std::string B(const std::string& suffix) { return std::string(GetParam().base) + suffix; }
    void AskMod(const std::string& body) { Ask(ForKind(ModRq(body), GetParam())); }
};

TEST_P(TxnModify, LinesAreReplacedInTheOrderGiven) {
    AskMod(
        "<{B}LineMod><TxnLineID>{B}-L3</TxnLineID></{B}LineMod>"
        "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>bracket</FullName></ItemRef>"
        "<Quantity>3</Quantity><Rate>10.00</Rate></{B}LineMod>"
        "<{B}LineGroupMod><TxnLineID>{B}-L2</TxnLineID></{B}LineGroupMod>");
    ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0) << Rs().attribute("statusMessage").value();
    ASSERT_STREQ(Rs().attribute("requestID").value(), "m");

    TxnView txn = T1();
    ASSERT_EQ(txn.lines.size(), 3u);
    EXPECT_EQ(txn.lines[0].txn_line_id, B("-L3"));
    EXPECT_EQ(txn.lines[0].desc, "Note");
    const LineView& added = txn.lines[1];
    EXPECT_EQ(added.txn_line_id, "1000-1767225600");  // the company's next id (nextId 4096)
    EXPECT_EQ(added.item_full_name, "Bracket");
    EXPECT_EQ(added.amount, "30.00");
    const LineView& group = txn.lines[2];
    EXPECT_TRUE(group.is_group);
    EXPECT_EQ(group.txn_line_id, B("-L2"));
    EXPECT_EQ(LineIds(group.members), (Names{B("-M1"), B("-M2")}));
    EXPECT_EQ(group.custom_fields, (std::vector<CustomField>{{"Color", "Blue"}}));
    EXPECT_EQ(txn.edit_sequence, "8");

    // the answer is the modified record with its lines, though the request asked for none
    pugi::xml_node ret = Rs().child(GetParam().Ret().c_str());
    EXPECT_STREQ(ret.child_value("EditSequence"), "8");
    EXPECT_STREQ(ret.child_value("TimeModified"), "2026-12-18T09:30:00");
    EXPECT_EQ(Texts(ret, GetParam().LineRet().c_str(), "TxnLineID"),
              (Names{B("-L3"), "1000-1767225600"}));
    EXPECT_TRUE(company.Changed());
}

TEST_P(TxnModify, KeptLinesTakeTheFieldsTheRequestSets) {
    AskMod(
        "<{B}LineMod><TxnLineID>{B}-L1</TxnLineID><Desc/><Quantity>3</Quantity></{B}LineMod>"
        "<{B}LineMod><TxnLineID>-1</TxnLineID><Desc>Priced by hand</Desc><Quantity>2</Quantity>"
        "<Rate>10.00</Rate><Amount>25.00</Amount></{B}LineMod>"
        "<{B}LineMod><TxnLineID>-1</TxnLineID><Desc>By the "
        "rate</Desc><Rate>12.5</Rate></{B}LineMod>"
        "<{B}LineMod><TxnLineID>-1</TxnLineID><Desc>Words only</Desc></{B}LineMod>");
    TxnView txn = T1();
    ASSERT_EQ(txn.lines.size(), 4u);
    EXPECT_EQ(txn.lines[0].desc, "");          // an empty element clears the field
    EXPECT_EQ(txn.lines[0].amount, "300.00");  // recomputed from the new quantity
    EXPECT_EQ(txn.lines[0].item_full_name, "Lantern");
    EXPECT_EQ(txn.lines[0].custom_fields, (std::vector<CustomField>{{"Color", "Red"}}));
    EXPECT_EQ(txn.lines[1].amount, "25.00");  // an amount given stands
    EXPECT_EQ(txn.lines[2].amount, "12.50");
    EXPECT_EQ(txn.lines[3].amount, "");
}

TEST_P(TxnModify, HeaderOnlyModifyLeavesTheLines) {
    std::vector<LineView> before = T1().lines;
    // an estimate has no ship method; its memo still goes before the lines
    const bool ships = GetParam().kind != qbsim::TxnKind::Estimate;
    AskMod(std::string(ships ? "<ShipMethodRef><FullName>ups</FullName></ShipMethodRef>" : "") +
           "<Memo>changed</Memo>");
    ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0) << Rs().attribute("statusMessage").value();
    TxnView txn = T1();
    EXPECT_EQ(LineIds(txn.lines), LineIds(before));
    EXPECT_EQ(txn.lines[1].members.size(), 2u);
    pugi::xml_node ret = company.FindTxnNode(GetParam(), B("-T1"));
    EXPECT_STREQ(ret.child_value("Memo"), "changed");
    if (ships) {
        EXPECT_STREQ(ret.child("ShipMethodRef").child_value("ListID"), "SM1");
        EXPECT_STREQ(ret.child("ShipMethodRef").child_value("FullName"), "UPS");
    }
    // the package's element order: the ship method before the memo, both before the lines
    std::vector<std::string> order;
    for (pugi::xml_node child : ret.children()) order.emplace_back(child.name());
    auto at = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    if (ships) {
        EXPECT_LT(at("ShipMethodRef"), at("Memo"));
    }
    EXPECT_LT(at("Memo"), at(GetParam().LineRet()));
}

TEST_P(TxnModify, NewGroupLineTakesItsMembersFromTheGroupItem) {
    AskMod(
        "<{B}LineGroupMod><TxnLineID>-1</TxnLineID><ItemGroupRef><FullName>Kit</FullName></"
        "ItemGroupRef>"
        "<Quantity>2</Quantity></{B}LineGroupMod>");
    TxnView txn = T1();
    ASSERT_EQ(txn.lines.size(), 1u);
    const LineView& group = txn.lines[0];
    EXPECT_TRUE(group.is_group);
    EXPECT_EQ(group.item_full_name, "Kit");
    EXPECT_EQ(group.desc, "Kit of parts");
    ASSERT_EQ(group.members.size(), 2u);
    EXPECT_EQ(group.members[0].item_full_name, "Bracket");
    EXPECT_EQ(group.members[0].quantity, "4");
    EXPECT_EQ(group.members[0].amount, "40.00");
    EXPECT_EQ(group.members[1].item_full_name, "Lantern");
    EXPECT_EQ(group.members[1].amount, "200.00");
    EXPECT_EQ(group.amount, "240.00");
}

TEST_P(TxnModify, KeptGroupTakesTheMembersTheRequestGives) {
    AskMod(
        "<{B}LineGroupMod><TxnLineID>{B}-L2</TxnLineID>"
        "<{B}LineMod><TxnLineID>{B}-M2</TxnLineID></{B}LineMod>"
        "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><ListID>I4</ListID></ItemRef><Quantity>1</"
        "Quantity>"
        "<Rate>100.00</Rate></{B}LineMod></{B}LineGroupMod>");
    TxnView txn = T1();
    ASSERT_EQ(txn.lines.size(), 1u);
    const LineView& group = txn.lines[0];
    ASSERT_EQ(group.members.size(), 2u);
    EXPECT_EQ(group.members[0].txn_line_id, B("-M2"));
    EXPECT_EQ(group.members[1].item_full_name, "Lantern");
    EXPECT_EQ(group.amount, "200.00");
    EXPECT_EQ(group.custom_fields, (std::vector<CustomField>{{"Color", "Blue"}}));
}

TEST_P(TxnModify, NewLineTakesWhatItsRequestLeavesOutFromTheItem) {
    AskMod(
        "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Bracket</FullName></ItemRef>"
        "<Quantity>2</Quantity></{B}LineMod>"
        "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Bracket</FullName></ItemRef>"
        "<Desc/><Rate/><Amount>5.00</Amount><SalesTaxCodeRef><FullName/></SalesTaxCodeRef>"
        "</{B}LineMod>");
    ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0) << Rs().attribute("statusMessage").value();
    TxnView txn = T1();
    ASSERT_EQ(txn.lines.size(), 2u);
    EXPECT_EQ(txn.lines[0].desc, "Bracket");  // the item's own
    EXPECT_EQ(txn.lines[0].rate, "10.00");
    EXPECT_EQ(txn.lines[0].amount, "20.00");
    // given empty, they stay empty
    pugi::xml_node second = company.FindTxnNode(GetParam(), B("-T1")).child(GetParam().LineRet().c_str()).next_sibling();
    EXPECT_FALSE(second.child("Desc"));
    EXPECT_FALSE(second.child("Rate"));
    EXPECT_FALSE(second.child("SalesTaxCodeRef"));
    EXPECT_STREQ(second.child_value("Amount"), "5.00");
}

TEST_P(TxnModify, NewLinesBringTheHeaderTotalsUpToDate) {
    AskMod(
        "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Bracket</FullName></ItemRef>"
        "<Quantity>3</Quantity><Rate>10.00</Rate></{B}LineMod>"
        "<{B}LineMod><TxnLineID>{B}-L1</TxnLineID></{B}LineMod>");
    ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0) << Rs().attribute("statusMessage").value();
    pugi::xml_node ret = company.FindTxnNode(GetParam(), B("-T1"));
    EXPECT_STREQ(ret.child_value("Subtotal"), "130.00");
    const char* total = GetParam().kind == qbsim::TxnKind::Invoice ? "BalanceRemaining"
                                                                    : "TotalAmount";
    EXPECT_STREQ(ret.child_value(total), "130.00");
}

// The tax is the record's percentage of the lines whose code is a taxable one, the code matched
// by name without regard to case.
TEST_P(TxnModify, TaxIsTakenOnTheTaxableLinesAtTheRecordsPercentage) {
    company.FindTxnNode(GetParam(), B("-T1")).append_child("SalesTaxPercentage").text().set("8.0");
    AskMod(
        "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Bracket</FullName></ItemRef>"
        "<Quantity>3</Quantity><Rate>10.00</Rate>"
        "<SalesTaxCodeRef><FullName>tax</FullName></SalesTaxCodeRef></{B}LineMod>"
        "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Bracket</FullName></ItemRef>"
        "<Quantity>1</Quantity><Rate>10.00</Rate>"
        "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></{B}LineMod>");
    ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0) << Rs().attribute("statusMessage").value();
    pugi::xml_node ret = company.FindTxnNode(GetParam(), B("-T1"));
    EXPECT_STREQ(ret.child_value("Subtotal"), "40.00");
    EXPECT_STREQ(ret.child_value("SalesTaxTotal"), "2.40");
    const char* total = GetParam().kind == qbsim::TxnKind::Invoice ? "BalanceRemaining"
                                                                    : "TotalAmount";
    EXPECT_STREQ(ret.child_value(total), "42.40");
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TxnModify, ::testing::ValuesIn(qbsim::TxnKinds()));

struct Refusal {
    const char* what;
    std::string request;
    int code;
};

class RefusedModify : public SmallCompanyTest,
                      public ::testing::WithParamInterface<std::tuple<TxnKindRow, Refusal>> {};

TEST_P(RefusedModify, ChangesNothing) {
    const auto& [row, refusal] = GetParam();
    std::string before = company.ToXml();
    Ask(ForKind(refusal.request, row));
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), refusal.code)
        << Rs().attribute("statusMessage").value();
    EXPECT_STREQ(Rs().attribute("statusSeverity").value(), "Error");
    EXPECT_FALSE(Rs().first_child());
    EXPECT_EQ(company.ToXml(), before);
    EXPECT_FALSE(company.Changed());
}

const std::string kKeepL3 = "<{B}LineMod><TxnLineID>{B}-L3</TxnLineID></{B}LineMod>";
const std::string kNewLine = "<{B}LineMod><TxnLineID>-1</TxnLineID><Desc>new</Desc></{B}LineMod>";

const Refusal kRefusals[] = {
    {"stale edit sequence", ModRq(kNewLine + kKeepL3, "{B}-T1", "6"), 3200},
    {"unknown transaction", ModRq(kNewLine, "{B}-T9"), 3120},
    {"unknown line", ModRq(kNewLine + "<{B}LineMod><TxnLineID>{B}-L9</TxnLineID></{B}LineMod>"),
     3120},
    {"a line kept twice", ModRq(kKeepL3 + kNewLine + kKeepL3), 3120},
    {"a group's member as a line of its own",
     ModRq(kNewLine + "<{B}LineMod><TxnLineID>{B}-M1</TxnLineID></{B}LineMod>"), 3120},
    {"a group line as a plain line",
     ModRq(kNewLine + "<{B}LineMod><TxnLineID>{B}-L2</TxnLineID></{B}LineMod>"), 3120},
    {"a plain line as a group line",
     ModRq(kNewLine + "<{B}LineGroupMod><TxnLineID>{B}-L1</TxnLineID></{B}LineGroupMod>"), 3120},
    {"another transaction's line",
     ModRq(kNewLine + "<{B}LineMod><TxnLineID>{B}-L4</TxnLineID></{B}LineMod>"), 3120},
    {"unknown item",
     ModRq(kNewLine +
           "<{B}LineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>000ItemTest</FullName>"
           "</ItemRef></{B}LineMod>"),
     3140},
    {"unknown customer", ModRq("<CustomerRef><FullName>Nobody</FullName></CustomerRef>" + kNewLine),
     3140},
    {"a group line of an item that is no group",
     ModRq(kNewLine +
           "<{B}LineGroupMod><TxnLineID>-1</TxnLineID><ItemGroupRef><FullName>Bracket</FullName>"
           "</ItemGroupRef></{B}LineGroupMod>"),
     3140},
    {"a quantity that is no number",
     ModRq(kNewLine + "<{B}LineMod><TxnLineID>-1</TxnLineID><Quantity>two</Quantity></{B}LineMod>"),
     3040},
    {"a date that is no date", ModRq("<TxnDate>2026-13-01</TxnDate>" + kNewLine), 3020},
};

INSTANTIATE_TEST_SUITE_P(AllKinds, RefusedModify,
                         ::testing::Combine(::testing::ValuesIn(qbsim::TxnKinds()),
                                            ::testing::ValuesIn(kRefusals)));

TEST_F(SmallCompanyTest, ModifyWithThirtyThousandLinesIsAnsweredQuickly) {
    std::string lines;
    for (int i = 0; i < 30000; ++i) {
        lines +=
            "<InvoiceLineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Bracket</FullName></"
            "ItemRef>"
            "<Desc>line " +
            std::to_string(i) + "</Desc><Quantity>1</Quantity><Rate>10.00</Rate></InvoiceLineMod>";
    }
    lines += "<InvoiceLineMod><TxnLineID>Invoice-L1</TxnLineID></InvoiceLineMod>";
    auto start = std::chrono::steady_clock::now();
    Ask(ForKind(ModRq(lines), qbsim::RowOf(qbsim::TxnKind::Invoice)));
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0);
    TxnView txn = *company.FindTxn(qbsim::TxnKind::Invoice, "Invoice-T1");
    ASSERT_EQ(txn.lines.size(), 30001u);
    EXPECT_EQ(txn.lines[29999].desc, "line 29999");
    EXPECT_EQ(txn.lines[30000].txn_line_id, "Invoice-L1");
    // A line-by-line lookup would take minutes here; the bound leaves room for slow builds.
    EXPECT_LT(seconds, 10.0);
    RecordProperty("seconds", std::to_string(seconds));
}

class TxnAdd : public SmallCompanyTest, public ::testing::WithParamInterface<TxnKindRow> {};

TEST_P(TxnAdd, AddsARecordWithNewIdsAndComputedLines) {
    const TxnKindRow& row = GetParam();
    Ask(ForKind(
        "<{B}AddRq><{B}Add><CustomerRef><FullName>beacon</FullName></CustomerRef>"
        "<TemplateRef><FullName>Invoice T</FullName></TemplateRef>"
        "<{B}LineAdd><ItemRef><FullName>Lantern</FullName></ItemRef><Quantity>2</Quantity>"
        "<Rate>100.00</Rate><DataExt><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
        "<DataExtValue>Green</DataExtValue></DataExt></{B}LineAdd>"
        "<{B}LineGroupAdd><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef></{B}LineGroupAdd>"
        "</{B}Add></{B}AddRq>",
        row));
    ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0) << Rs().attribute("statusMessage").value();
    std::string txn_id = Rs().child(row.Ret().c_str()).child_value("TxnID");
    std::optional<TxnView> txn = company.FindTxn(row.kind, txn_id);
    ASSERT_TRUE(txn);
    EXPECT_EQ(txn->ref_number, "102");
    EXPECT_EQ(txn->txn_date, "2026-12-18");
    EXPECT_EQ(txn->customer_full_name, "Beacon");
    EXPECT_EQ(txn->template_full_name, "Invoice T");
    ASSERT_EQ(txn->lines.size(), 2u);
    EXPECT_EQ(txn->lines[0].amount, "200.00");
    EXPECT_EQ(txn->lines[0].custom_fields, (std::vector<CustomField>{{"Color", "Green"}}));
    EXPECT_EQ(txn->lines[1].members.size(), 2u);
    EXPECT_EQ(txn->lines[1].amount, "120.00");
    EXPECT_NE(txn->lines[0].txn_line_id, txn->lines[1].txn_line_id);
    EXPECT_EQ(company.Txns(row.kind).size(), 3u);
}

TEST_P(TxnAdd, RefusedAddChangesNothing) {
    std::string before = company.ToXml();
    // what the session's capability probe builds: an unknown customer and item
    Ask(ForKind("<{B}AddRq><{B}Add><CustomerRef><FullName>test</FullName></CustomerRef>"
                "<{B}LineAdd><ItemRef><FullName>000ItemTest</FullName></ItemRef></{B}LineAdd></"
                "{B}Add></{B}AddRq>"
                "<{B}AddRq><{B}Add><CustomerRef><FullName>Nobody</FullName></CustomerRef>"
                "<{B}LineAdd><Desc>x</Desc></{B}LineAdd></{B}Add></{B}AddRq>",
                GetParam()),
        "continueOnError");
    EXPECT_EQ(Rs(0).attribute("statusCode").as_int(), 3140);
    EXPECT_EQ(Rs(1).attribute("statusCode").as_int(), 3140);
    EXPECT_EQ(company.ToXml(), before);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TxnAdd, ::testing::ValuesIn(qbsim::TxnKinds()));

// Header elements land where the kind's record has them, whatever the request's kinds share.
TEST_F(SmallCompanyTest, HeaderFieldsTakeTheirKindsPlace) {
    struct Case {
        qbsim::TxnKind kind;
        std::string fields;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {qbsim::TxnKind::SalesOrder, "<IsManuallyClosed>true</IsManuallyClosed>", "IsManuallyClosed",
         "Memo"},
        {qbsim::TxnKind::SalesReceipt,
         "<ShipMethodRef><FullName>UPS</FullName></ShipMethodRef><FOB>Dock</FOB>", "ShipMethodRef",
         "FOB"},
        {qbsim::TxnKind::Invoice, "<FOB>Dock</FOB><ShipDate>2026-01-12</ShipDate>", "FOB",
         "ShipDate"},
    };
    for (const Case& c : cases) {
        const TxnKindRow& row = qbsim::RowOf(c.kind);
        Ask(ForKind(ModRq(c.fields), row));
        ASSERT_EQ(Rs().attribute("statusCode").as_int(), 0) << Rs().attribute("statusMessage").value();
        std::vector<std::string> order;
        for (pugi::xml_node child : company.FindTxnNode(row, ForKind("{B}-T1", row)).children()) {
            order.emplace_back(child.name());
        }
        auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name); };
        ASSERT_NE(at(c.first), order.end()) << row.base;
        EXPECT_LT(at(c.first), at(c.second)) << row.base << ": " << c.first << " before " << c.second;
    }
}

struct OnErrorCase {
    const char* on_error;
    size_t answered;
};

class OnError : public SmallCompanyTest, public ::testing::WithParamInterface<OnErrorCase> {};

TEST_P(OnError, DecidesWhatHappensAfterAFailure) {
    const OnErrorCase& c = GetParam();
    const TxnKindRow& invoice = qbsim::RowOf(qbsim::TxnKind::Invoice);
    Ask(ForKind(ModRq("<Memo>first</Memo>") + ModRq("<Memo>stale</Memo>", "{B}-T2", "1") +
                    "<InvoiceQueryRq><RefNumber>100</RefNumber></InvoiceQueryRq>",
                invoice),
        c.on_error);
    EXPECT_EQ(answer.Count(), c.answered);
    EXPECT_EQ(Rs(1).attribute("statusCode").as_int(), 3200);
    std::string memo = company.FindTxnNode(invoice, "Invoice-T1").child_value("Memo");
    EXPECT_EQ(memo, "first");  // what came before the failure stays done
}

INSTANTIATE_TEST_SUITE_P(Modes, OnError,
                         ::testing::Values(OnErrorCase{"stopOnError", 2},
                                           OnErrorCase{"continueOnError", 3}));

}  // namespace
}  // namespace qbsim_test
