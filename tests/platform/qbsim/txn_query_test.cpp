// The four transaction queries, one table of filters run for every kind, and what a record
// brings with it: lines only with IncludeLineItems, custom fields only for owner id "0".
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "platform/qbsim/txn_kinds.h"
#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using Names = std::vector<std::string>;
using qbsim::TxnKindRow;

struct FilterCase {
    const char* what;
    std::string filter;  // request children; "{B}" stands for the kind's base name
    Names txns;          // "T1" / "T2"
    int status;
    // where the kind keeps no account, an account filter matches nothing
    std::optional<Names> without_account = std::nullopt;
};

class TxnFilters : public SmallCompanyTest,
                   public ::testing::WithParamInterface<std::tuple<TxnKindRow, FilterCase>> {};

TEST_P(TxnFilters, SelectTheMatchingTransactions) {
    const auto& [row, c] = GetParam();
    std::string request = ForKind("<{B}QueryRq>" + c.filter + "</{B}QueryRq>", row);
    if (c.without_account && row.kind == qbsim::TxnKind::SalesOrder) {
        // a sales order query has no account filter in qbXML at all
        EXPECT_THROW(Ask(request), qbsim::RequestDocumentError) << c.what;
        return;
    }
    Ask(request);
    Names expected = row.account_ref.empty() && c.without_account ? *c.without_account : c.txns;
    Names got;
    for (const std::string& id : Texts(Rs(), row.Ret().c_str(), "TxnID"))
        got.push_back(id.substr(id.size() - 2));
    EXPECT_EQ(got, expected) << c.what;
    int status = expected.empty() ? 1 : c.status;
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), status) << c.what;
}

const FilterCase kFilterCases[] = {
    {"everything", "", {"T1", "T2"}, 0},
    {"txn ids in the order asked", "<TxnID>{B}-T2</TxnID><TxnID>{B}-T1</TxnID>", {"T2", "T1"}, 0},
    {"a missing txn id beside a found one", "<TxnID>{B}-T1</TxnID><TxnID>X-9</TxnID>", {"T1"}, 500},
    {"only missing txn ids", "<TxnID>X-9</TxnID>", {}, 1},
    {"ref number without case", "<RefNumber>101</RefNumber>", {"T2"}, 0},
    {"unknown ref number", "<RefNumber>999</RefNumber>", {}, 1},
    {"case-sensitive ref number",
     "<RefNumberCaseSensitive>100</RefNumberCaseSensitive>",
     {"T1"},
     0},
    {"modified from",
     "<ModifiedDateRangeFilter><FromModifiedDate>2026-02-01</FromModifiedDate></"
     "ModifiedDateRangeFilter>",
     {"T2"},
     0},
    {"modified up to the end of a day",
     "<ModifiedDateRangeFilter><ToModifiedDate>2026-01-11</ToModifiedDate></"
     "ModifiedDateRangeFilter>",
     {"T1"},
     0},
    {"transaction dates",
     "<TxnDateRangeFilter><FromTxnDate>2026-01-10</FromTxnDate><ToTxnDate>2026-01-31</ToTxnDate>"
     "</TxnDateRangeFilter>",
     {"T1"},
     0},
    {"customer full name only",
     "<EntityFilter><FullName>acme</FullName></EntityFilter>",
     {"T1"},
     0},
    {"customer with its jobs",
     "<EntityFilter><FullNameWithChildren>Acme</FullNameWithChildren></EntityFilter>",
     {"T1", "T2"},
     0},
    {"customer list id", "<EntityFilter><ListID>C2</ListID></EntityFilter>", {"T2"}, 0},
    {"customer list id with its jobs",
     "<EntityFilter><ListIDWithChildren>C1</ListIDWithChildren></EntityFilter>",
     {"T1", "T2"},
     0},
    {"another customer", "<EntityFilter><FullName>Beacon</FullName></EntityFilter>", {}, 1},
    {"account with sub-accounts",
     "<AccountFilter><FullNameWithChildren>Receivables</FullNameWithChildren></AccountFilter>",
     {"T1", "T2"},
     0,
     Names{}},
    {"a sub-account",
     "<AccountFilter><FullName>Receivables:Overseas</FullName></AccountFilter>",
     {"T2"},
     0,
     Names{}},
    {"ref number starts with",
     "<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>10</RefNumber></"
     "RefNumberFilter>",
     {"T1", "T2"},
     0},
    {"ref number ends with",
     "<RefNumberFilter><MatchCriterion>EndsWith</MatchCriterion><RefNumber>1</RefNumber></"
     "RefNumberFilter>",
     {"T2"},
     0},
    {"filters combine",
     "<MaxReturned>5</MaxReturned><TxnDateRangeFilter><FromTxnDate>2026-01-01</FromTxnDate></"
     "TxnDateRangeFilter>"
     "<EntityFilter><FullName>Acme:Job 1</FullName></EntityFilter>",
     {"T2"},
     0},
    {"max returned", "<MaxReturned>1</MaxReturned>", {"T1"}, 0},
};

