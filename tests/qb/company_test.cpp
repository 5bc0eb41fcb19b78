#include <gtest/gtest.h>

#include "qb/company.h"
#include "qb/custom_fields.h"
#include "qb_fixture.h"

using namespace qb;

namespace {

std::shared_ptr<sdk::ResponseMsgSet> Answer(const std::string& responses) {
    return sdk::ResponseMsgSet::FromXMLString(
        "<?xml version=\"1.0\"?><QBXML><QBXMLMsgsRs>" + responses + "</QBXMLMsgsRs></QBXML>");
}

std::string CompanyRs(const std::string& members, int status = 0) {
    return "<CompanyQueryRs requestID=\"1\" statusCode=\"" + std::to_string(status) +
           "\" statusSeverity=\"Info\" statusMessage=\"Status OK\"><CompanyRet>" + members +
           "</CompanyRet></CompanyQueryRs>";
}

std::string Definition(const std::string& name, std::vector<std::string> assign_to) {
    std::string xml = "<DataExtDefRet><OwnerID>0</OwnerID>";
    if (!name.empty()) xml += "<DataExtName>" + name + "</DataExtName>";
    xml += "<DataExtType>STR255TYPE</DataExtType>";
    for (const auto& entry : assign_to) xml += "<AssignToObject>" + entry + "</AssignToObject>";
    return xml + "</DataExtDefRet>";
}

std::string DefinitionsRs(const std::string& definitions, int status = 0,
                          const std::string& message = "Status OK") {
    return "<DataExtDefQueryRs requestID=\"1\" statusCode=\"" + std::to_string(status) +
           "\" statusSeverity=\"" + (status == 0 ? "Info" : "Error") + "\" statusMessage=\"" +
           message + "\">" + definitions + "</DataExtDefQueryRs>";
}

}  // namespace

class CompanyRecordTest : public testsupport::LoadedProgramTest {};

TEST_F(CompanyRecordTest, KeepsTheTrimmedNameAndTheSampleFlag) {
    ParseCompanyQueryRs(Answer(CompanyRs("<IsSampleCompany>false</IsSampleCompany>"
                                         "<CompanyName>  Acme Ltd  </CompanyName>")).get(), "US");
    EXPECT_EQ(companyRecord().QBCompanyName, "Acme Ltd");
    EXPECT_FALSE(companyRecord().SampleCompany);
    EXPECT_TRUE(Traced("-Opening company Acme Ltd "));

    ParseCompanyQueryRs(Answer(CompanyRs("<IsSampleCompany>true</IsSampleCompany>"
                                         "<CompanyName>Acme Ltd</CompanyName>")).get(), "US");
    EXPECT_EQ(companyRecord().QBCompanyName, "Sample Acme Ltd");
    EXPECT_TRUE(companyRecord().SampleCompany);

    // Without the flag the name is read afresh, without a prefix, and the flag stays.
    ParseCompanyQueryRs(Answer(CompanyRs("<CompanyName>Acme Ltd</CompanyName>")).get(), "US");
    EXPECT_EQ(companyRecord().QBCompanyName, "Acme Ltd");
    EXPECT_TRUE(companyRecord().SampleCompany);
}

TEST_F(CompanyRecordTest, FailingOrMissingAnswersChangeNothing) {
    companyRecord().QBCompanyName = "Before";
    ParseCompanyQueryRs(Answer(CompanyRs("<CompanyName>After</CompanyName>", 1)).get(), "US");
    ParseCompanyQueryRs(nullptr, "US");
    EXPECT_EQ(companyRecord().QBCompanyName, "Before");
}

class Definitions : public testsupport::LoadedProgramTest {};

TEST_F(Definitions, SplitsTheNamesByWhatTheyAreAssignedTo) {
    GetDataExtentions(Answer(DefinitionsRs(Definition("Color", {"Item"}) +
                                           Definition("Region", {"Customer"}) +
                                           Definition("Grade", {"Item", "Customer"}) +
                                           Definition("Lower", {"item"}) +
                                           Definition("Loose", {}))).get());
    const CustomFieldDefs& defs = customFieldDefs();
    EXPECT_EQ(defs.CFNames, (std::vector<std::string>{"Color", "Region", "Grade", "Lower", "Loose"}));
    EXPECT_EQ(defs.ItemCFNames, (std::vector<std::string>{"Color", "Grade"}));
    EXPECT_EQ(defs.CustomerCFNames, (std::vector<std::string>{"Region", "Grade"}));
    EXPECT_EQ(defs.CFAssignTo[2], "ItemCustomer");
    EXPECT_EQ(defs.CFAssignTo[4], "");
    EXPECT_TRUE(Traced("Get Data Extentions Exit "));
}

TEST_F(Definitions, KeepTheFirstTwentyOneAndSkipNamelessOnes) {
    std::string many = Definition("", {"Item"});  // no name: no entry, nothing overwritten
    for (int i = 0; i < 25; ++i) many += Definition("F" + std::to_string(i), {"Item"});
    GetDataExtentions(Answer(DefinitionsRs(many)).get());
    EXPECT_EQ(customFieldDefs().CFCount(), 21);
    EXPECT_EQ(customFieldDefs().ItemCFCount(), 21);
    EXPECT_EQ(customFieldDefs().CFNames.front(), "F0");
    EXPECT_EQ(customFieldDefs().CFAssignTo.front(), "Item");
}

TEST_F(Definitions, StatusOneKeepsTheListsAndOtherStatusesAreShown) {
    GetDataExtentions(Answer(DefinitionsRs(Definition("Color", {"Item"}))).get());
    GetDataExtentions(Answer(DefinitionsRs("", 1, "none")).get());
    EXPECT_EQ(customFieldDefs().ItemCFCount(), 1);

    boxes.Expect(platform::box::AnswerOk, "FillDataExts unexpexcted Error - broken");
    GetDataExtentions(Answer(DefinitionsRs("", 500, "broken")).get());
    EXPECT_EQ(customFieldDefs().ItemCFCount(), 1);
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix");

    GetDataExtentions(Answer(DefinitionsRs(Definition("Fresh", {"Customer"}))).get());
    EXPECT_EQ(customFieldDefs().ItemCFCount(), 0);  // a later good answer starts afresh
    EXPECT_EQ(customFieldDefs().CustomerCFCount(), 1);
}
