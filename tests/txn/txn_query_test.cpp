// The transaction query of the four kinds against the simulated package: what comes back for a
// reference number, the checks that tell apart records sharing one, the failures (each leaving
// the collections empty) and the request each selection builds.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime_error.h"
#include "txn_fixture.h"

namespace {

using platform::box::AnswerNo;
using platform::box::AnswerOk;
using platform::box::AnswerYes;
using txn::TxnQueryArgs;

class TxnQuery : public TxnTest, public ::testing::WithParamInterface<KindCase> {
protected:
    const KindCase& c = GetParam();
    qb::SdkCollection records = NewColl();
    qb::SdkCollection lines = NewColl();

    TxnQueryArgs ByNumber(const std::string& ref_number) {
        return {.RefNo = ref_number, .IncludeLines = true, .RetColl = &records, .LineColl = &lines};
    }
    bool Query(TxnQueryArgs& args) { return txn::TxnQuerySub(c.kind, args); }

    std::vector<std::string> RecordIds() const {
        std::vector<std::string> ids;
        for (const auto& record : *records) ids.push_back((*record)["TxnID"].GetAsString());
        return ids;
    }
    std::string Request() const {
        return LastRequest(std::string(qbsim::RowOf(c.sim).Name("QueryRq")));
    }

    // Gives the transaction `extra` more line elements, each a bare line.
    void Pad(pugi::xml_node txn, int extra) {
        const std::string line = qbsim::RowOf(c.sim).LineRet();
        for (int i = 0; i < extra; ++i)
            txn.append_child(line.c_str())
                .append_child("TxnLineID")
                .text()
                .set(("PAD-" + std::to_string(i)).c_str());
    }
    int LineElements(pugi::xml_node txn) const {
        const qbsim::TxnKindRow& row = qbsim::RowOf(c.sim);
        int n = 0;
        for (pugi::xml_node child : txn.children())
            n += row.LineRet() == child.name() || row.LineGroupRet() == child.name();
        return n;
    }
};

std::vector<qbsim::CustomField> CustomFieldsOf(const sdk::Object& line) {
    std::vector<qbsim::CustomField> fields;
    if (const sdk::Object* list = line.Find("DataExtRetList"))
        for (int i = 0; i < list->Count(); ++i)
            fields.push_back({(*list->GetAt(i))["DataExtName"].GetAsString(),
                              (*list->GetAt(i))["DataExtValue"].GetAsString()});
    return fields;
}

TEST_P(TxnQuery, ByNumberHandsBackTheRecordAndEveryLineElementInOrder) {
    const qbsim::TxnView sample = Sample(c);
    const auto stale_records = records;
    stale_records->push_back(nullptr);  // renewed: the caller's old collection is emptied
    TxnQueryArgs args = ByNumber(c.ref_number);
    ASSERT_TRUE(Query(args));

    EXPECT_TRUE(stale_records->empty());
    EXPECT_EQ(RecordIds(), std::vector<std::string>{sample.txn_id});
    EXPECT_EQ(qb::recordIds().LastTxnID, sample.txn_id);
    EXPECT_EQ(qb::recordIds().LastEditSequence, sample.edit_sequence);

    const qbsim::TxnKindRow& row = qbsim::RowOf(c.sim);
    ASSERT_EQ(lines->size(), sample.lines.size());
    int groups = 0;
    for (size_t i = 0; i < lines->size(); ++i) {
        const qbsim::LineView& expected = sample.lines[i];
        const sdk::Object* line =
            (*lines)[i]->Find(expected.is_group ? row.LineGroupRet() : row.LineRet());
        ASSERT_NE(line, nullptr) << i;
        EXPECT_EQ((*line)["TxnLineID"].GetAsString(), expected.txn_line_id) << i;
        EXPECT_EQ(CustomFieldsOf(*line), expected.custom_fields) << i;
        if (expected.is_group) {
            ++groups;  // one element: its member lines are not collected apart
            EXPECT_EQ((*line)[row.LineRet() + "List"].Count(),
                      static_cast<int>(expected.members.size()));
        }
    }
    EXPECT_EQ(groups, 1);

    const std::string request = Request();
    EXPECT_NE(request.find("<RefNumber>" + std::string(c.ref_number) + "</RefNumber>"),
              std::string::npos);
    EXPECT_NE(request.find("<IncludeLineItems>true</IncludeLineItems>"), std::string::npos);
    EXPECT_NE(request.find("<OwnerID>0</OwnerID>"), std::string::npos);
    EXPECT_TRUE(Traced(std::string(c.query_name) + "count=1"));
    EXPECT_TRUE(Traced(std::string(c.query_name) + "Exit OK"));
}

TEST_P(TxnQuery, TracesItsArgumentsOnEntry) {
    TxnQueryArgs args{.CustName = "Smith",
                      .RefNo = "77",
                      .TxnFromDate = "1/2/2026",
                      .TxnToDate = "1/3/2026",
                      .RefGate1 = "g1",
                      .RefGate2 = "g2"};
    Query(args);
    EXPECT_TRUE(Traced(std::string(c.query_name) + "Smith, 77, g1, g2, 1/2/2026-1/3/2026, False"));
    EXPECT_EQ(services::errorState().whereat, "CC");
}

TEST_P(TxnQuery, WithoutLineItemsNoLineIsCollected) {
    TxnQueryArgs args = ByNumber(c.ref_number);
    args.IncludeLines = false;
    ASSERT_TRUE(Query(args));
    EXPECT_EQ(records->size(), 1u);
    EXPECT_TRUE(lines->empty());
}

TEST_P(TxnQuery, NothingFoundIsFalseWithoutABoxAndLeavesTheCollectionsEmpty) {
    records->push_back(nullptr);
    lines->push_back(nullptr);
    TxnQueryArgs args = ByNumber("999999");
    EXPECT_FALSE(Query(args));
    EXPECT_EQ(services::errorState().LastMsg, c.not_found);
    EXPECT_TRUE(Traced(std::string(c.query_name) + c.not_found));
    EXPECT_TRUE(records->empty());
    EXPECT_TRUE(lines->empty());
}

TEST_P(TxnQuery, TwoRecordsWithOneNumberAreToldApartByTheCustomersFullName) {
    const qbsim::TxnView sample = Sample(c);
    // The copy's customer has the same name as the sample's, under another parent.
    const std::string short_name =
        sample.customer_full_name.substr(sample.customer_full_name.rfind(':') + 1);
    const std::string other = "Elsworth Antiques:" + short_name;
    SetCustomer(CopyAfter(Node(c, sample.txn_id), "COPY-1"), other);

    struct Case {
        std::string customer;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {sample.customer_full_name, {sample.txn_id}},
        {other, {"COPY-1"}},
        {"elsworth antiques:" + short_name, {"COPY-1"}},  // case does not count
        // A short name is no full name (unless the customer has no parent).
        {short_name, short_name == sample.customer_full_name
                         ? std::vector<std::string>{sample.txn_id}
                         : std::vector<std::string>{}},
        {"", {sample.txn_id, "COPY-1"}},
    };
    for (const Case& k : cases) {
        TxnQueryArgs args = ByNumber(c.ref_number);
        args.CustName = k.customer;
        EXPECT_TRUE(Query(args)) << k.customer;
        EXPECT_EQ(RecordIds(), k.kept) << k.customer;
        const size_t expected_lines = k.kept.size() * sample.lines.size();
        EXPECT_EQ(lines->size(), expected_lines) << k.customer;
    }
}

TEST_P(TxnQuery, TwoRecordsWithOneNumberAreToldApartByTheExpectedDate) {
    const qbsim::TxnView sample = Sample(c);
    CopyAfter(Node(c, sample.txn_id), "COPY-1").child("TxnDate").text().set("2025-12-31");
    const std::string on_screen = std::to_string(std::stoi(sample.txn_date.substr(5, 2))) + "/" +
                                  sample.txn_date.substr(8, 2) + "/" + sample.txn_date.substr(0, 4);

    struct Case {
        std::string expected_date;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {on_screen, {sample.txn_id}},    {sample.txn_date, {sample.txn_id}},
        {"12/31/25", {"COPY-1"}},        {"1/1/2024", {}},  // none kept: still True
        {"", {sample.txn_id, "COPY-1"}},
    };
    for (const Case& k : cases) {
        qb::recordIds().LastTxnID = "before";
        TxnQueryArgs args = ByNumber(c.ref_number);
        args.ExpectedTxnDate = k.expected_date;
        EXPECT_TRUE(Query(args)) << k.expected_date;
        EXPECT_EQ(RecordIds(), k.kept) << k.expected_date;
        // The identifiers are those of the last record kept; untouched when none is.
        EXPECT_EQ(qb::recordIds().LastTxnID, k.kept.empty() ? "before" : k.kept.back());
    }
}

TEST_P(TxnQuery, ASingleRecordIsTakenWhateverItsCustomerAndDate) {
    TxnQueryArgs args = ByNumber(c.ref_number);
    args.CustName = "Nobody At All";
    args.ExpectedTxnDate = "1/1/2024";
    ASSERT_TRUE(Query(args));
    EXPECT_EQ(RecordIds(), std::vector<std::string>{Sample(c).txn_id});
}

TEST_P(TxnQuery, AShipMethodToExcludeSkipsTheRecordsThatHaveIt) {
    const qbsim::TxnView sample = Sample(c);
    pugi::xml_node node = Node(c, sample.txn_id);
    const std::string ship_method =
        node.child("ShipMethodRef").child("FullName").text().as_string();
    TxnQueryArgs args = ByNumber(c.ref_number);
    args.ExcludeShipMethod = c.has_ship_method ? ship_method : "Courier";
    for (char& ch : args.ExcludeShipMethod) ch = static_cast<char>(std::tolower(ch));
    EXPECT_TRUE(Query(args));
    EXPECT_EQ(RecordIds().size(), c.has_ship_method ? 0u : 1u) << args.ExcludeShipMethod;
    EXPECT_EQ(lines->empty(), c.has_ship_method);
}

TEST_P(TxnQuery, AnErrorMidWalkGivesFalseAndEmptyCollections) {
    const qbsim::TxnView sample = Sample(c);
    // The first record passes the date check and is collected; the second has no date to check.
    CopyAfter(Node(c, sample.txn_id), "COPY-1").remove_child("TxnDate");
    qb::recordIds().LastTxnID = "kept";
    TxnQueryArgs args = ByNumber(c.ref_number);
    args.ExpectedTxnDate = sample.txn_date;
    boxes.Expect(AnswerOk, std::string(c.error_words) + "13 ");
    EXPECT_FALSE(Query(args));
    EXPECT_TRUE(records->empty());
    EXPECT_TRUE(lines->empty());
    EXPECT_EQ(qb::recordIds().LastTxnID, "kept");
    EXPECT_TRUE(Traced("invndx=1"));
}

TEST_P(TxnQuery, MoreLineElementsThanTheBoundFailWithoutEndingTheProgram) {
    // Two records share the number; the bound counts the line elements of both.
    pugi::xml_node sample = Node(c, Sample(c).txn_id);
    pugi::xml_node copy = CopyAfter(sample, "COPY-1");
    Pad(sample, txn::MaxLineElements / 2 - LineElements(sample));
    Pad(copy, txn::MaxLineElements / 2 - LineElements(copy));
    TxnQueryArgs args = ByNumber(c.ref_number);
    ASSERT_TRUE(Query(args));
    EXPECT_EQ(lines->size(), static_cast<size_t>(txn::MaxLineElements));

    Pad(copy, 1);
    boxes.Expect(AnswerOk, std::string(c.query_name) + "Next Line Loop encountered");
    EXPECT_FALSE(Query(args));
    EXPECT_EQ(boxes.Shown().back().style, platform::box::Critical);
    EXPECT_EQ(boxes.Shown().back().title, "Corvantix");
    EXPECT_TRUE(records->empty());
    EXPECT_TRUE(lines->empty());
}

TEST_P(TxnQuery, AFailingStatusIsBoxedUnlessItIsAWarning) {
    struct Case {
        const char* severity;
        bool boxed;
    };
    for (const Case k : {Case{"Error", true}, Case{"Warn", false}}) {
        simulator->FailWithStatus(qbsim::RowOf(c.sim).Name("QueryRq"), {3100, k.severity, "Bad"});
        const std::string text = std::string("Error occured.  Status Code = 3100, ") +
                                 "Status Message = Bad, Status Severity = " + k.severity;
        if (k.boxed) boxes.Expect(AnswerOk, text);
        records->push_back(nullptr);
        TxnQueryArgs args = ByNumber(c.ref_number);
        EXPECT_FALSE(Query(args)) << k.severity;
        EXPECT_EQ(services::errorState().LastMsg, text);
        EXPECT_TRUE(records->empty());
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].style, 48);
    EXPECT_EQ(boxes.Shown()[0].title, "Message from QuickBooks");
}

