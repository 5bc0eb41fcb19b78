// Custom-field values on transactions and their lines: add, modify, delete, and the package's
// refusals (3120 for a field without a value, 3180 for adding one that has a value).
#include <gtest/gtest.h>

#include "platform/qbsim/txn_kinds.h"
#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using qbsim::CustomField;
using qbsim::TxnKindRow;
using Fields = std::vector<CustomField>;

std::string DataExt(const std::string& verb, const TxnKindRow& row, const std::string& line_id,
                    const std::string& name, const std::string& value,
                    const std::string& txn_suffix = "-T1") {
    std::string b(row.base);
    std::string body = "<OwnerID>0</OwnerID><DataExtName>" + name +
                       "</DataExtName><TxnDataExtType>" + b + "</TxnDataExtType><TxnID>" + b +
                       txn_suffix + "</TxnID>";
    if (line_id != "omit") body += "<TxnLineID>" + line_id + "</TxnLineID>";
    if (verb != "Del") body += "<DataExtValue>" + value + "</DataExtValue>";
    return "<DataExt" + verb + "Rq><DataExt" + verb + ">" + body + "</DataExt" + verb +
           "></DataExt" + verb + "Rq>";
}

class DataExtOnKind : public SmallCompanyTest, public ::testing::WithParamInterface<TxnKindRow> {
protected:
    qbsim::TxnView T1() { return *company.FindTxn(GetParam().kind, B("-T1")); }
    std::string B(const std::string& suffix) { return std::string(GetParam().base) + suffix; }
    int StatusOf(size_t i) { return Rs(i).attribute("statusCode").as_int(); }
};

TEST_P(DataExtOnKind, AddModifyDeleteOnALine) {
    const TxnKindRow& row = GetParam();
    Ask(DataExt("Add", row, B("-L3"), "Bin", "A-1") + DataExt("Mod", row, B("-L3"), "bin", "B-2"));
    ASSERT_EQ(StatusOf(0), 0) << Rs(0).attribute("statusMessage").value();
    ASSERT_EQ(StatusOf(1), 0) << Rs(1).attribute("statusMessage").value();
    EXPECT_STREQ(Rs(0).child("DataExtRet").child_value("DataExtValue"), "A-1");
    EXPECT_STREQ(Rs(1).child("DataExtRet").child_value("DataExtValue"), "B-2");
    EXPECT_EQ(T1().lines[2].custom_fields, (Fields{{"Bin", "B-2"}}));
    EXPECT_EQ(T1().edit_sequence, "9");  // each change is a modification of the transaction

    Ask(DataExt("Del", row, B("-L3"), "Bin", ""));
    ASSERT_EQ(StatusOf(0), 0);
    EXPECT_STREQ(Rs(0).child("DataExtDelRet").child_value("TxnLineID"), B("-L3").c_str());
    EXPECT_TRUE(T1().lines[2].custom_fields.empty());
}

TEST_P(DataExtOnKind, TransactionAndGroupMemberTargets) {
    const TxnKindRow& row = GetParam();
    Ask(DataExt("Add", row, "", "Bin", "header") +
        DataExt("Add", row, "omit", "Color", "also header") +
        DataExt("Add", row, B("-M1"), "Color", "member"));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(StatusOf(i), 0) << Rs(i).attribute("statusMessage").value();
    qbsim::TxnView txn = T1();
    EXPECT_EQ(txn.custom_fields, (Fields{{"Bin", "header"}, {"Color", "also header"}}));
    EXPECT_EQ(txn.lines[1].members[0].custom_fields, (Fields{{"Color", "member"}}));
    EXPECT_EQ(txn.lines[1].custom_fields,
              (Fields{{"Color", "Blue"}}));  // the group's own, untouched
}

// A document that rewrites the lines between two custom-field requests: the second must reach
// the line as the modify left it (a copy of the old one), not the line that was replaced.
TEST_P(DataExtOnKind, AfterAModifyInTheSameDocumentReachTheNewLines) {
    const TxnKindRow& row = GetParam();
    const std::string b(row.base);
    const int edit_sequence = std::stoi(T1().edit_sequence);
    Ask(DataExt("Add", row, B("-L3"), "Bin", "A-1") + "<" + b + "ModRq><" + b + "Mod><TxnID>" +
        B("-T1") + "</TxnID><EditSequence>" + std::to_string(edit_sequence + 1) +
        "</EditSequence><" + b + "LineMod><TxnLineID>" + B("-L3") + "</TxnLineID></" + b +
        "LineMod></" + b + "Mod></" + b + "ModRq>" + DataExt("Add", row, B("-L3"), "Color", "Red") +
        DataExt("Add", row, B("-L1"), "Color", "Red"));
    for (size_t i = 0; i < 3; ++i)
        ASSERT_EQ(StatusOf(i), 0) << i << ": " << Rs(i).attribute("statusMessage").value();
    EXPECT_EQ(StatusOf(3), 3120);  // the modify dropped that line
    const qbsim::TxnView txn = T1();
    ASSERT_EQ(txn.lines.size(), 1u);
    EXPECT_EQ(txn.lines[0].custom_fields, (Fields{{"Bin", "A-1"}, {"Color", "Red"}}));
}

struct DataExtRefusal {
    const char* what;
    const char* verb;
    const char* line;  // B-relative line id, "" for the transaction
    const char* name;
    const char* txn;
    int code;
    const char* message_part;
};

class DataExtRefused
    : public SmallCompanyTest,
      public ::testing::WithParamInterface<std::tuple<TxnKindRow, DataExtRefusal>> {};

TEST_P(DataExtRefused, ChangesNothing) {
    const auto& [row, r] = GetParam();
    std::string before = company.ToXml();
    std::string line = *r.line ? std::string(row.base) + r.line : "";
    Ask(DataExt(r.verb, row, line, r.name, "v", r.txn));
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), r.code) << r.what;
    EXPECT_NE(std::string(Rs().attribute("statusMessage").value()).find(r.message_part),
              std::string::npos)
        << Rs().attribute("statusMessage").value();
    EXPECT_EQ(company.ToXml(), before);
}

const DataExtRefusal kDataExtRefusals[] = {
    {"modify of a field without a value", "Mod", "-L3", "Color", "-T1", 3120,
     "Attribute with specified name cannot be found."},
    {"delete of a field without a value", "Del", "-L4", "Color", "-T2", 3120,
     "Attribute with specified name cannot be found."},
    {"add of a field that has a value", "Add", "-L1", "Color", "-T1", 3180, "\"Color\""},
    {"unknown line", "Add", "-L9", "Color", "-T1", 3120, "-L9"},
    {"unknown transaction", "Add", "", "Color", "-T9", 3120, "-T9"},
    {"undefined field", "Add", "-L3", "Flavour", "-T1", 3120, "Flavour"},
};

INSTANTIATE_TEST_SUITE_P(AllKinds, DataExtOnKind, ::testing::ValuesIn(qbsim::TxnKinds()));
INSTANTIATE_TEST_SUITE_P(AllKinds, DataExtRefused,
                         ::testing::Combine(::testing::ValuesIn(qbsim::TxnKinds()),
                                            ::testing::ValuesIn(kDataExtRefusals)));

TEST_F(SmallCompanyTest, DataExtOnAKindThePackageDoesNotKeepIsRefused) {
    Ask("<DataExtAddRq><DataExtAdd><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
        "<TxnDataExtType>Bill</TxnDataExtType><TxnID>Invoice-T1</TxnID><DataExtValue>x</"
        "DataExtValue>"
        "</DataExtAdd></DataExtAddRq>");
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), 3210);
}

}  // namespace
}  // namespace qbsim_test
