#include <gtest/gtest.h>

#include <functional>

#include "platform/runtime_error.h"
#include "qb/request.h"
#include "qb/session.h"
#include "qb_fixture.h"

using namespace qb;
using platform::box::AnswerYes;

class Requests : public QbTest {
protected:
    Requests() {
        EXPECT_TRUE(QBOpen(2));
        invoice = simulator->company().Txns(qbsim::TxnKind::Invoice).at(0);
    }

    // An invoice modify on the main set that keeps every line of the invoice.
    void AppendKeepAllLinesMod(const std::string& edit_sequence) {
        auto mod = session().MsgSetRq->Append("InvoiceModRq");
        (*mod)["TxnID"].SetValue(invoice.txn_id);
        (*mod)["EditSequence"].SetValue(edit_sequence);
        for (const auto& line : invoice.lines) {
            sdk::Object& element = (*mod)["ORInvoiceLineModList"].Append();
            (element[line.is_group ? "InvoiceLineGroupMod" : "InvoiceLineMod"]["TxnLineID"])
                .SetValue(line.txn_line_id);
        }
    }

    qbsim::TxnView invoice;
    SdkCollection lines = services::NewCollection<std::shared_ptr<const sdk::Object>>();
};

TEST_F(Requests, AGoodModifyTakesTheRecordsIdentifiersAndCollectsItsLines) {
    AppendKeepAllLinesMod(invoice.edit_sequence);
    std::string customer_list_id, edit_sequence;
    const auto old_lines = lines;
    old_lines->push_back(nullptr);  // a stale entry the call must not keep
    EXPECT_TRUE(qbDoRequest({.ReqLabel = " InvoicesMOD", .CollectLines = true, .ShowStatus = true,
                             .LineCollOut = &lines, .CustListIDOut = &customer_list_id,
                             .EditSeqOut = &edit_sequence}));
    const qbsim::TxnView after = *simulator->company().FindTxn(qbsim::TxnKind::Invoice, invoice.txn_id);
    EXPECT_EQ(recordIds().LastTxnID, invoice.txn_id);
    EXPECT_EQ(recordIds().LastEditSequence, after.edit_sequence);
    EXPECT_NE(after.edit_sequence, invoice.edit_sequence);
    EXPECT_EQ(edit_sequence, after.edit_sequence);
    EXPECT_FALSE(customer_list_id.empty());
    EXPECT_EQ(recordIds().CustomerListID, customer_list_id);
    EXPECT_TRUE(old_lines->empty());  // the caller's old collection is emptied, a new one given
    ASSERT_EQ(lines->size(), invoice.lines.size());
    for (size_t i = 0; i < lines->size(); ++i) {
        const sdk::Object& element = *(*lines)[i];
        const char* kind = invoice.lines[i].is_group ? "InvoiceLineGroupRet" : "InvoiceLineRet";
        ASSERT_NE(element.Find(kind), nullptr) << i;
        EXPECT_EQ((*element.Find(kind))["TxnLineID"].GetAsString(), invoice.lines[i].txn_line_id);
    }
}

TEST_F(Requests, WithoutCollectLinesNoLineIsCollected) {
    AppendKeepAllLinesMod(invoice.edit_sequence);
    EXPECT_TRUE(qbDoRequest({.ReqLabel = "MOD", .LineCollOut = &lines}));
    EXPECT_TRUE(lines->empty());
}