TEST_P(TxnQuery, ASendThatFailsIsReportedAndGivesFalse) {
    simulator->FailWithError(qbsim::RowOf(c.sim).Name("QueryRq"), platform::errnum::SdkNotRunning,
                             "QuickBooks is not running");
    boxes.Expect(AnswerOk, c.error_words);
    TxnQueryArgs args = ByNumber(c.ref_number);
    EXPECT_FALSE(Query(args));
    EXPECT_EQ(services::errorState().ErrNum, platform::errnum::SdkNotRunning);
    EXPECT_TRUE(records->empty());
}

TEST_P(TxnQuery, AGateKeepsTheNumberOutOfTheRequest) {
    TxnQueryArgs args = ByNumber(c.ref_number);
    args.RefGate2 = "x";
    ASSERT_TRUE(Query(args));
    EXPECT_EQ(Request().find("<RefNumber>"), std::string::npos);
    EXPECT_EQ(records->size(), simulator->company().Txns(c.sim).size());
}

TEST_P(TxnQuery, ATxnIdSelectsThatTransactionWhateverTheNumber) {
    const qbsim::TxnView last = simulator->company().Txns(c.sim).back();
    TxnQueryArgs args = ByNumber(c.ref_number);
    args.QueryTxnID = last.txn_id;
    ASSERT_TRUE(Query(args));
    EXPECT_EQ(RecordIds(), std::vector<std::string>{last.txn_id});
    EXPECT_EQ(Request().find("<RefNumber>"), std::string::npos);
}

