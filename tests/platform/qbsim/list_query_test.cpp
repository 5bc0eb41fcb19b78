// The list queries of the simulated package: selection by ListID, FullName or filter, status 1
// and 500, MaxReturned, iterators, IncludeRetElement and custom fields by owner id.
#include <gtest/gtest.h>

#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using Names = std::vector<std::string>;

struct ListCase {
    const char* what;
    std::string request;
    Names full_names;
    int status;
};

class ListSelection : public SmallCompanyTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListSelection, AnswersTheMatchingEntriesInFileOrder) {
    const ListCase& c = GetParam();
    Ask(c.request);
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), c.status);
    EXPECT_EQ(Texts(Rs(), "", "FullName"), c.full_names);
}

const Names kActiveItems{"Labor", "Labor:Repair", "Bracket", "Lantern", "Subtotal", "Kit"};

INSTANTIATE_TEST_SUITE_P(
    Filters, ListSelection,
    ::testing::Values(
        ListCase{"no filter: active only", "<ItemQueryRq/>", kActiveItems, 0},
        ListCase{"all",
                 "<ItemQueryRq><ActiveStatus>All</ActiveStatus></ItemQueryRq>",
                 {"Labor", "Labor:Repair", "Bracket", "Lantern", "Subtotal", "Kit", "Old Service"},
                 0},
        ListCase{"inactive only",
                 "<ItemQueryRq><ActiveStatus>InactiveOnly</ActiveStatus></ItemQueryRq>",
                 {"Old Service"},
                 0},
        ListCase{"full names without case, in the order asked",
                 "<ItemQueryRq><FullName>LANTERN</FullName><FullName>labor:repair</FullName></"
                 "ItemQueryRq>",
                 {"Lantern", "Labor:Repair"},
                 0},
        ListCase{"a full name finds an inactive entry too",
                 "<ItemQueryRq><FullName>Old Service</FullName></ItemQueryRq>",
                 {"Old Service"},
                 0},
        ListCase{"list ids",
                 "<ItemQueryRq><ListID>I3</ListID><ListID>I6</ListID></ItemQueryRq>",
                 {"Bracket", "Kit"},
                 0},
        ListCase{"one name missing: the others and status 500",
                 "<ItemQueryRq><FullName>Bracket</FullName><FullName>Nope</FullName></ItemQueryRq>",
                 {"Bracket"},
                 500},
        ListCase{"no name found: status 1",
                 "<ItemQueryRq><FullName>Nope</FullName></ItemQueryRq>",
                 {},
                 1},
        ListCase{
            "starts with",
            "<ItemQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>lab</Name>"
            "</NameFilter></ItemQueryRq>",
            {"Labor", "Labor:Repair"},
            0},
        ListCase{
            "contains",
            "<ItemQueryRq><NameFilter><MatchCriterion>Contains</MatchCriterion><Name>ant</Name>"
            "</NameFilter></ItemQueryRq>",
            {"Lantern"},
            0},
        ListCase{
            "ends with",
            "<ItemQueryRq><NameFilter><MatchCriterion>EndsWith</MatchCriterion><Name>KIT</Name>"
            "</NameFilter></ItemQueryRq>",
            {"Kit"},
            0},
        ListCase{"name range",
                 "<ItemQueryRq><NameRangeFilter><FromName>B</FromName><ToName>L</ToName>"
                 "</NameRangeFilter></ItemQueryRq>",
                 {"Bracket", "Kit"},
                 0},
        ListCase{"modified from a date",
                 "<ItemQueryRq><FromModifiedDate>2026-02-01</FromModifiedDate></ItemQueryRq>",
                 {"Labor:Repair", "Lantern"},
                 0},
        ListCase{"modified up to a date-time",
                 "<ItemQueryRq><FromModifiedDate>2026-02-01T10:00:00</FromModifiedDate>"
                 "<ToModifiedDate>2026-02-01T10:00:00-05:00</ToModifiedDate></ItemQueryRq>",
                 {"Labor:Repair"},
                 0},
        ListCase{"max returned",
                 "<ItemQueryRq><MaxReturned>2</MaxReturned></ItemQueryRq>",
                 {"Labor", "Labor:Repair"},
                 0},
        ListCase{"nothing matches: status 1",
                 "<ItemQueryRq><NameFilter><MatchCriterion>Contains</MatchCriterion><Name>zz</Name>"
                 "</NameFilter></ItemQueryRq>",
                 {},
                 1},
        ListCase{"one item kind",
                 "<ItemServiceQueryRq><ActiveStatus>All</ActiveStatus></ItemServiceQueryRq>",
                 {"Labor", "Labor:Repair", "Old Service"},
                 0},
        ListCase{"group items", "<ItemGroupQueryRq/>", {"Kit"}, 0},
        ListCase{
            "customers with their jobs", "<CustomerQueryRq/>", {"Acme", "Acme:Job 1", "Beacon"}, 0},
        ListCase{"a job by full name",
                 "<CustomerQueryRq><FullName>acme:job 1</FullName></CustomerQueryRq>",
                 {"Acme:Job 1"},
                 0}));

