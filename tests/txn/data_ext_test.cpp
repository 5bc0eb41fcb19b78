// The custom-field writers against the simulated package: a modify of a field without a value
// falling back to an add, the batch sent as one request set, deletes, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/runtime_error.h"
#include "txn_fixture.h"

namespace {

using platform::box::AnswerYes;
using txn::DataExtArgs;

class DataExt : public TxnTest {
protected:
    void Use(const KindCase& kind) {
        c = &kind;
        sample = Sample(kind);
    }

    // The n-th line of the sample that is no group line.
    const qbsim::LineView& PlainLine(size_t n) const {
        for (const qbsim::LineView& line : sample.lines)
            if (!line.is_group && n-- == 0) return line;
        throw std::out_of_range("the sample has too few plain lines");
    }
    // A line's value of a field in the company now; nothing when the field has no value.
    std::optional<std::string> ValueNow(const std::string& line_id, const std::string& name) const {
        const qbsim::TxnView now = Current(*c, sample.txn_id);
        const std::vector<qbsim::CustomField>* fields = &now.custom_fields;
        for (const qbsim::LineView& line : now.lines)
            if (line.txn_line_id == line_id) fields = &line.custom_fields;
        for (const qbsim::CustomField& f : *fields)
            if (f.name == name) return f.value;
        return std::nullopt;
    }
    // A field of a line, to be written with `value`, sent at once or batched.
    DataExtArgs Field(const std::string& line_id, const std::string& name,
                      const std::string& value) const {
        return {.FieldName = name,
                .FieldValue = value,
                .TxnID = sample.txn_id,
                .TxnLineID = line_id,
                .TxnDataExtType = c->data_ext_type,
                .FallbackToAdd = true};
    }
    DataExtArgs SentAtOnce(DataExtArgs a) const {
        a.SendNow = a.ClearFirst = true;
        return a;
    }
    DataExtArgs Flush() const {
        return {.TxnDataExtType = c->data_ext_type,
                .SendNow = true,
                .FallbackToAdd = true,
                .SkipBuild = true};
    }
    std::vector<std::string> Answered(int status) const {
        std::vector<std::string> names;
        for (const qbsim::AnsweredRequest& r : simulator->Requests())
            if (r.status.code == status) names.push_back(r.name);
        return names;
    }
    int Sends() const { return simulator->Calls().process_request; }

