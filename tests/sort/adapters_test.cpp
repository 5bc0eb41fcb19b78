// The per-kind adapters over the four kinds against the simulated package: the fetch by number
// that makes a transaction current, the not-found report, the modify request begun unsent with
// new empty line elements, the group-line test and the plain line of a returned element; and a
// form of no sales kind, which every adapter refuses.
#include <gtest/gtest.h>

#include "qb/customers.h"
#include "sort_fixture.h"

namespace {

using platform::box::AnswerOk;
using platform::box::AnswerYes;

TEST(KindWord, IsTheCaptionFromItsSeventhCharacter) {
    const std::pair<const char*, const char*> cases[] = {{"Create Invoices", " Invoices"},
                                                         {"Create Estimates", " Estimates"},
                                                         {"Create Sales Orders", " Sales Orders"},
                                                         {"Enter Sales Receipts", "Sales Receipts"},
                                                         {"Short", ""}};
    for (auto [caption, word] : cases) EXPECT_EQ(sort::KindWordOf(caption), word) << caption;
}

class Adapters : public SortTest, public ::testing::WithParamInterface<KindCase> {
protected:
    const KindCase& c = GetParam();
    const qbsim::TxnView sample = Sample(c);
    const txn::TxnKindRow& row = txn::RowOf(c.kind);