TEST_F(Requests, AStaleModifyFailsWithItsStatusReportedOrOnlyTraced) {
    AppendKeepAllLinesMod("1");
    boxes.Expect(AnswerYes, " InvoicesMOD Status: Code = ");
    EXPECT_FALSE(qbDoRequest({.ReqLabel = " InvoicesMOD", .ShowStatus = true}));
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix INFO");
    EXPECT_NE(responseStatus().StatusCode, 0);
    EXPECT_TRUE(Traced("ResponseXML "));
    EXPECT_TRUE(Traced("RequestXML "));

    EXPECT_FALSE(qbDoRequest({.ReqLabel = " InvoicesMOD", .ShowStatus = false}));  // no box
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(Requests, NothingFoundWithSeverityInfoIsAGoodAnswer) {
    recordIds().LastTxnID = "kept";
    auto query = session().MsgSetRq->Append("InvoiceQueryRq");
    (*query)["ORInvoiceQuery"]["RefNumberList"].Add(std::string("NO-SUCH"));
    EXPECT_TRUE(qbDoRequest({.ReqLabel = "Q", .ShowStatus = true}));
    EXPECT_EQ(responseStatus().StatusCode, 1);
    EXPECT_EQ(recordIds().LastTxnID, "kept");
}

TEST_F(Requests, AfterAFailingResponseTheNextIsNotExamined) {
    session().MsgSetRq->SetOnError(1);  // the package answers both
    AppendKeepAllLinesMod("1");
    const qbsim::TxnView estimate = simulator->company().Txns(qbsim::TxnKind::Estimate).at(0);
    auto good = session().MsgSetRq->Append("EstimateModRq");
    (*good)["TxnID"].SetValue(estimate.txn_id);
    (*good)["EditSequence"].SetValue(estimate.edit_sequence);
    EXPECT_FALSE(qbDoRequest({.ReqLabel = "MOD"}));
    EXPECT_NE(recordIds().LastTxnID, estimate.txn_id);
}

TEST_F(Requests, AFailingSendLeavesAnEmptyLineCollectionAndShowsTheError) {
    simulator->FailWithError("ProcessRequest", platform::errnum::SdkNotRunning, "gone");
    AppendKeepAllLinesMod(invoice.edit_sequence);
    services::errorState().whereat = "DBG";
    boxes.Expect(platform::box::AnswerOk, "qb Do Request err=-2147220458 gone DBG");
    EXPECT_FALSE(qbDoRequest({.ReqLabel = "MOD", .CollectLines = true, .LineCollOut = &lines}));
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->empty());
    EXPECT_EQ(boxes.Shown().at(0).style, platform::box::Critical);
    EXPECT_TRUE(Traced("m Response MsgSet is nothing "));
}

TEST_F(Requests, AnEmptyQbxmlTextIsRefused) {
    const std::string empty;
    boxes.Expect(AnswerYes, "QB Do Request failed, XMLstring is empty");
    EXPECT_FALSE(qbDoRequest({.ReqLabel = "CF", .UseXML = true, .XMLText = &empty}));
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix ERROR");
}

TEST_F(Requests, AQbxmlTextIsSentAsItIs) {
    sdk::RequestMsgSet query("US", 7, 0);
    query.Append("HostQueryRq");
    const std::string host_text = query.ToXMLString();
    EXPECT_TRUE(qbDoRequest({.ReqLabel = "X", .UseXML = true, .XMLText = &host_text}));
    EXPECT_EQ(simulator->Requests().back().name, "HostQueryRq");
}

