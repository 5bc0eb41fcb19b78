// The sort engine end to end against the simulated package: the transaction's lines rewritten in
// order with the lines that take no part kept at their places, the blank lines, the custom-field
// copy with its two switches and its positions, the status line's texts, the settings read once,
// and the failures of each request; the check of the returned lines against those written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "platform/version.h"
#include "qb/customers.h"
#include "sort/line_keys.h"
#include "sort_fixture.h"
#include "txn/txn_mod.h"
#include "txn/txn_query.h"

namespace {

using platform::box::AnswerOk;
using platform::box::AnswerYes;
using txn::TxnKind;

const std::string& Resting() {
    return platform::ProgramVersion().legal_notice;
}

std::string Upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::string LastPart(const std::string& full_name) {
    const size_t colon = full_name.rfind(':');
    return colon == std::string::npos ? full_name : full_name.substr(colon + 1);
}

std::vector<std::string> IdsOf(const std::vector<qbsim::LineView>& lines) {
    std::vector<std::string> ids;
    for (const auto& line : lines) ids.push_back(line.txn_line_id);
    return ids;
}

class Rewrite : public SortTest {
protected:
    platform::Control& StatusLine() { return platform::frmMain().Get("lblCopyright"); }

    bool Sort(TxnKind kind, const std::string& ref_number) {
        Fetch(kind, ref_number);
        simulator->ClearLog();
        statuses.clear();
        return sort::DoSortTrans();
    }

    // The statuses of the run that the sort engine writes.
    std::vector<std::string> RunStatuses() const {
        std::vector<std::string> run;
        for (const std::string& text : statuses)
            if (text != Resting()) run.push_back(text);
        return run;
    }
};

// Invoice 1001 of the sample company sorted by item name, then description.
const std::string ExpectedModifyText = R"(<?xml version="1.0" encoding="utf-8"?>
<?qbxml version="7.0"?>
<QBXML>
  <QBXMLMsgsRq onError="continueOnError">
    <InvoiceModRq requestID="1">
      <InvoiceMod>
        <TxnID>141-1767225600</TxnID>
        <EditSequence>1767225701</EditSequence>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Burner</FullName>
          </ItemRef>
          <Desc>Brass burner assembly</Desc>
          <Quantity>6</Quantity>
          <Rate>24</Rate>
          <Amount>144.00</Amount>
          <SalesTaxCodeRef>
            <FullName>Tax</FullName>
          </SalesTaxCodeRef>
          <Other1>rush</Other1>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Glass Chimney</FullName>
          </ItemRef>
          <Desc>Replacement glass chimney</Desc>
          <Quantity>5</Quantity>
          <Rate>12.5</Rate>
          <Amount>62.50</Amount>
          <SalesTaxCodeRef>
            <FullName>Tax</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Lamp Oil</FullName>
          </ItemRef>
          <Desc>Paraffin lamp oil, 1 l</Desc>
          <Quantity>3</Quantity>
          <Rate>7.8</Rate>
          <Amount>23.40</Amount>
          <SalesTaxCodeRef>
            <FullName>Tax</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>145-1767225600</TxnLineID>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Lantern Kit</FullName>
          </ItemRef>
          <Desc>Build-your-own lantern kit</Desc>
          <Quantity>1</Quantity>
          <Rate>75</Rate>
          <Amount>75.00</Amount>
          <SalesTaxCodeRef>
            <FullName>Tax</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>147-1767225600</TxnLineID>
        </InvoiceLineMod>
        <InvoiceLineGroupMod>
          <TxnLineID>148-1767225600</TxnLineID>
        </InvoiceLineGroupMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Labor:Repair</FullName>
          </ItemRef>
          <Desc>Repair labor, per hour</Desc>
          <Quantity>2</Quantity>
          <Rate>55</Rate>
          <Amount>110.00</Amount>
          <ServiceDate>2026-03-02</ServiceDate>
          <SalesTaxCodeRef>
            <FullName>Non</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Lanterns:Ship&apos;s Lantern</FullName>
          </ItemRef>
          <Desc>Ship&apos;s masthead lantern</Desc>
          <Quantity>3</Quantity>
          <Rate>210</Rate>
          <Amount>630.00</Amount>
          <SalesTaxCodeRef>
            <FullName>Tax</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Lanterns:Ship&apos;s Lantern</FullName>
          </ItemRef>
          <Desc>Ship&apos;s masthead lantern</Desc>
          <Quantity>2</Quantity>
          <Rate>210</Rate>
          <Amount>420.00</Amount>
          <SalesTaxCodeRef>
            <FullName>Tax</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>14F-1767225600</TxnLineID>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Trade Discount</FullName>
          </ItemRef>
          <Desc>Trade discount</Desc>
          <RatePercent>-10</RatePercent>
          <Amount>-10.00</Amount>
          <SalesTaxCodeRef>
            <FullName>Non</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
      </InvoiceMod>
    </InvoiceModRq>
  </QBXMLMsgsRq>
</QBXML>
)";

// ---- the order, and the lines that stay ----------------------------------------------------