    // How many elements of that name the main request set's text holds.
    static int CountInMainSet(const std::string& element) {
        const std::string text = qb::session().MsgSetRq->ToXMLString();
        int count = 0;
        for (size_t at = text.find("<" + element + ">"); at != std::string::npos;
             at = text.find("<" + element + ">", at + 1))
            ++count;
        return count;
    }
};

TEST_P(Adapters, TheFetchByNumberMakesTheRecordAndItsLinesCurrent) {
    Fetch(c.kind, c.ref_number);
    const sort::CurrentTxn& t = sort::currentTxn();
    EXPECT_EQ(t.TrnsCollection, txn::txnCollections(c.kind).RetColl);
    EXPECT_EQ(t.LineCollection, txn::txnCollections(c.kind).LineColl);
    EXPECT_EQ(t.CurTxnID, sample.txn_id);
    EXPECT_EQ(t.TxnDisplayModTxnType, c.display_type);
    EXPECT_EQ(t.TxnDataExtType, c.data_ext_type);

    // Every element read as the rewrite reads it: a group line or a plain line, never both.
    ASSERT_EQ(t.LineCollection->size(), sample.lines.size());
    for (size_t i = 0; i < sample.lines.size(); ++i) {
        const sdk::Object& element = *t.LineCollection->at(i);
        const sdk::Object* line = nullptr;
        EXPECT_EQ(sort::IsItOrderGroup(&element, line), sample.lines[i].is_group) << i;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Find("TxnLineID")->GetAsString(), sample.lines[i].txn_line_id);
        const sdk::Object* plain = line;
        EXPECT_TRUE(sort::GetLineObjFromOr(element, plain));
        EXPECT_EQ(plain, sample.lines[i].is_group ? nullptr : line) << i;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_P(Adapters, ANumberNotFoundIsReportedWithTheCustomerOfTheLastCustomerQuery) {
    const std::pair<txn::TxnKind, const char*> starts[] = {
        {txn::TxnKind::Invoice, "No Invoice "},
        {txn::TxnKind::Estimate, "Estimate "},
        {txn::TxnKind::SalesOrder, "Sales Order "},
        {txn::TxnKind::SalesReceipt, "SalesReceipt "}};
    const char* start = "";
    for (auto [kind, text] : starts)
        if (kind == c.kind) start = text;
    Fetch(c.kind, c.ref_number);
    qb::customers().CustomerName = "Fennick";
    boxes.Expect(AnswerYes, std::string(start) + "9999 for cust Fennick was not found");
    EXPECT_FALSE(sort::OrderQuerySub("9999"));
    // The kind is not known again until a query succeeds.
    EXPECT_FALSE(sort::currentTxn().TxnDisplayModTxnType.has_value());
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_P(Adapters, OnlyInvoicesAreToldApartByTheScreensCustomerAndDate) {
    SetCustomer(CopyAfter(Node(c, sample.txn_id), "COPY-1"), "Someone Else");
    OpenForm(c.kind);
    screen::screenRead().ScreenCustomer = sample.customer_full_name;
    screen::screenRead().ScreenTrnsDate = sample.txn_date;
    ASSERT_TRUE(sort::OrderQuerySub(c.ref_number));
    const qb::SdkCollection& records = sort::currentTxn().TrnsCollection;
    ASSERT_EQ(records->size(), c.kind == txn::TxnKind::Invoice ? 1u : 2u);
    EXPECT_EQ(records->front()->Find("TxnID")->GetAsString(), sample.txn_id);
}

TEST_P(Adapters, TheModifyRequestIsBegunUnsentAndTakesNewEmptyLineElements) {
    Fetch(c.kind, c.ref_number);
    simulator->ClearLog();
    ASSERT_TRUE(sort::OrderModSub(sample.txn_id, sample.edit_sequence));
    sort::CurrentTxn& t = sort::currentTxn();
    for (auto element : {sort::LineElement::Line, sort::LineElement::Line, sort::LineElement::Line,
                         sort::LineElement::GroupLine}) {
        ASSERT_TRUE(sort::AppendLineObjects(element));
        const bool group = element == sort::LineElement::GroupLine;
        EXPECT_EQ(t.NewLineMod, &(*t.NewOrLineMod)[group ? row.line_group_mod : row.line_mod]);
        t.NewLineMod->operator[]("TxnLineID").SetValue(std::string(group ? "G-1" : "-1"));
    }
    const sdk::Object& list = (*txn::keptModRq(c.kind))[row.mod_line_list];
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(CountInMainSet(std::string(row.line_mod)), 3);
    EXPECT_EQ(CountInMainSet(std::string(row.line_group_mod)), 1);
    EXPECT_EQ(CountInMainSet("EditSequence"), 1);
    EXPECT_TRUE(simulator->Requests().empty());
}

// A rewrite appends every line through one appender: it finds the request's line list once, and
// not before a request is pending.
TEST_P(Adapters, OneAppenderFillsTheListOfTheRequestPendingAtItsFirstGoodAppend) {
    Fetch(c.kind, c.ref_number);
    sort::LineAppender appender;
    boxes.Expect(AnswerYes, "Append Line Objects Err=91 ");
    EXPECT_FALSE(appender.Append());
    ASSERT_TRUE(sort::OrderModSub(sample.txn_id, sample.edit_sequence));
    const sdk::Object& list = (*txn::keptModRq(c.kind))[row.mod_line_list];
    sort::CurrentTxn& t = sort::currentTxn();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            appender.Append(i == 1 ? sort::LineElement::GroupLine : sort::LineElement::Line));
        ASSERT_EQ(list.Count(), i + 1);
        EXPECT_EQ(t.NewOrLineMod, list.GetAt(i).get());
    }
    EXPECT_EQ(t.NewLineMod, &(*t.NewOrLineMod)[row.line_mod]);
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_P(Adapters, AModifyRequestThatCannotBeBegunIsANotice) {
    Fetch(c.kind, c.ref_number);
    // An EditSequence longer than the member takes makes the builder fail.
    boxes.Expect(AnswerYes, "Sales Common Mod Sub Err=5 ");
    boxes.Expect(AnswerOk, sort::KindWord() + "Mod failed");
    EXPECT_FALSE(sort::OrderModSub(sample.txn_id, std::string(40, '9')));
    EXPECT_EQ(services::errorState().LastMsg, sort::KindWord() + "Mod failed");
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_P(Adapters, ALineCannotBeAppendedBeforeARequestWasBegun) {
    OpenForm(c.kind);
    boxes.Expect(AnswerYes, "Append Line Objects Err=91 ");
    EXPECT_FALSE(sort::AppendLineObjects());
    EXPECT_EQ(sort::currentTxn().NewLineMod, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Adapters, ::testing::ValuesIn(KindCases), KindCaseName);

class AdaptersForAnotherForm : public SortTest {};

TEST_F(AdaptersForAnotherForm, RefuseEveryCallAndKeepNoRecordsOfAnEarlierRun) {
    Fetch(txn::TxnKind::Invoice, "1001");
    const auto line = sort::currentTxn().LineCollection->at(0);
    screen::screenRead().TrnsWindowCaption = "Create Purchase Orders";

    const std::string refused = " Purchase OrdersMod failed";
    for (int call = 0; call < 3; ++call) {
        boxes.Expect(AnswerOk, "Order Mod not supported  Purchase Orders");
        boxes.Expect(AnswerOk, refused);
    }
    EXPECT_FALSE(sort::OrderModSub("T", "1"));
    EXPECT_FALSE(sort::AppendLineObjects());
    const sdk::Object* plain = nullptr;
    EXPECT_FALSE(sort::GetLineObjFromOr(*line, plain));
    EXPECT_EQ(services::errorState().LastMsg, refused);

    boxes.Expect(AnswerOk, "Is It Order Function Not supported Create Purchase Orders");
    const sdk::Object* out = line.get();
    EXPECT_FALSE(sort::IsItOrderGroup(line.get(), out));
    EXPECT_EQ(out, nullptr);

    boxes.Expect(AnswerOk, "Create Purchase Orders");
    EXPECT_FALSE(sort::OrderQuerySub("1001"));
    EXPECT_FALSE(sort::currentTxn().TrnsCollection);
    EXPECT_FALSE(sort::currentTxn().LineCollection);
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(AdaptersForAnotherForm, AMissingElementIsNoGroupLineAndHasNoLine) {
    OpenForm(txn::TxnKind::Invoice);
    const sdk::Object* out = nullptr;
    EXPECT_FALSE(sort::IsItOrderGroup(nullptr, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