TEST_P(TxnQuery, WithoutANumberTheCustomerSelectsByFullNameOrListId) {
    const qbsim::TxnView sample = Sample(c);
    std::vector<std::string> of_customer;
    for (const qbsim::TxnView& t : simulator->company().Txns(c.sim))
        if (t.customer_full_name == sample.customer_full_name) of_customer.push_back(t.txn_id);
    const std::string list_id =
        Node(c, sample.txn_id).child("CustomerRef").child("ListID").text().as_string();

    TxnQueryArgs by_name{.CustName = sample.customer_full_name, .RetColl = &records};
    ASSERT_TRUE(Query(by_name));
    EXPECT_EQ(RecordIds(), of_customer);
    TxnQueryArgs by_list_id{.CustName = "Not Used", .CustListID = list_id, .RetColl = &records};
    ASSERT_TRUE(Query(by_list_id));
    EXPECT_EQ(RecordIds(), of_customer);
    EXPECT_NE(Request().find("<ListID>" + list_id + "</ListID>"), std::string::npos);
}

TEST_P(TxnQuery, WithoutANumberTheTransactionDatesSelect) {
    const qbsim::TxnView sample = Sample(c);
    TxnQueryArgs args{
        .TxnFromDate = sample.txn_date, .TxnToDate = sample.txn_date, .RetColl = &records};
    ASSERT_TRUE(Query(args));
    for (const auto& record : *records)
        EXPECT_EQ((*record)["TxnDate"].GetAsString(), sample.txn_date);
    const std::vector<std::string> ids = RecordIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), sample.txn_id), ids.end());
    EXPECT_NE(Request().find("<FromTxnDate>" + sample.txn_date + "</FromTxnDate>"),
              std::string::npos);
}