TEST_F(Requests, AQbxmlTextWithoutASessionManagerIsReportedAndNotSent) {
    sdk::RequestMsgSet query("US", 7, 0);
    query.Append("HostQueryRq");
    const std::string host_text = query.ToXMLString();
    const int sent_before = simulator->Calls().process_request;
    session().SessionManagerObj.reset();
    services::errorState().whereat = "DBG";
    boxes.Expect(platform::box::AnswerOk,
                 "qb Do Request err=91 Object variable or With block variable not set DBG");
    EXPECT_FALSE(qbDoRequest({.ReqLabel = "X", .UseXML = true, .XMLText = &host_text}));
    EXPECT_EQ(simulator->Calls().process_request, sent_before);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class ValueHelpers : public Requests {
protected:
    sdk::Object& Line() {
        auto add = session().MsgSetRq->Append("InvoiceAddRq");
        return (*add)["ORInvoiceLineAddList"].Append()["InvoiceLineAdd"];
    }
};

TEST_F(ValueHelpers, QBSetValCutsToTheMaximumAfterEscapingLineFeeds) {
    sdk::Object& line = Line();
    struct Row {
        std::string value;
        int16_t escape;
        std::string kept;  // what the caller's variable holds afterwards
        std::string set;   // what the member holds
    };
    const std::string a28(28, 'a');
    const Row rows[] = {
        {std::string(35, 'x'), 0, std::string(29, 'x'), std::string(29, 'x')},
        {"A\r\nB", 1, "A\r\nB", "A\r\\lB"},
        {"A\nB", 0, "A\nB", "A\nB"},
        {a28 + "\nz", 1, a28, a28},  // the escape would not fit: the line feed is cut off
        {std::string(27, 'a') + "\nz", 1, std::string(27, 'a') + "\n", std::string(27, 'a') + "\\l"},
        {std::string(29, 'y'), 0, std::string(29, 'y'), std::string(29, 'y')},  // exactly the maximum
        // 29 characters of two bytes each: over the maximum in bytes, within it in characters.
        {Repeat("\xC3\xA9", 29), 0, Repeat("\xC3\xA9", 29), Repeat("\xC3\xA9", 29)},
        {Repeat("\xC3\xA9", 30), 0, Repeat("\xC3\xA9", 29), Repeat("\xC3\xA9", 29)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        std::string value = row.value;
        QBSetVal(line["Other1"], value, false, false, row.escape);
        EXPECT_EQ(value, row.kept);
        EXPECT_EQ(line["Other1"].GetAsString(), row.set);
        if (row.escape != 0) continue;
        // The copy-free form sets the same and gives what the caller's variable would keep.
        EXPECT_EQ(QBSetText(line["Other2"], row.value), row.kept);
        EXPECT_EQ(line["Other2"].GetAsString(), row.set);
    }
}

TEST_F(ValueHelpers, BlanksAreSkippedUnlessAllowedAndThenEmptyTheMember) {
    sdk::Object& line = Line();
    std::string desc = "kept";
    QBSetVal(line["Desc"], desc, false, false, 0);
    std::string blank;
    QBSetVal(line["Desc"], blank, false, false, 0);
    EXPECT_EQ(line["Desc"].GetAsString(), "kept");
    EXPECT_EQ(QBSetText(line["Desc"], blank), "");
    EXPECT_EQ(line["Desc"].GetAsString(), "kept");
    QBSetVal(line["Desc"], blank, true, false, 0);
    EXPECT_NE(session().MsgSetRq->ToXMLString().find("<Desc></Desc>"), std::string::npos);
}

TEST_F(ValueHelpers, QBListAddAddsOnlyNonBlankValues) {
    auto query = session().MsgSetRq->Append("InvoiceQueryRq");
    sdk::Object& list = (*query)["ORInvoiceQuery"]["RefNumberList"];
    QBListAdd(list, "");
    EXPECT_EQ(list.Count(), 0);
    QBListAdd(list, "1001");
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ValueHelpers, ReadsGiveEmptyTextForMissingObjects) {
    EXPECT_EQ(GetRefFullName(nullptr), "");
    EXPECT_EQ(GetQBValue(nullptr), "");
    sdk::Object& line = Line();
    EXPECT_EQ(GetRefFullName(&line["ItemRef"]), "");
    std::string item = "Lantern";
    QBSetVal(line["ItemRef"]["FullName"], item, false, false, 0);
    EXPECT_EQ(GetRefFullName(&line["ItemRef"]), "Lantern");
}

TEST_F(ValueHelpers, ASetThatFailsEndsTheProgram) {
    // A value set as it is, one escaped and one given as a view each take their own way there.
    const std::function<void(sdk::Object&)> sets[] = {
        [](sdk::Object& member) {
            std::string not_a_number = "twelve";
            QBSetVal(member, not_a_number, false, false, 0);
        },
        [](sdk::Object& member) {
            std::string not_a_number = "twelve\n";
            QBSetVal(member, not_a_number, false, false, 1);
        },
        [](sdk::Object& member) { QBSetText(member, "twelve"); },
    };
    for (const auto& set : sets) {
        sdk::Object& line = Line();
        boxes.Expect(platform::box::AnswerOk, "QB Set Val Err=13");
        EXPECT_THROW(set(line["Quantity"]), platform::ProgramEnded);
    }
}

TEST_F(ValueHelpers, InDebugModeARefusedValueIsPassedOverAsIfSet) {
    services::errorState().DebugMode = true;
    sdk::Object& line = Line();
    // The caller goes on with the whole value, and the member stays as it was.
    EXPECT_EQ(QBSetText(line["Quantity"], "twelve"), "twelve");
    std::string not_a_number = "twelve";
    QBSetVal(line["Quantity"], not_a_number, false, false, 0);
    EXPECT_EQ(not_a_number, "twelve");
    EXPECT_EQ(line["Quantity"].GetAsString(), "");
    EXPECT_EQ(session().MsgSetRq->ToXMLString().find("<Quantity>"), std::string::npos);
}