TEST_F(SmallCompanyTest, FlatListsAnswerByName) {
    Ask("<SalesTaxCodeQueryRq/><ShipMethodQueryRq/><TemplateQueryRq/>"
        "<SalesTaxCodeQueryRq><FullName>non</FullName></SalesTaxCodeQueryRq>");
    EXPECT_EQ(Texts(Rs(0), "SalesTaxCodeRet", "Name"), (Names{"Tax", "Non"}));
    EXPECT_EQ(Texts(Rs(1), "ShipMethodRet", "Name"), (Names{"UPS"}));
    // the template query has no filter: inactive templates come back too
    EXPECT_EQ(Texts(Rs(2), "TemplateRet", "Name"), (Names{"Invoice T", "Old T"}));
    EXPECT_EQ(Texts(Rs(3), "SalesTaxCodeRet", "Name"), (Names{"Non"}));
}

TEST_F(SmallCompanyTest, NoMatchAndPartialMatchCarryThePackagesStatus) {
    Ask("<CustomerQueryRq><FullName>Nobody</FullName></CustomerQueryRq>"
        "<CustomerQueryRq><FullName>Acme</FullName><FullName>Nobody</FullName></CustomerQueryRq>");
    EXPECT_STREQ(Rs(0).attribute("statusSeverity").value(), "Info");
    EXPECT_STREQ(Rs(0).attribute("statusMessage").value(),
                 "A query request did not find a matching object in QuickBooks");
    EXPECT_FALSE(Rs(0).first_child());
    EXPECT_STREQ(Rs(1).attribute("statusSeverity").value(), "Warn");
    EXPECT_NE(std::string(Rs(1).attribute("statusMessage").value()).find("\"Nobody\""),
              std::string::npos);
}

TEST_F(SmallCompanyTest, IncludeRetElementKeepsOnlyTheNamedElements) {
    Ask("<ItemQueryRq><ListID>I2</ListID><ListID>I3</ListID><IncludeRetElement>ListID</"
        "IncludeRetElement>"
        "<IncludeRetElement>Name</IncludeRetElement></ItemQueryRq>");
    for (pugi::xml_node item : Rs().children()) {
        std::vector<std::string> names;
        for (pugi::xml_node child : item.children()) names.emplace_back(child.name());
        EXPECT_EQ(names, (Names{"ListID", "Name"})) << item.name();
    }
    EXPECT_EQ(Texts(Rs(), "", "Name"), (Names{"Repair", "Bracket"}));
}

TEST_F(SmallCompanyTest, OwnerIdZeroBringsTheCustomFields) {
    Ask("<ItemQueryRq><FullName>Bracket</FullName></ItemQueryRq>"
        "<ItemQueryRq><FullName>Bracket</FullName><OwnerID>0</OwnerID></ItemQueryRq>"
        "<ItemQueryRq><FullName>Bracket</FullName><OwnerID>{6B063959-81B0-4622-85D6-F548C8CCB517}"
        "</OwnerID></ItemQueryRq>"
        "<CompanyQueryRq><OwnerID>0</OwnerID></CompanyQueryRq>");
    EXPECT_FALSE(Rs(0).first_child().child("DataExtRet"));
    EXPECT_STREQ(Rs(1).first_child().child("DataExtRet").child_value("DataExtValue"), "Black");
    EXPECT_FALSE(Rs(2).first_child().child("DataExtRet"));  // another owner's fields only
    EXPECT_STREQ(Rs(3).child("CompanyRet").child("DataExtRet").child_value("DataExtName"),
                 "Region");
}

TEST_F(SmallCompanyTest, IteratorHandsOutBatchesUntilNoneRemain) {
    Ask("<ItemQueryRq iterator=\"Start\"><MaxReturned>4</MaxReturned><IncludeRetElement>FullName"
        "</IncludeRetElement></ItemQueryRq>");
    EXPECT_EQ(Texts(Rs(), "", "FullName"), (Names{"Labor", "Labor:Repair", "Bracket", "Lantern"}));
    EXPECT_EQ(Rs().attribute("iteratorRemainingCount").as_int(), 2);
    std::string id = Rs().attribute("iteratorID").value();
    ASSERT_FALSE(id.empty());

    // the continuation keeps the first request's selection and output rules
    Ask("<ItemQueryRq iterator=\"Continue\" iteratorID=\"" + id +
        "\"><MaxReturned>1</MaxReturned></ItemQueryRq>");
    EXPECT_EQ(Texts(Rs(), "", "FullName"), (Names{"Subtotal"}));
    EXPECT_FALSE(Rs().first_child().child("ListID"));
    EXPECT_EQ(Rs().attribute("iteratorRemainingCount").as_int(), 1);
    EXPECT_EQ(Rs().attribute("iteratorID").value(), id);

    Ask("<ItemQueryRq iterator=\"Continue\" iteratorID=\"" + id +
        "\"><MaxReturned>4</MaxReturned></ItemQueryRq>");
    EXPECT_EQ(Texts(Rs(), "", "FullName"), (Names{"Kit"}));
    EXPECT_EQ(Rs().attribute("iteratorRemainingCount").as_int(), 0);

    // a finished iterator is gone
    Ask("<ItemQueryRq iterator=\"Continue\" iteratorID=\"" + id +
        "\"><MaxReturned>4</MaxReturned></ItemQueryRq>");
    EXPECT_STREQ(Rs().attribute("statusSeverity").value(), "Error");
}