TEST_F(Rewrite, WritesTheSortedLinesInOrderAndKeepsTheOthersAtTheirPlaces) {
    LoadItemCache();
    Set("cboSortField", "Item Name", 0);
    const qbsim::TxnView before = Stored(TxnKind::Invoice, "1001");
    ASSERT_TRUE(Sort(TxnKind::Invoice, "1001"));

    const qbsim::TxnView after = Stored(TxnKind::Invoice, "1001");
    std::vector<std::string> items;
    for (const auto& line : after.lines) items.push_back(line.item_full_name);
    const std::vector<std::string> expected{"Burner",
                                            "Glass Chimney",
                                            "Lamp Oil",
                                            "",
                                            "Lantern Kit",
                                            "Subtotal",
                                            "Starter Bundle",
                                            "Labor:Repair",
                                            "Lanterns:Ship's Lantern",
                                            "Lanterns:Ship's Lantern",
                                            "Subtotal",
                                            "Trade Discount"};
    ASSERT_EQ(items, expected);

    // The description line, both subtotals and the group line with its members are the old ones.
    for (size_t i : {3u, 5u, 6u, 10u})
        EXPECT_EQ(after.lines[i].txn_line_id, before.lines[i].txn_line_id) << i;
    EXPECT_EQ(IdsOf(after.lines[6].members), IdsOf(before.lines[6].members));
    // The sorted lines are new lines carrying the old ones' values; the two lantern lines keep
    // their order.
    EXPECT_NE(after.lines[0].txn_line_id, before.lines[1].txn_line_id);
    EXPECT_EQ(after.lines[0].quantity, "6");
    EXPECT_EQ(after.lines[0].amount, "144.00");
    EXPECT_EQ(after.lines[8].quantity, "3");
    EXPECT_EQ(after.lines[9].quantity, "2");
    EXPECT_EQ(after.lines[11].amount, "-10.00");

    EXPECT_EQ(simulator->Displays(),
              (std::vector<qbsim::DisplayRequest>{{qbsim::TxnKind::Invoice, before.txn_id}}));
    EXPECT_EQ(StatusLine().text, Resting());
    EXPECT_TRUE(boxes.Shown().empty());
}

// The modify request's text for one fixed transaction, byte for byte: a faster road through the
// keys, the ordering or the writing must not change a single character the package receives.
TEST_F(Rewrite, TheModifyRequestOfAFixedTransactionIsTheSameTextByteForByte) {
    LoadItemCache();
    Set("cboSortField", "Item Name", 0);
    Set("cboSortField", "Desc", 1);
    Fetch(TxnKind::Invoice, "1001");
    const sort::SortSettings settings = sort::ReadSortSettings();
    const qb::SdkCollection& lines = sort::currentTxn().LineCollection;
    std::vector<sort::RequestLine> written;
    ASSERT_TRUE(
        sort::BuildRewriteRequest(settings, sort::PlanLines(settings, lines), lines, written));
    EXPECT_EQ(qb::session().MsgSetRq->ToXMLString(), ExpectedModifyText);

    // The send takes that text and lets go of the request's objects before the package reads it.
    const std::weak_ptr<sdk::Object> request = txn::keptModRq(TxnKind::Invoice);
    ASSERT_FALSE(request.expired());
    EXPECT_EQ(sort::TakeModifyRequestText(), ExpectedModifyText);
    EXPECT_TRUE(request.expired());
    EXPECT_EQ(qb::session().MsgSetRq->Count(), 0);
    EXPECT_FALSE(sort::currentTxn().NewOrLineMod);
    EXPECT_EQ(sort::currentTxn().NewLineMod, nullptr);
}

// The queried records and lines are tens of megabytes for a long transaction: once the modify
// request holds what it takes from them, nothing keeps them, and the line collection holds the
// returned lines alone.
TEST_F(Rewrite, ASortLetsGoOfTheQueriedTransaction) {
    Set("cboSortField", "Item Name", 0);
    Fetch(TxnKind::Invoice, "1001");
    const sort::CurrentTxn& txn = sort::currentTxn();
    const std::weak_ptr<const sdk::Object> record = txn.TrnsObjRet;
    const std::weak_ptr<const sdk::Object> first_line = txn.LineCollection->front();
    const size_t lines = txn.LineCollection->size();
    ASSERT_TRUE(sort::DoSortTrans());
    EXPECT_TRUE(record.expired());
    EXPECT_TRUE(first_line.expired());
    EXPECT_FALSE(txn.TrnsObjRet);
    EXPECT_TRUE(txn.TrnsCollection->empty());
    EXPECT_TRUE(txn::txnCollections(TxnKind::Invoice).RetColl->empty());
    ASSERT_TRUE(txn.LineCollection);
    EXPECT_EQ(txn.LineCollection->size(), lines);
    EXPECT_EQ(Stored(TxnKind::Invoice, "1001").lines.size(), lines);
}

