#include <gtest/gtest.h>

#include "loaded_program.h"
#include "platform/forms.h"
#include "platform/sdk/message_sets.h"
#include "qb/session.h"
#include "sort/adapters.h"
#include "sort/line_weights.h"

namespace {

// One invoice line with a quantity and custom fields (name, value pairs); "" leaves a part out.
std::string Line(const std::string& id, const std::string& quantity,
                 std::vector<std::pair<std::string, std::string>> fields) {
    std::string xml = "<InvoiceLineRet><TxnLineID>" + id + "</TxnLineID>";
    if (!quantity.empty()) xml += "<Quantity>" + quantity + "</Quantity>";
    for (const auto& [name, value] : fields)
        xml += "<DataExtRet><OwnerID>0</OwnerID><DataExtName>" + name +
               "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>" + value +
               "</DataExtValue></DataExtRet>";
    return xml + "</InvoiceLineRet>";
}

class LineWeightsTest : public testsupport::LoadedProgramTest {
protected:
    LineWeightsTest() { sort::ResetLineWeights(); }

    // The invoice with these lines becomes the transaction being sorted; its record is returned.
    const sdk::Object& Invoice(const std::string& lines) {
        answer_ = sdk::ResponseMsgSet::FromXMLString(
            "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><InvoiceQueryRs requestID=\"1\" "
            "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"><InvoiceRet>"
            "<TxnID>T-7</TxnID><EditSequence>1</EditSequence>" +
            lines + "</InvoiceRet></InvoiceQueryRs></QBXMLMsgsRs></QBXML>");
        const auto record = answer_->GetResponseList().GetAt(0).Detail()->GetAt(0);
        qb::SdkCollection collection = services::NewCollection<std::shared_ptr<const sdk::Object>>();
        const sdk::Object* list = record->Find("ORInvoiceLineRetList");
        for (int i = 0; list && i < list->Count(); ++i) collection->push_back(list->GetAt(i));
        sort::currentTxn().LineCollection = collection;
        return *record;
    }

    void Choose(const std::string& weight_field, const std::string& label) {
        platform::frmMain().Get("cboCFNetWeight").text = weight_field;
        platform::frmMain().Get("cboCFItemNetWeightTotal").text = label;
    }

    std::shared_ptr<sdk::ResponseMsgSet> answer_;
};

TEST_F(LineWeightsTest, ExtendedWeightsAreRoundedHalfToEvenAndTotalled) {
    struct Row {
        const char* what;
        std::string quantity;
        std::string weight;
        double extended;
    };
    const Row rows[] = {
        {"three of 0.125 is 0.375: to the even 0.38", "3", "0.125", 0.38},
        {"one of 0.125 is 0.125: to the even 0.12", "1", "0.125", 0.12},
        {"an empty quantity counts as one", "", "2.5", 2.5},
        {"a weight with a thousands separator", "2", "1,000.5", 2001},
    };
    Choose("Weight", "Ext Weight");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sort::ResetLineWeights();
        const sdk::Object& invoice = Invoice(Line("L-1", row.quantity, {{"Weight", row.weight}}));
        EXPECT_DOUBLE_EQ(sort::FillARWithLineWeights(invoice), row.extended);
    }
}

TEST_F(LineWeightsTest, OneRecordPerLineWithCustomFields) {
    Choose("Weight", "Ext Weight");
    const sdk::Object& invoice =
        Invoice(Line("L-1", "2", {{"Colour", "Red"}, {"Weight", "1.5"}, {"Weight", "2"}}) +
                Line("L-2", "4", {}) +  // no custom-field list: nothing
                Line("L-3", "1", {{"Colour", "Blue"}}));
    EXPECT_DOUBLE_EQ(sort::FillARWithLineWeights(invoice), 4);  // the last matching field wins
    const sort::LineWeights& w = sort::lineWeights();
    ASSERT_EQ(w.WeightCount, 2);
    EXPECT_EQ(w.WeightRecords[0], "Ext Weight|4|0|T-7|L-1\t");
    EXPECT_EQ(w.WeightRecords[1], "Ext Weight|0|0|T-7|L-3\t");
    EXPECT_EQ(qb::recordIds().LastTxnID, "T-7");
    EXPECT_EQ(w.FirstTxnLineID, "L-3");
    EXPECT_TRUE(Traced("Fill AR With Line Weights Exit 4"));
}

TEST_F(LineWeightsTest, EmptySelectionsWeighNothingAndWriteNoRecord) {
    const sdk::Object& invoice = Invoice(Line("L-1", "2", {{"Weight", "1.5"}}));
    EXPECT_DOUBLE_EQ(sort::FillARWithLineWeights(invoice), 0);
    EXPECT_EQ(sort::lineWeights().WeightCount, 0);
}

TEST_F(LineWeightsTest, AFailureIsReportedAndGivesMinusThree) {
    Choose("Weight", "Ext Weight");
    const sdk::Object& invoice = Invoice(Line("L-1", "2", {{"Weight", "1.5"}}));
    platform::ResetForms();
    platform::frmMain().on_load = [](platform::Form&) { throw std::runtime_error("no form"); };
    boxes.Expect(platform::box::AnswerYes, "Fill AR With Line Weights Err=");
    EXPECT_DOUBLE_EQ(sort::FillARWithLineWeights(invoice), -3);
}

}  // namespace