TEST_P(TxnQuery, ARangeStartingAfterItsEndAsksAndYesUsesTheStartAlone) {
    struct Case {
        const char* words;
        std::string TxnQueryArgs::*from;
        std::string TxnQueryArgs::*to;
        const char* element;
    };
    const Case cases[] = {
        {"Modified From Date (", &TxnQueryArgs::ModFromDate, &TxnQueryArgs::ModToDate,
         "ToModifiedDate>2026-03-05"},
        {"Txn From Date (", &TxnQueryArgs::TxnFromDate, &TxnQueryArgs::TxnToDate,
         "ToTxnDate>2026-03-05"},
    };
    for (const Case& k : cases) {
        TxnQueryArgs args;
        args.*k.from = "3/5/2026";
        args.*k.to = "3/1/2026";
        boxes.Expect(AnswerYes, std::string(k.words) +
                                    "3/5/2026)> To Date (3/1/2026), only From "
                                    "Date used. Click YES to Continue NO to terminate. Hit YES to "
                                    "continue, NO to terminate");
        Query(args);
        EXPECT_EQ(args.*k.to, "3/5/2026") << k.words;
        EXPECT_NE(Request().find(k.element), std::string::npos) << Request();
        EXPECT_EQ(boxes.Shown().back().title, "Corvantix");
    }
}