// Hand-made lines that take every road through the keys and the writing: blank items kept (a
// line without an item inherits the one above), a custom-field and a number criterion, texts
// beyond ASCII and with characters to escape, a value the package wrote in a form of its own, a
// rate percentage, a service date, an Other1, and lines that stay; one blank line after each.
const std::string VariedLines =
    Line("L-1", "Lanterns:Ship's Lantern", "Façade &amp; &lt;trim&gt;",
         "<Quantity>2</Quantity><Rate>210</Rate><Amount>420.0</Amount>" +
             CustomField("Bin", "B-7")) +
    Line("L-2", "", "about the lantern above") +
    Line("L-3", "Labor:Repair", "Repair \"rush\"",
         "<Quantity>1.50</Quantity><Rate>55</Rate><Amount>82.50</Amount>"
         "<ServiceDate>2026-03-02</ServiceDate><Other1>rush</Other1>" +
             CustomField("Bin", "A-1")) +
    Line("sub", "Subtotal", "Subtotal") + GroupLine("G") +
    Line("L-4", "Trade Discount", "Trade discount",
         "<RatePercent>-10</RatePercent><Amount>-10.00</Amount>") +
    Line("L-5", "Burner", "Brass burner  assembly",
         "<Quantity>6</Quantity><Rate>24</Rate><Amount>144.00</Amount>"
         "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>" +
             CustomField("Bin", "a-1")) +
    Line("L-6", "Straße", "", "<Quantity>6</Quantity>");

// The varied lines above as written: sorted by custom field, item name (letter case kept) and
// quantity, a blank line after each sorted line.
const std::string ExpectedVariedModifyText = R"(<?xml version="1.0" encoding="utf-8"?>
<?qbxml version="7.0"?>
<QBXML>
  <QBXMLMsgsRq onError="continueOnError">
    <InvoiceModRq requestID="1">
      <InvoiceMod>
        <TxnID>141-1767225600</TxnID>
        <EditSequence>1767225701</EditSequence>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <Desc>about the lantern above</Desc>
          <Rate></Rate>
          <SalesTaxCodeRef>
            <FullName></FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <Desc></Desc>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Stra&#223;e</FullName>
          </ItemRef>
          <Desc></Desc>
          <Quantity>6</Quantity>
          <Rate></Rate>
          <SalesTaxCodeRef>
            <FullName></FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <Desc></Desc>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Trade Discount</FullName>
          </ItemRef>
          <Desc>Trade discount</Desc>
          <RatePercent>-10</RatePercent>
          <Amount>-10.00</Amount>
          <SalesTaxCodeRef>
            <FullName></FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <Desc></Desc>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>sub</TxnLineID>
        </InvoiceLineMod>
        <InvoiceLineGroupMod>
          <TxnLineID>G</TxnLineID>
        </InvoiceLineGroupMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Burner</FullName>
          </ItemRef>
          <Desc>Brass burner  assembly</Desc>
          <Quantity>6</Quantity>
          <Rate>24</Rate>
          <Amount>144.00</Amount>
          <SalesTaxCodeRef>
            <FullName>Tax</FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <Desc></Desc>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Labor:Repair</FullName>
          </ItemRef>
          <Desc>Repair &quot;rush&quot;</Desc>
          <Quantity>1.5</Quantity>
          <Rate>55</Rate>
          <Amount>82.50</Amount>
          <ServiceDate>2026-03-02</ServiceDate>
          <SalesTaxCodeRef>
            <FullName></FullName>
          </SalesTaxCodeRef>
          <Other1>rush</Other1>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <Desc></Desc>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <ItemRef>
            <FullName>Lanterns:Ship&apos;s Lantern</FullName>
          </ItemRef>
          <Desc>Fa&#231;ade &amp; &lt;trim&gt;</Desc>
          <Quantity>2</Quantity>
          <Rate>210</Rate>
          <Amount>420.00</Amount>
          <SalesTaxCodeRef>
            <FullName></FullName>
          </SalesTaxCodeRef>
        </InvoiceLineMod>
        <InvoiceLineMod>
          <TxnLineID>-1</TxnLineID>
          <Desc></Desc>
        </InvoiceLineMod>
      </InvoiceMod>
    </InvoiceModRq>
  </QBXMLMsgsRq>
</QBXML>
)";

TEST_F(Rewrite, TheModifyRequestOfVariedLinesIsTheSameTextByteForByte) {
    LoadItemCache();
    Fetch(TxnKind::Invoice, "1001");
    const qb::SdkCollection lines = LinesOf(TxnKind::Invoice, VariedLines);
    sort::SortSettings settings;
    settings.criteria = {"Bin", "Item Name", "Qty"};
    settings.case_sensitive = {false, true};
    settings.keep_blank_items = true;
    settings.blank_lines = sort::BlankLinePlacement::After;
    settings.blank_line_count = 1;
    std::vector<sort::RequestLine> written;
    ASSERT_TRUE(
        sort::BuildRewriteRequest(settings, sort::PlanLines(settings, lines), lines, written));
    EXPECT_EQ(qb::session().MsgSetRq->ToXMLString(), ExpectedVariedModifyText);
}

TEST_F(Rewrite, ASortedLineWithoutDescriptionRateOrTaxCodeStaysWithoutThem) {
    LoadItemCache();
    Set("cboSortField", "Item Name", 0);
    platform::frmMain().Get("chkKeepBlankItems").value = 1;  // a line without description sorts
    const std::string txn_id = Stored(TxnKind::Invoice, "1001").txn_id;
    const qbsim::TxnKindRow& row = qbsim::RowOf(qbsim::TxnKind::Invoice);
    auto burner = [&] {
        for (pugi::xml_node line :
             simulator->company().FindTxnNode(row, txn_id).children("InvoiceLineRet")) {
            if (std::string_view(line.child("ItemRef").child_value("FullName")) == "Burner")
                return line;
        }
        return pugi::xml_node();
    };
    // the package would give a new line its item's description, rate and tax code
    ASSERT_TRUE(burner().remove_child("Desc"));
    ASSERT_TRUE(burner().remove_child("Rate"));
    ASSERT_TRUE(burner().remove_child("SalesTaxCodeRef"));
    ASSERT_TRUE(Sort(TxnKind::Invoice, "1001"));
    ASSERT_TRUE(burner());
    EXPECT_STREQ(burner().child_value("Desc"), "");
    EXPECT_FALSE(burner().child("Rate"));
    EXPECT_FALSE(burner().child("SalesTaxCodeRef"));
    EXPECT_STREQ(burner().child_value("Amount"), "144.00");
}

