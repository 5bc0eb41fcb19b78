// The modify-request builders and the display request of the four kinds against the simulated
// package: the request begun and kept for the line rewrite, sent with a good or a stale
// EditSequence, and the package asked to show the transaction.
#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "txn/txn_display.h"
#include "txn_fixture.h"

namespace {

using platform::box::AnswerYes;
using txn::TxnModArgs;

class TxnMod : public TxnTest, public ::testing::WithParamInterface<KindCase> {
protected:
    const KindCase& c = GetParam();
    const qbsim::TxnView sample = Sample(c);

    std::string ModRequestName() const { return qbsim::RowOf(c.sim).Name("ModRq"); }

    // Appends every line of the sample, kept by its TxnLineID, as the line rewrite does.
    void KeepAllLines(sdk::Object& mod) {
        const txn::TxnKindRow& row = txn::RowOf(c.kind);
        for (const qbsim::LineView& line : sample.lines) {
            sdk::Object& element = mod[row.mod_line_list].Append();
            element[line.is_group ? row.line_group_mod : row.line_mod]["TxnLineID"].SetValue(
                line.txn_line_id);
        }
    }
};

TEST_P(TxnMod, TheSortRunsCallBeginsTheRequestUnsentAndKeepsIt) {
    qb::session().MsgSetRq->Append("HostQueryRq");  // dropped by the builder
    TxnModArgs args{
        .TxnID = sample.txn_id, .EditSequence = sample.edit_sequence, .Pending = "true"};
    ASSERT_TRUE(txn::TxnModSub(c.kind, args));

    const sdk::RequestMsgSet& set = *qb::session().MsgSetRq;
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.GetAt(0), txn::keptModRq(c.kind));
    const std::string text = set.ToXMLString();
    EXPECT_NE(text.find("<TxnID>" + sample.txn_id + "</TxnID>"), std::string::npos);
    EXPECT_NE(text.find("<EditSequence>" + sample.edit_sequence + "</EditSequence>"),
              std::string::npos);
    EXPECT_EQ(text.find("ShipMethodRef"), std::string::npos);
    // Only invoices and sales receipts take the pending flag.
    EXPECT_EQ(text.find("<IsPending>true</IsPending>") != std::string::npos, c.sets_pending);
    EXPECT_TRUE(simulator->Requests().empty());
}

TEST_P(TxnMod, ARequestWithItsLinesSentWithTheCurrentEditSequenceIsTaken) {
    TxnModArgs args{.TxnID = sample.txn_id, .EditSequence = sample.edit_sequence};
    ASSERT_TRUE(txn::TxnModSub(c.kind, args));
    KeepAllLines(*txn::keptModRq(c.kind));
    ASSERT_TRUE(qb::qbDoRequest({.ReqLabel = "MOD", .ShowStatus = true}));
    const qbsim::TxnView after = Current(c, sample.txn_id);
    EXPECT_NE(after.edit_sequence, sample.edit_sequence);
    EXPECT_EQ(after.lines.size(), sample.lines.size());
    EXPECT_EQ(qb::recordIds().LastEditSequence, after.edit_sequence);
}

TEST_P(TxnMod, SentAtOnceWithAStaleEditSequenceItIsRefusedAndGivesFalse) {
    TxnModArgs args{.TxnID = sample.txn_id, .EditSequence = "1", .DoSend = true};
    boxes.Expect(AnswerYes, std::string(c.mod_label) + " Status: Code = 3200");
    EXPECT_FALSE(txn::TxnModSub(c.kind, args));
    EXPECT_EQ(simulator->CountOf(ModRequestName()), 1);
    EXPECT_EQ(Current(c, sample.txn_id).edit_sequence, sample.edit_sequence);
}

TEST_P(TxnMod, AShipMethodIsSetOnTheKindsThatHaveOne) {
    TxnModArgs args{.TxnID = sample.txn_id,
                    .EditSequence = sample.edit_sequence,
                    .ShipMethod = "UPS",
                    .DoSend = true};
    if (!c.has_ship_method) boxes.Expect(AnswerYes, "Sales Common Mod Sub Err=438 ");
    EXPECT_EQ(txn::TxnModSub(c.kind, args), c.has_ship_method);
    if (c.has_ship_method) {
        pugi::xml_node node = Node(c, sample.txn_id);
        EXPECT_STREQ(node.child("ShipMethodRef").child("FullName").text().as_string(), "UPS");
    }
}