    const KindCase* c = &KindCases[0];
    qbsim::TxnView sample = Sample(KindCases[0]);
};

class DataExtKinds : public DataExt, public ::testing::WithParamInterface<KindCase> {
protected:
    DataExtKinds() { Use(GetParam()); }
};

TEST_P(DataExtKinds, AModifyOfAFieldWithoutAValueFallsBackToAnAdd) {
    const std::string line = PlainLine(0).txn_line_id;
    ASSERT_EQ(ValueNow(line, "OtherNote"), std::nullopt);
    EXPECT_TRUE(txn::DataExtModTxn(SentAtOnce(Field(line, "OtherNote", "Fragile"))));
    EXPECT_EQ(ValueNow(line, "OtherNote"), "Fragile");
    EXPECT_EQ(Answered(3120), std::vector<std::string>{"DataExtModRq"});
    EXPECT_EQ(Answered(0), std::vector<std::string>{"DataExtAddRq"});
    EXPECT_EQ(qb::responseStatus().StatusCode, 0);  // the add's answer, not the modify's
    EXPECT_TRUE(Traced("Data Ext Add Txn Sub OtherNote,Fragile," + sample.txn_id + "," + line));
}

TEST_P(DataExtKinds, ABatchOfThreeIsSentAsOneRequestSet) {
    const std::string lines[] = {PlainLine(0).txn_line_id, PlainLine(1).txn_line_id,
                                 PlainLine(2).txn_line_id};
    const int sends = Sends();
    for (int i = 0; i < 3; ++i) {
        DataExtArgs field = Field(lines[i], "OtherNote", "Note " + std::to_string(i));
        field.ClearFirst = i == 0;
        EXPECT_TRUE(txn::DataExtModTxn(field)) << i;
    }
    EXPECT_EQ(Sends(), sends);  // waiting in the batch
    EXPECT_EQ(qb::session().DataExtMsgSetRq->Count(), 3);

    // The fields have no values yet: the modifies are refused and all three go again as adds.
    EXPECT_TRUE(txn::DataExtModTxn(Flush()));
    EXPECT_EQ(Sends(), sends + 2);
    EXPECT_EQ(Answered(0), std::vector<std::string>(3, "DataExtAddRq"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ValueNow(lines[i], "OtherNote"), "Note " + std::to_string(i));

    // Now they have values: three modifies in one set, taken as they are.
    for (int i = 0; i < 3; ++i) {
        DataExtArgs field = Field(lines[i], "OtherNote", "Changed " + std::to_string(i));
        field.ClearFirst = i == 0;
        EXPECT_TRUE(txn::DataExtModTxn(field)) << i;
    }
    simulator->ClearLog();
    EXPECT_TRUE(txn::DataExtModTxn(Flush()));
    EXPECT_EQ(Sends(), 1);
    EXPECT_EQ(Answered(0), std::vector<std::string>(3, "DataExtModRq"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ValueNow(lines[i], "OtherNote"), "Changed " + std::to_string(i));
}

TEST_P(DataExtKinds, AnEmptyLineIdAddressesTheTransactionsOwnField) {
    EXPECT_TRUE(txn::DataExtModTxn(SentAtOnce(Field("", "OtherNote", "Whole order"))));
    EXPECT_EQ(ValueNow("", "OtherNote"), "Whole order");
    // The modify leaves the line id out; the add carries it empty.
    EXPECT_EQ(LastRequest("DataExtModRq").find("TxnLineID"), std::string::npos);
    EXPECT_NE(LastRequest("DataExtAddRq").find("TxnLineID"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataExtKinds, ::testing::ValuesIn(KindCases), KindCaseName);

TEST_F(DataExt, AModifyOfAFieldWithAValueIsTakenAsItIs) {
    const std::string line = PlainLine(0).txn_line_id;  // holds Bin C-02
    ASSERT_EQ(ValueNow(line, "Bin"), "C-02");
    EXPECT_TRUE(txn::DataExtModTxn(SentAtOnce(Field(line, "Bin", "D-01"))));
    EXPECT_EQ(ValueNow(line, "Bin"), "D-01");
    EXPECT_EQ(Answered(0), std::vector<std::string>{"DataExtModRq"});
}

TEST_F(DataExt, TheRetryKeepsValuesThatReadLikeRequestNames) {
    const std::string line = PlainLine(1).txn_line_id;
    const std::string value = "see DataExtModRq and <DataExtMod> & DataExtAddRq";
    EXPECT_TRUE(txn::DataExtModTxn(SentAtOnce(Field(line, "OtherNote", value))));
    EXPECT_EQ(ValueNow(line, "OtherNote"), value);
}

TEST_F(DataExt, AnAddOfAFieldThatHasAValueFallsBackToAModify) {
    const std::string line = PlainLine(0).txn_line_id;
    DataExtArgs add = SentAtOnce(Field(line, "Bin", "E-09"));
    add.FallbackToAdd = false;
    add.FallbackToModify = true;
    EXPECT_TRUE(txn::DataExtAddTxnSub(add));
    EXPECT_EQ(ValueNow(line, "Bin"), "E-09");
    EXPECT_EQ(Answered(0), std::vector<std::string>{"DataExtModRq"});
}

TEST_F(DataExt, AnEmptyValueDeletesAtOnceAndKeepsTheRequestsWaitingInTheBatch) {
    const std::string lines[] = {PlainLine(2).txn_line_id, PlainLine(3).txn_line_id};
    DataExtArgs first = Field(lines[0], "OtherNote", "one");
    first.ClearFirst = true;
    ASSERT_TRUE(txn::DataExtModTxn(first));
    ASSERT_TRUE(txn::DataExtModTxn(Field(lines[1], "OtherNote", "two")));

    const std::string bin_line = PlainLine(0).txn_line_id;
    EXPECT_TRUE(txn::DataExtModTxn(Field(bin_line, "Bin", "")));
    EXPECT_EQ(ValueNow(bin_line, "Bin"), std::nullopt);
    EXPECT_EQ(Answered(0), std::vector<std::string>{"DataExtDelRq"});
    EXPECT_TRUE(Traced("Data Ext Del Txn Sub Bin," + sample.txn_id + "," + bin_line));

    EXPECT_EQ(qb::session().DataExtMsgSetRq->Count(), 2);
    EXPECT_TRUE(txn::DataExtModTxn(Flush()));
    EXPECT_EQ(ValueNow(lines[0], "OtherNote"), "one");
    EXPECT_EQ(ValueNow(lines[1], "OtherNote"), "two");
}

TEST_F(DataExt, AFlushSendsOnlyWhenTheBatchHoldsMoreThanAtItsLastEmptying) {
    // Before the modify ever emptied the batch, an empty batch is not sent and gives False.
    EXPECT_FALSE(txn::DataExtModTxn(Flush()));
    EXPECT_EQ(Sends(), 0);
    // An emptying without an append (its empty value deletes the field instead).
    DataExtArgs emptying = Field(PlainLine(0).txn_line_id, "Bin", "");
    emptying.ClearFirst = true;
    ASSERT_TRUE(txn::DataExtModTxn(emptying));
    EXPECT_EQ(Sends(), 1);
    EXPECT_TRUE(txn::DataExtModTxn(Flush()));
    EXPECT_EQ(Sends(), 1);
}

// Each send lets go of the answer to the one before it first: a batch's answer is one tree per
// field, and a send that fails before the package answers must leave no older answer behind.
TEST_F(DataExt, ASendLetsGoOfTheEarlierAnswerBeforeThePackageAnswers) {
    const std::string line = PlainLine(0).txn_line_id;
    ASSERT_TRUE(txn::DataExtModTxn(SentAtOnce(Field(line, "Bin", "D-01"))));
    const std::weak_ptr<sdk::ResponseMsgSet> earlier = qb::responseStatus().DataExtMsgSetRs;
    ASSERT_FALSE(earlier.expired());
    simulator->FailWithError("ProcessRequest", platform::errnum::SdkNotRunning, "gone");
    services::errorState().whereat = "DBG";
    boxes.Expect(platform::box::AnswerOk, "qb Do Request err=-2147220458 gone DBG");
    EXPECT_FALSE(txn::DataExtModTxn(SentAtOnce(Field(line, "Bin", "D-02"))));
    EXPECT_TRUE(earlier.expired());
    EXPECT_FALSE(qb::responseStatus().DataExtMsgSetRs);
    EXPECT_EQ(ValueNow(line, "Bin"), "D-01");
}

TEST_F(DataExt, ARefusalForAnotherReasonIsNotRetried) {
    const std::string line = PlainLine(0).txn_line_id;
    for (bool fallback : {true, false}) {
        simulator->FailWithStatus("DataExtModRq", {3120, "Error", "Object \"X\" cannot be found."});
        DataExtArgs field = SentAtOnce(Field(line, "Bin", "F-1"));
        field.FallbackToAdd = fallback;
        if (!fallback) boxes.Expect(AnswerYes, "Data Ext Mod Status: Code = 3120");
        EXPECT_FALSE(txn::DataExtModTxn(field)) << fallback;
    }
    EXPECT_EQ(simulator->CountOf("DataExtAddRq"), 0);
    EXPECT_EQ(boxes.Shown().size(), 1u);  // shown only without the fallback
}

TEST_F(DataExt, ConvertingAnEmptyBatchSendsNothingForTheModifyButSendsForTheAdd) {
    DataExtArgs convert{.TxnDataExtType = c->data_ext_type, .ConvertBatch = true};
    convert.SkipBuild = true;
    EXPECT_FALSE(txn::DataExtModTxn(convert));
    EXPECT_EQ(Sends(), 0);
    EXPECT_TRUE(txn::DataExtAddTxnSub(convert));
    EXPECT_EQ(Sends(), 1);
}

TEST_F(DataExt, AFieldThatCannotBeBuiltIsReportedOrEndsTheProgram) {
    const std::string too_long(40, 'N');
    DataExtArgs field = SentAtOnce(Field(PlainLine(0).txn_line_id, too_long, "v"));
    boxes.Expect(AnswerYes, "Data Ext Mod Txn err=5 ");
    EXPECT_FALSE(txn::DataExtModTxn(field));
    EXPECT_EQ(boxes.Shown().back().title, "Corvantix ERROR");

    struct Case {
        const char* words;
        std::function<void()> call;
    };
    const Case fatal[] = {
        {"Data Ext Add Txn err=5 ", [&] { txn::DataExtAddTxnSub(field); }},
        {"Data Ext Del Txn Sub err=5 ",
         [&] { txn::DataExtDelTxnSub(too_long, sample.txn_id, "", c->data_ext_type, "0", true); }},
    };
    for (const Case& k : fatal) {
        boxes.Expect(platform::box::AnswerOk, k.words);
        try {
            k.call();
            ADD_FAILURE() << k.words << ": the program went on";
        } catch (const platform::ProgramEnded& ended) {
            EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
        }
    }
}

}  // namespace