INSTANTIATE_TEST_SUITE_P(AllKinds, TxnFilters,
                         ::testing::Combine(::testing::ValuesIn(qbsim::TxnKinds()),
                                            ::testing::ValuesIn(kFilterCases)));

class TxnOutput : public SmallCompanyTest, public ::testing::WithParamInterface<TxnKindRow> {};

TEST_P(TxnOutput, LinesComeOnlyWhenAskedAndCustomFieldsOnlyForOwnerZero) {
    const TxnKindRow& row = GetParam();
    std::string ret = row.Ret(), line = row.LineRet(), group = row.LineGroupRet();
    Ask(ForKind(
        "<{B}QueryRq><TxnID>{B}-T1</TxnID></{B}QueryRq>"
        "<{B}QueryRq><TxnID>{B}-T1</TxnID><IncludeLineItems>true</IncludeLineItems></{B}QueryRq>"
        "<{B}QueryRq><TxnID>{B}-T1</TxnID><IncludeLineItems>true</IncludeLineItems><OwnerID>0</"
        "OwnerID>"
        "</{B}QueryRq>",
        row));
    pugi::xml_node bare = Rs(0).child(ret.c_str());
    EXPECT_FALSE(bare.child(line.c_str()));
    EXPECT_FALSE(bare.child(group.c_str()));
    EXPECT_STREQ(bare.child_value("RefNumber"), "100");

    pugi::xml_node with_lines = Rs(1).child(ret.c_str());
    std::vector<std::string> order;
    for (pugi::xml_node l : with_lines.children()) {
        if (line == l.name() || group == l.name()) order.push_back(l.child_value("TxnLineID"));
    }
    std::string b(row.base);
    EXPECT_EQ(order, (Names{b + "-L1", b + "-L2", b + "-L3"}));
    EXPECT_EQ(Texts(with_lines.child(group.c_str()), line.c_str(), "TxnLineID"),
              (Names{b + "-M1", b + "-M2"}));
    EXPECT_FALSE(with_lines.find_node(
        [](pugi::xml_node n) { return std::string_view(n.name()) == "DataExtRet"; }));

    pugi::xml_node with_fields = Rs(2).child(ret.c_str());
    EXPECT_STREQ(with_fields.child(line.c_str()).child("DataExtRet").child_value("DataExtValue"),
                 "Red");
    EXPECT_STREQ(with_fields.child(group.c_str()).child("DataExtRet").child_value("DataExtValue"),
                 "Blue");
}

TEST_P(TxnOutput, IncludeRetElementAppliesToTheRecord) {
    const TxnKindRow& row = GetParam();
    Ask(
        ForKind("<{B}QueryRq><RefNumber>100</RefNumber><IncludeLineItems>true</IncludeLineItems>"
                "<IncludeRetElement>TxnID</IncludeRetElement><IncludeRetElement>EditSequence</"
                "IncludeRetElement>"
                "</{B}QueryRq>",
                row));
    std::vector<std::string> names;
    for (pugi::xml_node child : Rs().child(row.Ret().c_str()).children())
        names.emplace_back(child.name());
    EXPECT_EQ(names, (Names{"TxnID", "EditSequence"}));
}

TEST_P(TxnOutput, IteratorWalksTheTransactions) {
    const TxnKindRow& row = GetParam();
    Ask(ForKind("<{B}QueryRq iterator=\"Start\"><MaxReturned>1</MaxReturned></{B}QueryRq>", row));
    EXPECT_EQ(Rs().attribute("iteratorRemainingCount").as_int(), 1);
    std::string id = Rs().attribute("iteratorID").value();
    Ask(ForKind("<{B}QueryRq iterator=\"Continue\" iteratorID=\"" + id +
                    "\"><MaxReturned>1</MaxReturned></{B}QueryRq>",
                row));
    EXPECT_EQ(Texts(Rs(), row.Ret().c_str(), "RefNumber"), (Names{"101"}));
    EXPECT_EQ(Rs().attribute("iteratorRemainingCount").as_int(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TxnOutput, ::testing::ValuesIn(qbsim::TxnKinds()));

TEST_F(SmallCompanyTest, DatesThatAreNoDatesAreRefused) {
    Ask("<InvoiceQueryRq><TxnDateRangeFilter><FromTxnDate>10/01/2026</FromTxnDate></"
        "TxnDateRangeFilter>"
        "</InvoiceQueryRq>");
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), 3020);
    EXPECT_FALSE(Rs().first_child());
}

}  // namespace
}  // namespace qbsim_test