// Whether a line of the sample takes part under the design settings with the item cache full.
bool TakesPart(const qbsim::LineView& line) {
    const bool subtotal_or_tax = qb::IsSubtotalOrSalesTaxItem(line.item_full_name);
    return !line.is_group && !subtotal_or_tax && !line.item_full_name.empty() && !line.desc.empty();
}

// A line's values; the rate too (as a number: its text form may change on the way), since the
// package gives a new line without one its item's.
using LineValues =
    std::tuple<std::string, std::string, std::string, std::optional<double>, std::string>;
LineValues ValuesOf(const qbsim::LineView& line) {
    std::optional<double> rate;
    if (!line.rate.empty()) rate = std::stod(line.rate);
    return {line.item_full_name, line.desc, line.quantity, rate, line.amount};
}

class RewriteOfEveryKind : public Rewrite, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RewriteOfEveryKind, LosesNoLineAndOrdersByTheTwoCriteria) {
    const KindCase& c = GetParam();
    LoadItemCache();
    Set("cboSortField", "Item Name", 0);
    Set("cboSortField", "Desc", 1);
    const qbsim::TxnView before = Sample(c);
    ASSERT_TRUE(Sort(c.kind, c.ref_number));
    const qbsim::TxnView after = Current(c, before.txn_id);