TEST_P(TxnMod, TheDisplayRequestIsRecordedByThePackage) {
    ASSERT_TRUE(txn::TxnDisplayModSub(c.display_type, sample.txn_id));
    ASSERT_EQ(simulator->Displays().size(), 1u);
    EXPECT_EQ(simulator->Displays()[0], (qbsim::DisplayRequest{c.sim, sample.txn_id}));
    EXPECT_EQ(qb::session().MsgSetRq->Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TxnMod, ::testing::ValuesIn(KindCases), KindCaseName);

TEST_F(TxnTest, ALongShipMethodIsCutToTheMembersLengthInTheCallersArgumentsToo) {
    TxnModArgs args{.TxnID = "T", .EditSequence = "1", .ShipMethod = "Overnight Express Freight"};
    ASSERT_TRUE(txn::InvoiceMod(args));
    EXPECT_EQ(args.ShipMethod, "Overnight Expre");
    EXPECT_NE(txn::keptModRq(txn::TxnKind::Invoice)
                  ->ToXMLString()
                  .find("<FullName>Overnight Expre</FullName>"),
              std::string::npos);
}

TEST_F(TxnTest, TheNamedBuildersAppendTheirOwnKindAndKeepEarlierRequests) {
    struct Case {
        bool (*builder)(TxnModArgs&);
        txn::TxnKind kind;
        const char* request;
    };
    const Case cases[] = {{txn::InvoiceMod, txn::TxnKind::Invoice, "InvoiceModRq"},
                          {txn::EstimateMod, txn::TxnKind::Estimate, "EstimateModRq"},
                          {txn::SalesOrderMod, txn::TxnKind::SalesOrder, "SalesOrderModRq"},
                          {txn::SalesReceiptMod, txn::TxnKind::SalesReceipt, "SalesReceiptModRq"}};
    std::vector<std::shared_ptr<sdk::Object>> kept;
    for (const Case& k : cases) {
        TxnModArgs args{.TxnID = "T", .EditSequence = "1"};
        ASSERT_TRUE(k.builder(args));
        kept.push_back(txn::keptModRq(k.kind));
        EXPECT_EQ(kept.back()->Name(), k.request);
    }
    // The set holds the last request only; each kind still keeps its own.
    ASSERT_EQ(qb::session().MsgSetRq->Count(), 1);
    EXPECT_EQ(qb::session().MsgSetRq->GetAt(0), kept.back());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(txn::keptModRq(cases[i].kind), kept[i]);
}

TEST_F(TxnTest, TheDisplayRequestTakesAGivenSetAndLeavesTheMainOneAlone) {
    const qbsim::TxnView invoice = simulator->company().Txns(qbsim::TxnKind::Invoice).at(0);
    qb::session().MsgSetRq->Append("HostQueryRq");
    sdk::RequestMsgSet own("US", 7, 0);
    own.Append("HostQueryRq");
    ASSERT_TRUE(txn::TxnDisplayModSub(12, invoice.txn_id, &own));
    EXPECT_EQ(own.Count(), 1);
    EXPECT_EQ(own.GetAt(0)->Name(), "TxnDisplayModRq");
    EXPECT_EQ(qb::session().MsgSetRq->GetAt(0)->Name(), "HostQueryRq");
    EXPECT_EQ(simulator->Displays().size(), 1u);
}

TEST_F(TxnTest, ADisplayRefusedIsReportedAsAnErrorAndGivesFalse) {
    boxes.Expect(AnswerYes, "Txn Display Mod Failed ");
    services::errorState().LastMsg = "before";
    EXPECT_FALSE(txn::TxnDisplayModSub(12, "NO-SUCH-TXN"));
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix ERROR");
    EXPECT_TRUE(simulator->Displays().empty());
    EXPECT_TRUE(Traced("Txn Display Mod Failed "));
}

TEST_F(TxnTest, ADisplayThatCannotBeSentEndsTheProgram) {
    simulator->FailWithError("TxnDisplayModRq", platform::errnum::SdkNotRunning, "gone");
    boxes.Expect(platform::box::AnswerOk, "Txn Display Mod Sub Err=");
    try {
        txn::TxnDisplayModSub(12, "T");
        ADD_FAILURE() << "the program went on";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
    }
}

TEST(TxnKinds, TheOpenFormsCaptionSelectsTheKind) {
    struct Case {
        const char* caption;
        const txn::TxnKindRow* row;
    };
    const Case cases[] = {
        {"Create Invoices", &txn::RowOf(txn::TxnKind::Invoice)},
        {"Create Estimates", &txn::RowOf(txn::TxnKind::Estimate)},
        {"Create Sales Orders", &txn::RowOf(txn::TxnKind::SalesOrder)},
        {"Enter Sales Receipts", &txn::RowOf(txn::TxnKind::SalesReceipt)},
        {"Create Purchase Orders", nullptr},
        {"create invoices", nullptr},
        {"", nullptr},
    };
    for (const Case& k : cases) EXPECT_EQ(txn::RowByCaption(k.caption), k.row) << k.caption;
    for (const txn::TxnKindRow& row : txn::TxnKinds()) EXPECT_EQ(&txn::RowOf(row.kind), &row);
}

}  // namespace