TEST_P(TxnQuery, ARangeQuestionAnsweredNoEndsTheProgram) {
    TxnQueryArgs args{.ModFromDate = "3/5/2026", .ModToDate = "3/1/2026"};
    boxes.Expect(AnswerNo, "Modified From Date (");
    try {
        Query(args);
        ADD_FAILURE() << "the program went on";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
    }
}

TEST_P(TxnQuery, ADateThatIsNoDateIsReportedAndGivesFalse) {
    TxnQueryArgs args{.TxnFromDate = "someday", .RetColl = &records};
    boxes.Expect(AnswerOk, std::string(c.error_words) + "13 ");
    EXPECT_FALSE(Query(args));
}

TEST_P(TxnQuery, TheAccountFilterIsSentOnlyForTheKindsThatHaveOne) {
    TxnQueryArgs args{.ARAccountName = "Accounts Receivable", .RetColl = &records};
    Query(args);
    EXPECT_EQ(Request().find("<FullNameWithChildren>Accounts Receivable</FullNameWithChildren>") !=
                  std::string::npos,
              c.takes_account)
        << Request();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TxnQuery, ::testing::ValuesIn(KindCases), KindCaseName);

// The entry points reach the query of their own kind.
TEST_F(TxnTest, EachNamedQueryAsksForItsOwnKind) {
    struct Case {
        bool (*query)(TxnQueryArgs&);
        const char* request;
    };
    for (const Case k : {Case{txn::InvoiceQuerySub, "InvoiceQueryRq"},
                         Case{txn::EstimateQuerySub, "EstimateQueryRq"},
                         Case{txn::SalesOrderQuerySub, "SalesOrderQueryRq"},
                         Case{txn::SalesReceiptQuerySub, "SalesReceiptQueryRq"}}) {
        simulator->ClearLog();
        TxnQueryArgs args{.RefNo = "1"};
        k.query(args);
        ASSERT_EQ(simulator->Requests().size(), 1u);
        EXPECT_EQ(simulator->Requests()[0].name, k.request);
    }
}

TEST(ReadDate, ReadsTheCanonicalAndTheScreensDates) {
    struct Case {
        const char* text;
        std::optional<sdk::Date> date;
    };
    const Case cases[] = {
        {"2026-03-02", sdk::Date{2026, 3, 2}},
        {"3/2/2026", sdk::Date{2026, 3, 2}},
        {"03-02-26", sdk::Date{2026, 3, 2}},
        {"12/31/30", sdk::Date{1930, 12, 31}},
        {"1/1/29", sdk::Date{2029, 1, 1}},
        {"2/29/2024", sdk::Date{2024, 2, 29}},
        {"2/29/2025", std::nullopt},
        {"13/1/2026", std::nullopt},
        {"3/2", std::nullopt},
        {"3/2-2026", std::nullopt},
        {"3/2/026", std::nullopt},
        {"", std::nullopt},
        {"someday", std::nullopt},
        {"3/2/2026 ", std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(txn::ReadDate(k.text), k.date) << k.text;
}

}  // namespace