    ASSERT_EQ(after.lines.size(), before.lines.size());
    std::vector<LineValues> sorted_before, sorted_after;
    for (size_t i = 0; i < before.lines.size(); ++i) {
        if (TakesPart(before.lines[i])) {
            sorted_before.push_back(ValuesOf(before.lines[i]));
            sorted_after.push_back(ValuesOf(after.lines[i]));
            EXPECT_NE(after.lines[i].txn_line_id, before.lines[i].txn_line_id) << i;
        } else {
            EXPECT_EQ(after.lines[i].txn_line_id, before.lines[i].txn_line_id) << i;
            EXPECT_EQ(IdsOf(after.lines[i].members), IdsOf(before.lines[i].members)) << i;
        }
    }
    // The same lines, now by item name and then description, letter case aside; the sample's
    // names hold only letters, blanks and apostrophes, which order alike in both comparisons.
    std::stable_sort(sorted_before.begin(), sorted_before.end(), [](const auto& a, const auto& b) {
        return std::pair{Upper(LastPart(std::get<0>(a))), Upper(std::get<1>(a))} <
               std::pair{Upper(LastPart(std::get<0>(b))), Upper(std::get<1>(b))};
    });
    EXPECT_EQ(sorted_after, sorted_before);
    EXPECT_EQ(simulator->Displays().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewriteOfEveryKind, ::testing::ValuesIn(KindCases), KindCaseName);

TEST_F(Rewrite, DropsLinesWithNeitherItemNorDescriptionAndKeepsTheRest) {
    LoadItemCache();
    AddTxn(TxnKind::Invoice, "9001",
           Line("blank-1", "", "") + Line("sub", "Subtotal", "Subtotal") + Line("blank-2", "", "") +
               Line("only-item", "Wicks", ""));
    ASSERT_TRUE(Sort(TxnKind::Invoice, "9001"));
    EXPECT_EQ(IdsOf(Stored(TxnKind::Invoice, "9001").lines),
              (std::vector<std::string>{"sub", "only-item"}));
}

// ---- blank lines and the custom fields' positions ------------------------------------------

struct BlankLineCase {
    const char* why;
    const char* option;
    const char* count;
    // The descriptions of the lines after the sort: "" a blank line, "Subtotal" the kept one.
    std::vector<std::string> descs;
};
const BlankLineCase BlankLineCases[] = {
    {"two after each line",
     "optBlankLinesAfter",
     "2",
     {"a", "", "", "b", "", "", "Subtotal", "c", "", ""}},
    {"one before each line", "optBlankLinesBefore", "1", {"", "a", "", "b", "Subtotal", "", "c"}},
    {"a count of 0 writes none", "optBlankLinesAfter", "0", {"a", "b", "Subtotal", "c"}},
    {"no blank lines whatever the count", "optBlankLinesNone", "5", {"a", "b", "Subtotal", "c"}},
    {"a count above 9 is taken as 9",
     "optBlankLinesBefore",
     "40",
     {"", "", "", "",  "",         "", "", "", "", "a", "", "", "", "", "", "",
      "", "", "", "b", "Subtotal", "", "", "", "", "",  "", "", "", "", "c"}},
};

void PrintTo(const BlankLineCase& c, std::ostream* os) {
    *os << c.why;
}

class BlankLines : public Rewrite, public ::testing::WithParamInterface<BlankLineCase> {};

TEST_P(BlankLines, AreWrittenAroundEachSortedLineAndTheCustomFieldsReachTheirLines) {
    const BlankLineCase& c = GetParam();
    LoadItemCache();
    AddTxn(
        TxnKind::Invoice, "9001",
        Line("C", "Wicks", "c", CustomField("Bin", "bin c")) +
            Line("A", "Burner", "a", CustomField("Bin", "bin a") + CustomField("OtherNote", "x")) +
            Line("sub", "Subtotal", "Subtotal") +
            Line("B", "Lamp Oil", "b", CustomField("Bin", "bin\tb")));
    Set("cboSortField", "Desc", 0);
    platform::frmMain().Choose(c.option);
    Set("txtBlankLines", c.count);
    Check("chkSKIPCFs", 0);
    ASSERT_TRUE(Sort(TxnKind::Invoice, "9001"));

    const std::map<std::string, std::string> bins{{"a", "bin a"}, {"b", "bin\tb"}, {"c", "bin c"}};
    const qbsim::TxnView after = Stored(TxnKind::Invoice, "9001");
    std::vector<std::string> descs;
    for (const auto& line : after.lines) {
        descs.push_back(line.desc);
        const auto bin = bins.find(line.desc);
        // A value holding a TAB stays whole; a field whose name begins with "Other" stays behind.
        const std::vector<qbsim::CustomField> expected =
            bin == bins.end() ? std::vector<qbsim::CustomField>{}
                              : std::vector<qbsim::CustomField>{{"Bin", bin->second}};
        EXPECT_EQ(line.custom_fields, expected) << line.desc;
    }
    ASSERT_EQ(descs, c.descs);
    const auto kept = std::find(descs.begin(), descs.end(), "Subtotal") - descs.begin();
    EXPECT_EQ(after.lines[static_cast<size_t>(kept)].txn_line_id, "sub");
}

INSTANTIATE_TEST_SUITE_P(Cases, BlankLines, ::testing::ValuesIn(BlankLineCases));

TEST_F(Rewrite, CarriesOverEveryPairWithANameAndAValueButNoneNamedOther) {
    OpenForm(TxnKind::Invoice);
    const qb::SdkCollection lines = LinesOf(
        TxnKind::Invoice, Line("A", "Wicks", "a",
                               CustomField("Bn", "x") + CustomField("OtherInfo", "no") +
                                   CustomField("other info", "yes") + CustomField("Empty", "")));
    Fetch(TxnKind::Invoice, "1001");
    simulator->ClearLog();
    sort::SortSettings settings;
    const sort::LinePlan plan = sort::PlanLines(settings, lines);
    std::vector<sort::RequestLine> written;
    ASSERT_TRUE(sort::BuildRewriteRequest(settings, plan, lines, written));
    ASSERT_EQ(written.size(), 1u);
    const std::vector<sort::CustomFieldValue> expected{{"Bn", "x"}, {"other info", "yes"}};
    EXPECT_EQ(std::vector(written[0].cfData.begin(), written[0].cfData.end()), expected);
    EXPECT_EQ(written[0].ItemFullName, "Wicks");
    EXPECT_TRUE(simulator->Requests().empty());
}

TEST_F(Rewrite, EveryLineWrittenKeepsItsItemAndFieldsWhenTheQueriedLinesAreGone) {
    OpenForm(TxnKind::Invoice);
    // Enough lines to need more than one of the blocks the rewrite keeps names and fields in.
    std::vector<std::string> expected{"Starter Bundle"};
    std::string text = GroupLine("G");
    for (int i = 0; i < 3000; ++i) {
        const std::string item = "Hardware:Fasteners:Hex bolt " + std::to_string(i);
        const std::string bin = "bin " + std::to_string(i);
        const std::string size = i % 3 ? "" : "a size too long to be kept in place";
        text += Line(std::to_string(i), item, "d",
                     CustomField("Bin", bin) + (size.empty() ? "" : CustomField("Size", size)));
        expected.push_back(item + "|Bin=" + bin + (size.empty() ? "" : "|Size=" + size));
    }
    qb::SdkCollection lines = LinesOf(TxnKind::Invoice, text);
    Fetch(TxnKind::Invoice, "1001");
    const sort::SortSettings settings;
    std::vector<sort::RequestLine> written;
    ASSERT_TRUE(
        sort::BuildRewriteRequest(settings, sort::PlanLines(settings, lines), lines, written));
    lines.reset();
    sort::ReleaseQueriedTxn();
    std::vector<std::string> kept;
    for (const sort::RequestLine& line : written) {
        std::string what(line.ItemFullName);
        for (const sort::CustomFieldValue& field : line.cfData)
            what += "|" + field.Name + "=" + field.Value;
        kept.push_back(what);
    }
    std::sort(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

// ---- the custom-field switches and the status line -----------------------------------------

struct SwitchCase {
    const char* why;
    int skip_cfs;
    int combine_cfs;
    bool fields_reach_lines;
    bool one_request_set;  // all modifies in one set, else each in a set of its own
    const char* last_copy_status;
};
const SwitchCase SwitchCases[] = {
    {"both set, as designed: nothing reaches the package", 1, 1, false, false,
     "Skipping Custom Fields"},
    {"combined and sent", 0, 1, true, true, "Doing Custom Fields "},
    {"each field sent at once", 0, 0, true, false, "Doing Custom Fields "},
    {"each field sent at once even while skipping", 1, 0, true, false, "Skipping Custom Fields"},
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.why;
}

class CustomFieldSwitches : public Rewrite, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CustomFieldSwitches, DecideWhatReachesThePackageAndTheStatusLineShowsEachStep) {
    const SwitchCase& c = GetParam();
    AddTxn(TxnKind::Invoice, "9001",
           Line("B", "Wicks", "b", CustomField("Bin", "bin b") + CustomField("Color", "Red")) +
               Line("A", "Burner", "a", CustomField("Bin", "bin a")));
    Set("cboSortField", "Desc", 0);
    Check("chkSKIPCFs", c.skip_cfs);
    Check("chkCombineCFs", c.combine_cfs);
    ASSERT_TRUE(Sort(TxnKind::Invoice, "9001"));

    const qbsim::TxnView after = Stored(TxnKind::Invoice, "9001");
    ASSERT_EQ(after.lines.size(), 2u);
    using Fields = std::vector<qbsim::CustomField>;
    const Fields of_a{{"Bin", "bin a"}}, of_b{{"Bin", "bin b"}, {"Color", "Red"}};
    EXPECT_EQ(after.lines[0].custom_fields, c.fields_reach_lines ? of_a : Fields());
    EXPECT_EQ(after.lines[1].custom_fields, c.fields_reach_lines ? of_b : Fields());

    // The new lines have no values yet, so every modify is refused and sent again as an add,
    // in the set it came in.
    int adds = 0;
    std::set<std::string> request_ids;
    for (const auto& request : simulator->Requests()) {
        if (request.name != "DataExtAddRq") continue;
        ++adds;
        request_ids.insert(request.request_id);
    }
    EXPECT_EQ(adds, c.fields_reach_lines ? 3 : 0);
    if (c.fields_reach_lines) {
        EXPECT_EQ(request_ids.size(), c.one_request_set ? 3u : 1u);
    }

    EXPECT_EQ(RunStatuses(),
              (std::vector<std::string>{"Sending Modify to QB", "Setting up Custom Fields ",
                                        c.last_copy_status, "Sending Display Trans to QB"}));
    EXPECT_EQ(StatusLine().text, Resting());
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomFieldSwitches, ::testing::ValuesIn(SwitchCases));

TEST_F(Rewrite, ReadsItsSettingsOnceSoAChangeDuringTheRunMixesNothing) {
    AddTxn(TxnKind::Invoice, "9001", Line("B", "Wicks", "b") + Line("A", "Burner", "a"));
    Set("cboSortField", "Desc", 0);
    Fetch(TxnKind::Invoice, "9001");
    // The window's handlers run at the run's first trace line, after the settings were read.
    events.OnPass(events.Passes() + 1, [] {
        platform::frmMain().Get("cboSortField", 0).text = "";
        platform::frmMain().Get("cboSortField", 1).text = "Desc";
        platform::frmMain().Choose("optBlankLinesAfter");
        platform::frmMain().Get("txtBlankLines").text = "3";
        platform::frmMain().Get("chkSKIPCFs").value = 0;
    });
    ASSERT_TRUE(sort::DoSortTrans());
    EXPECT_EQ(IdsOf(Stored(TxnKind::Invoice, "9001").lines).size(), 2u);
    EXPECT_EQ(Stored(TxnKind::Invoice, "9001").lines[0].desc, "a");
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Skipping Custom Fields"),
              statuses.end());
}

// ---- the returned lines against those written ----------------------------------------------

sort::RequestLine Written(sort::WrittenAs what, std::string_view item) {
    return {what, item, {}};
}

TEST_F(Rewrite, TheReturnedLinesMatchOnlyInNumberKindAndItemAtEveryPosition) {
    OpenForm(TxnKind::Invoice);
    const qb::SdkCollection returned =
        LinesOf(TxnKind::Invoice, Line("1", "Wicks", "w") + Line("2", "", "") + GroupLine("G"));
    using sort::WrittenAs;
    const std::vector<sort::RequestLine> as_written{
        Written(WrittenAs::SortedLine, "Wicks"), Written(WrittenAs::BlankLine, ""),
        Written(WrittenAs::KeptGroupLine, "Starter Bundle")};
    EXPECT_TRUE(sort::ReturnedFieldCopies(as_written, returned).has_value());
    sort::CurrentTxn& txn = sort::currentTxn();
    txn.CurOrLineObj.reset();
    txn.CurLineObj = nullptr;

    struct Broken {
        const char* why;
        size_t at;
        sort::RequestLine instead;
    };
    const Broken cases[] = {
        {"another item", 0, Written(WrittenAs::SortedLine, "Burner")},
        {"an item where a blank line was written", 1, Written(WrittenAs::SortedLine, "Wicks")},
        {"a line where a group line was written", 2,
         Written(WrittenAs::KeptLine, "Starter Bundle")},
    };
    const sort::CustomFieldValue red[] = {{"Colour", "red"}};
    for (const Broken& b : cases) {
        std::vector<sort::RequestLine> written = as_written;
        // Fields of the lines before the mismatch are not copied either.
        written[0].cfData = red;
        written[b.at] = b.instead;
        EXPECT_FALSE(sort::ReturnedFieldCopies(written, returned).has_value()) << b.why;
    }
    std::vector<sort::RequestLine> one_more = as_written;
    one_more.push_back(Written(WrittenAs::BlankLine, ""));
    EXPECT_FALSE(sort::ReturnedFieldCopies(one_more, returned).has_value());
    // An element that is neither a line nor a group line matches no line written.
    const qb::SdkCollection holed =
        std::make_shared<std::vector<std::shared_ptr<const sdk::Object>>>(*returned);
    (*holed)[1] = nullptr;
    EXPECT_FALSE(sort::ReturnedFieldCopies(as_written, holed).has_value());
    // So does one far down a long answer, where the walk looks some lines ahead.
    std::string eight_lines;
    for (int i = 0; i < 8; ++i) eight_lines += Line(std::to_string(i), "Wicks", "w");
    const qb::SdkCollection long_holed = LinesOf(TxnKind::Invoice, eight_lines);
    long_holed->back() = nullptr;
    EXPECT_FALSE(
        sort::ReturnedFieldCopies(
            std::vector<sort::RequestLine>(8, Written(WrittenAs::SortedLine, "Wicks")), long_holed)
            .has_value());
    // A mismatch leaves the current line elements as they were.
    EXPECT_EQ(txn.CurOrLineObj, nullptr);
    EXPECT_EQ(txn.CurLineObj, nullptr);
}

TEST_F(Rewrite, TheCustomFieldsGoToTheTxnLineIDsOfTheirReturnedLines) {
    OpenForm(TxnKind::Invoice);
    sort::currentTxn().LineCollection =
        LinesOf(TxnKind::Invoice, Line("N-1", "Wicks", "w") + Line("N-2", "", "") +
                                      GroupLine("G-3") + Line("N-4", "Burner", "b"));
    using sort::WrittenAs;
    std::vector<sort::RequestLine> written{Written(WrittenAs::SortedLine, "Wicks"),
                                           Written(WrittenAs::BlankLine, ""),
                                           Written(WrittenAs::KeptGroupLine, "Starter Bundle"),
                                           Written(WrittenAs::SortedLine, "Burner")};
    const sort::CustomFieldValue first[] = {{"Colour", "red"}, {"Size", "L"}};
    const sort::CustomFieldValue fourth[] = {{"Colour", "blue"}};
    written[0].cfData = first;
    written[3].cfData = fourth;
    const std::optional<std::vector<sort::FieldCopy>> found =
        sort::ReturnedFieldCopies(written, sort::currentTxn().LineCollection);
    ASSERT_TRUE(found.has_value());
    const std::vector<sort::FieldCopy>& copies = *found;
    ASSERT_EQ(copies.size(), 3u);
    const std::tuple<std::string, std::string, size_t> expected[] = {
        {"Colour", "N-1", 1}, {"Size", "N-1", 1}, {"Colour", "N-4", 4}};
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(std::tie(copies[i].Field->Name, copies[i].TxnLineID, copies[i].Line),
                  expected[i]);
    }
    EXPECT_EQ(copies[2].Field, &written[3].cfData[0]);
    // The walk leaves the current line elements at the last returned line.
    const sort::CurrentTxn& txn = sort::currentTxn();
    EXPECT_EQ(txn.CurOrLineObj, (*txn.LineCollection)[3]);
    ASSERT_NE(txn.CurLineObj, nullptr);
    EXPECT_EQ((*txn.CurLineObj)["TxnLineID"].GetAsString(), "N-4");
}