TEST_F(SmallCompanyTest, IteratorBelongsToItsQueryAndSession) {
    Ask("<CustomerQueryRq iterator=\"Start\"><MaxReturned>1</MaxReturned></CustomerQueryRq>");
    std::string id = Rs().attribute("iteratorID").value();
    Ask("<ItemQueryRq iterator=\"Continue\" iteratorID=\"" + id + "\"/>");
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), 3391);
    qbsim::SessionState other_session;
    Parse(qbsim::AnswerMessageSet(
              company, other_session,
              RequestDoc("<CustomerQueryRq iterator=\"Continue\" iteratorID=\"" + id + "\"/>")),
          answer);
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), 3391);
    // without a MaxReturned of its own, a continuation takes the batch size of the start
    Ask("<CustomerQueryRq iterator=\"Continue\" iteratorID=\"" + id + "\"/>");
    EXPECT_EQ(Texts(Rs(), "", "FullName"), (Names{"Acme:Job 1"}));
    EXPECT_EQ(Rs().attribute("iteratorRemainingCount").as_int(), 1);
}

TEST_F(SmallCompanyTest, IteratorOverNothingReportsNoneRemaining) {
    Ask("<CustomerQueryRq "
        "iterator=\"Start\"><FullName>Nobody</FullName></"
        "CustomerQueryRq>");
    EXPECT_EQ(Rs().attribute("statusCode").as_int(), 1);
    EXPECT_EQ(Rs().attribute("iteratorRemainingCount").as_int(), 0);
}

TEST_F(SmallCompanyTest, BadFilterValuesAreRefused) {
    Ask("<ItemQueryRq><MaxReturned>lots</MaxReturned></ItemQueryRq>"
        "<ItemQueryRq><FromModifiedDate>2026-02-30</FromModifiedDate></ItemQueryRq>",
        "continueOnError");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(Rs(i).attribute("statusSeverity").value(), "Error") << i;
        EXPECT_FALSE(Rs(i).first_child()) << i;
    }
    EXPECT_EQ(Rs(0).attribute("statusCode").as_int(), 3040);
    EXPECT_EQ(Rs(1).attribute("statusCode").as_int(), 3020);
}

TEST_F(SmallCompanyTest, HostCompanyPreferencesAndDefinitions) {
    company.Host().supported_versions = {"2.0", "13.0"};
    company.Host().product_name = "QuickBooks Premier 2014";
    Ask("<HostQueryRq/><CompanyQueryRq/><PreferencesQueryRq/><DataExtDefQueryRq><OwnerID>0</"
        "OwnerID>"
        "</DataExtDefQueryRq><DataExtDefQueryRq><AssignToObject>Customer</AssignToObject></"
        "DataExtDefQueryRq>"
        "<DataExtDefQueryRq><OwnerID>{6B063959-81B0-4622-85D6-F548C8CCB517}</OwnerID></"
        "DataExtDefQueryRq>");
    pugi::xml_node host = Rs(0).child("HostRet");
    EXPECT_STREQ(host.child_value("ProductName"), "QuickBooks Premier 2014");
    std::vector<std::string> versions;
    for (pugi::xml_node v : host.children("SupportedQBXMLVersion"))
        versions.emplace_back(v.text().as_string());
    EXPECT_EQ(versions, (Names{"2.0", "13.0"}));
    EXPECT_STREQ(Rs(1).child("CompanyRet").child_value("CompanyName"), "Small Test Works");
    EXPECT_FALSE(Rs(1).child("CompanyRet").child("DataExtRet"));
    EXPECT_TRUE(Rs(2).child("PreferencesRet").child("AccountingPreferences"));
    EXPECT_EQ(Texts(Rs(3), "DataExtDefRet", "DataExtName"), (Names{"Color", "Region", "Bin"}));
    EXPECT_EQ(Texts(Rs(4), "DataExtDefRet", "DataExtName"), (Names{"Region"}));
    EXPECT_EQ(Rs(5).attribute("statusCode").as_int(), 1);
    EXPECT_FALSE(company.Changed());
}

}  // namespace
}  // namespace qbsim_test