TEST_F(Rewrite, LinesThatComeBackOtherwiseGetNoCustomFieldAndTheUserIsTold) {
    // The package answers with the item's own spelling of its name, not the one written.
    AddTxn(TxnKind::Invoice, "9001",
           Line("B", "wicks", "b", CustomField("Bin", "bin b")) + Line("A", "Burner", "a"));
    Set("cboSortField", "Desc", 0);
    Check("chkSKIPCFs", 0);
    boxes.Expect(AnswerOk, "no line custom field was copied");
    EXPECT_FALSE(Sort(TxnKind::Invoice, "9001"));
    const qbsim::TxnView after = Stored(TxnKind::Invoice, "9001");
    ASSERT_EQ(after.lines.size(), 2u);
    EXPECT_EQ(after.lines[1].item_full_name, "Wicks");
    EXPECT_TRUE(after.lines[1].custom_fields.empty());
    EXPECT_EQ(simulator->CountOf("DataExtModRq") + simulator->CountOf("DataExtAddRq"), 0);
    EXPECT_EQ(simulator->Displays().size(), 1u);
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(Rewrite, AStaleEditSequenceChangesNothingAndIsReported) {
    Fetch(TxnKind::Invoice, "1001");
    const qbsim::TxnView before = Stored(TxnKind::Invoice, "1001");
    qb::recordIds().LastEditSequence = "1";
    simulator->ClearLog();
    boxes.Expect(AnswerYes, " InvoicesMOD Status: Code = ");
    EXPECT_FALSE(sort::DoSortTrans());
    EXPECT_EQ(IdsOf(Stored(TxnKind::Invoice, "1001").lines), IdsOf(before.lines));
    EXPECT_TRUE(simulator->Displays().empty());
    EXPECT_EQ(StatusLine().text, "Sending Modify to QB");
}

TEST_F(Rewrite, ARequestThatCannotBeBegunSendsNothing) {
    Fetch(TxnKind::Invoice, "1001");
    qb::recordIds().LastEditSequence = std::string(40, '9');
    simulator->ClearLog();
    boxes.Expect(AnswerYes, "Sales Common Mod Sub Err=5 ");
    boxes.Expect(AnswerOk, " InvoicesMod failed");
    EXPECT_FALSE(sort::DoSortTrans());
    EXPECT_TRUE(simulator->Requests().empty());
    EXPECT_TRUE(Traced("Do Sort Trans - Order Mod failed "));
}

TEST_F(Rewrite, ACustomFieldThePackageRefusesInTheBatchIsNamedAndTheRunFails) {
    // Ghost has no definition in the company, so the package takes Bin and refuses Ghost.
    AddTxn(TxnKind::Invoice, "9003",
           Line("B", "Wicks", "b", CustomField("Ghost", "boo")) +
               Line("A", "Burner", "a", CustomField("Bin", "A-07")));
    Check("chkSKIPCFs", 0);
    Set("cboSortField", "Item Name", 0);
    boxes
        .Expect(AnswerYes, "Ghost")  // the package's refusal, as the request shows it
        .Expect(AnswerOk,
                "Custom field update / Data Ext failed - QuickBooks\xC2\xAE did not copy "
                "Ghost (line 2). The lines were sorted without these custom fields.");
    EXPECT_FALSE(Sort(TxnKind::Invoice, "9003"));
    const qbsim::TxnView after = Stored(TxnKind::Invoice, "9003");
    ASSERT_EQ(after.lines.size(), 2u);
    EXPECT_EQ(after.lines[0].custom_fields, (std::vector<qbsim::CustomField>{{"Bin", "A-07"}}));
    EXPECT_TRUE(after.lines[1].custom_fields.empty());
    EXPECT_TRUE(simulator->Displays().empty());
}

TEST_F(Rewrite, TheCurrentLineElementIsTheLastOneReadFromTheReturnedLines) {
    AddTxn(TxnKind::Invoice, "9002", Line("B", "Wicks", "b") + Line("A", "Burner", "a"));
    Set("cboSortField", "Item Name", 0);
    ASSERT_TRUE(Sort(TxnKind::Invoice, "9002"));
    const sort::CurrentTxn& txn = sort::currentTxn();
    ASSERT_EQ(txn.LineCollection->size(), 2u);
    EXPECT_EQ(txn.CurOrLineObj, txn.LineCollection->back());
    ASSERT_NE(txn.CurLineObj, nullptr);
    EXPECT_EQ(txn.CurLineObj, txn.CurOrLineObj->Find("InvoiceLineRet"));
    EXPECT_EQ(qb::GetRefFullName(txn.CurLineObj->Find("ItemRef")), "Wicks");
}

TEST_F(Rewrite, ALineElementWithNeitherLineNorGroupLineEndsTheRunWithANoticeBeforeAnythingIsSent) {
    Fetch(TxnKind::Invoice, "1001");
    sort::currentTxn().LineCollection->insert(sort::currentTxn().LineCollection->begin() + 1,
                                              nullptr);
    simulator->ClearLog();
    boxes.Expect(AnswerOk, "Line 2 of the transaction carries neither a line nor a group line");
    EXPECT_FALSE(sort::DoSortTrans());
    EXPECT_TRUE(simulator->Requests().empty());
}

TEST_F(Rewrite, AFailedCustomFieldEndsTheRunAfterTheLinesWereWrittenWithoutRedisplay) {
    AddTxn(TxnKind::Invoice, "9001",
           Line("B", "Wicks", "b", CustomField("Bin", "bin b")) + Line("A", "Burner", "a"));
    Check("chkSKIPCFs", 0);
    Check("chkCombineCFs", 0);
    simulator->FailWithStatus("DataExtModRq", qbsim::InternalErrorStatus("disk full"),
                              qbsim::Repeat::Always);
    boxes.Expect(
        AnswerOk,
        "Custom field update / Data Ext failed - QuickBooks\xC2\xAE did not copy Bin (line 1).");
    EXPECT_FALSE(Sort(TxnKind::Invoice, "9001"));
    const qbsim::TxnView after = Stored(TxnKind::Invoice, "9001");
    EXPECT_EQ(after.lines.size(), 2u);
    EXPECT_NE(after.lines[0].txn_line_id, "B");
    EXPECT_TRUE(simulator->Displays().empty());
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(Rewrite, ARefusedDisplayLeavesItsMessageOnTheStatusLineInRed) {
    simulator->FailWithStatus("TxnDisplayModRq", qbsim::InternalErrorStatus("no window"));
    boxes.Expect(AnswerYes, "Txn Display Mod Failed ");
    Fetch(TxnKind::Estimate, "2001");
    simulator->ClearLog();
    EXPECT_FALSE(sort::DoSortTrans());
    EXPECT_EQ(StatusLine().text.rfind("Txn Display Mod Failed ", 0), 0u);
    EXPECT_EQ(StatusLine().fore_color, 255);
    EXPECT_EQ(simulator->CountOf("EstimateModRq"), 1);
}

}  // namespace
