#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "qb/customers.h"
#include "qb/sales_tax_codes.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "qb_fixture.h"

using namespace qb;

class CustomerQuery : public QbTest {
protected:
    CustomerQuery() {
        EXPECT_TRUE(QBOpen(2));
        simulator->ClearLog();
    }

    std::vector<std::string> SentQueries() const { return Sent("CustomerQueryRq"); }

    std::vector<std::string> FullNames(const SdkCollection& coll) const {
        std::vector<std::string> names;
        for (const auto& record : *coll) names.push_back((*record)["FullName"].GetAsString());
        return names;
    }
};

TEST_F(CustomerQuery, LoadsEveryCustomerInIteratorBatches) {
    platform::frmMain().Get("lblIterationMax").text = "4";
    SdkCollection cache = customers().CustomerCache;
    EXPECT_TRUE(CustomerQuerySub("", "", "", true, "4", &cache));
    const auto sent = SentQueries();
    ASSERT_EQ(sent.size(), 2u);  // 8 active customers, 4 at a time
    EXPECT_NE(sent[0].find("iterator=\"Start\""), std::string::npos);
    EXPECT_NE(sent[0].find("<MaxReturned>4</MaxReturned>"), std::string::npos);
    EXPECT_NE(sent[1].find("iterator=\"Continue\""), std::string::npos);
    EXPECT_NE(sent[1].find("iteratorID=\""), std::string::npos);
    for (const auto& text : sent) EXPECT_NE(text.find("<OwnerID>0</OwnerID>"), std::string::npos);
    ASSERT_EQ(cache->size(), 8u);  // the inactive customer is not asked for
    EXPECT_EQ(FullNames(cache).front(), "Abernethy Hardware");
    EXPECT_EQ((*customers().CustomerRetObj)["FullName"].GetAsString(), FullNames(cache).back());
    EXPECT_TRUE(Traced("Customer Query Sub Exit"));
}

TEST_F(CustomerQuery, WithoutIterationAllCustomersComeInOneAnswer) {
    platform::frmMain().Get("lblIterationMax").text = "0";
    SdkCollection coll;
    EXPECT_TRUE(CustomerQuerySub("", "", "", true, "0", &coll));
    const auto sent = SentQueries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("iterator="), std::string::npos);
    EXPECT_EQ(sent[0].find("MaxReturned"), std::string::npos);
    EXPECT_EQ(coll->size(), 8u);
}

TEST_F(CustomerQuery, AJobByFullNameBecomesTheCurrentCustomer) {
    EXPECT_TRUE(CustomerQuerySub("Bellweather Inn:Garden Terrace", "", "", true, "100"));
    const auto sent = SentQueries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("<FullName>Bellweather Inn:Garden Terrace</FullName>"), std::string::npos);
    EXPECT_EQ(sent[0].find("iterator="), std::string::npos);
    EXPECT_EQ(customers().CustomerName, "Garden Terrace");
    const std::string job_list_id = recordIds().CustomerListID;

    // The next run goes by the ListID; a name given with it is not used.
    EXPECT_TRUE(CustomerQuerySub("Someone Else", "", job_list_id, true, "100"));
    EXPECT_NE(SentQueries().back().find("<ListID>" + job_list_id + "</ListID>"), std::string::npos);
    EXPECT_EQ(SentQueries().back().find("Someone Else"), std::string::npos);
    EXPECT_EQ(customers().CustomerName, "Garden Terrace");
}

TEST_F(CustomerQuery, NoMatchLeavesTheCurrentCustomerAndReturnsFalse) {
    recordIds().CustomerListID = "kept";
    EXPECT_FALSE(CustomerQuerySub("Nobody At All", "", "", true, "100"));
    EXPECT_EQ(recordIds().CustomerListID, "kept");
    EXPECT_TRUE(Traced("Customer Query Sub no customer ret list "));
    EXPECT_NE(services::errorState().LastMsg.find("Custome Query Status: Code = 1"), std::string::npos);
}

TEST_F(CustomerQuery, AVersionWithoutIteratorsSendsOneRequestForAll) {
    QBClose();
    simulator->SetSupportedVersions({"4.0"});
    ASSERT_TRUE(QBOpen(2));
    simulator->ClearLog();
    platform::frmMain().Get("lblIterationMax").text = "4";
    SdkCollection coll;
    EXPECT_TRUE(CustomerQuerySub("", "", "", true, "4", &coll));
    ASSERT_EQ(SentQueries().size(), 1u);
    EXPECT_EQ(SentQueries()[0].find("MaxReturned"), std::string::npos);
    EXPECT_EQ(coll->size(), 8u);
}

TEST_F(CustomerQuery, AFailedSendIsReportedAndGivesFalse) {
    simulator->FailWithError("CustomerQueryRq", platform::errnum::SdkNotRunning, "gone");
    boxes.Expect(platform::box::AnswerYes, "Customer Query Sub Err=-2147220458 gone");
    EXPECT_FALSE(CustomerQuerySub("Corrigan Marine", "", "", true, "100"));
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix ERROR");
}

TEST_F(CustomerQuery, FortyThousandCustomersLoadInBatchesOf500) {
    pugi::xml_node root = simulator->company().Root();
    const pugi::xml_node model = root.child("CustomerRet");
    for (int i = 0; i < 40000; ++i) {
        pugi::xml_node copy = root.append_copy(model);
        const std::string name = "Generated " + std::to_string(i);
        copy.child("ListID").text().set(("G" + std::to_string(i) + "-1767225600").c_str());
        copy.child("Name").text().set(name.c_str());
        copy.child("FullName").text().set(name.c_str());
    }
    platform::frmMain().Get("lblIterationMax").text = "500";
    SdkCollection cache = customers().CustomerCache;
    EXPECT_TRUE(CustomerQuerySub("", "", "", true, "500", &cache));
    EXPECT_EQ(SentQueries().size(), 81u);  // 40 008 active customers
    EXPECT_EQ(cache->size(), 40008u);
    EXPECT_EQ(customers().CustomerName, "Generated 39999");
    EXPECT_TRUE(Traced("Customer Query Sub Exit"));
}

TEST_F(CustomerQuery, ABatchAnsweredWithStatus500KeepsItsCustomers) {
    simulator->FailWithStatusLater("CustomerQueryRq", {500, "Warn", "Some objects were not found"}, 0,
                                   true);
    platform::frmMain().Get("lblIterationMax").text = "4";
    SdkCollection cache = customers().CustomerCache;
    EXPECT_TRUE(CustomerQuerySub("", "", "", true, "4", &cache));
    EXPECT_EQ(cache->size(), 8u);
    EXPECT_TRUE(Traced("Customer Query Sub status 500, kept 4 customers"));
}

class SalesTaxCodes : public QbTest {
protected:
    // The start-up's call.
    bool LoadCodes() {
        SalesTaxCodeTable& t = salesTaxCodeTable();
        SalesTaxCodeQueryArgs args{.NamesOut = &t.SalesTaxCodeNames, .CodeColl = &t.SalesTaxCodeColl};
        const bool result = SalesTaxCodeQuerySub(args);
        t.SalesTaxCodeCount = t.UpperBound();
        return result;
    }
    std::vector<std::string> SentQueries() const { return Sent("SalesTaxCodeQueryRq"); }
};

TEST_F(SalesTaxCodes, ThePackagesCodesReplaceTheSeed) {
    SeedSalesTaxCodes();
    EXPECT_TRUE(LoadCodes());
    const SalesTaxCodeTable& t = salesTaxCodeTable();
    // The active codes, as the package spells them; the inactive Exm is not asked for.
    EXPECT_EQ(t.SalesTaxCodeNames, (std::vector<std::string>{"Tax", "Non", "Out", ""}));
    EXPECT_EQ(t.SalesTaxCodeCount, 3);
    EXPECT_EQ(t.SalesTaxCodeColl->size(), 3u);
    // The design check box asks for element lists only of the product that needs them.
    EXPECT_EQ(SentQueries().at(0).find("IncludeRetElement"), std::string::npos);

    std::vector<bool> active;
    SalesTaxCodeQueryArgs args{.ActiveOut = &active};
    EXPECT_TRUE(SalesTaxCodeQuerySub(args));
    EXPECT_EQ(active, (std::vector<bool>{true, true, true, false}));
}

TEST_F(SalesTaxCodes, StatusAnswers) {
    struct Row {
        const char* what;
        qbsim::Status status;
        int after_refusals;  // 0: the status answers in place of the codes
        bool keep_answer;
        bool result;
        size_t requests;
    };
    const Row rows[] = {
        {"nothing matched", {1, "Info", "no match"}, 0, false, false, 1},
        {"500 with codes", {500, "Warn", "Some objects were not found"}, 0, true, true, 1},
        {"500 without codes", {500, "Warn", "Some objects were not found"}, 0, false, false, 1},
        {"one refusal", {3260, "Error", "Insufficient permission"}, 0, false, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        simulator->ClearLog();
        simulator->FailWithStatusLater("SalesTaxCodeQueryRq", row.status, 0, row.keep_answer);
        EXPECT_EQ(LoadCodes(), row.result);
        EXPECT_EQ(SentQueries().size(), row.requests);
        EXPECT_EQ(salesTaxCodeTable().SalesTaxCodeCount, row.result ? 3 : 0);
    }
    EXPECT_EQ(platform::frmMain().Get("lblCopyright").text, "Retrying for permissions");
    EXPECT_NE(SentQueries().back().find("<IncludeRetElement>IsActive</IncludeRetElement>"),
              std::string::npos);
    EXPECT_TRUE(Traced("Sales Tax Code Query Sub status 500, kept 3 codes"));
}

TEST_F(SalesTaxCodes, ASecondRefusalIsShownWhateverTheFilter) {
    simulator->FailWithStatus("SalesTaxCodeQueryRq", {3260, "Error", "Insufficient permission"},
                              qbsim::Repeat::Always);
    platform::frmMain().Choose("optStopOnNone");
    boxes.Expect(platform::box::AnswerYes, "Salex Tax Code Query Status: Code = 3260");
    EXPECT_FALSE(LoadCodes());
    EXPECT_EQ(SentQueries().size(), 2u);
}

TEST_F(SalesTaxCodes, AFailedOpenLeavesOneEmptyEntry) {
    QBClose();
    simulator->FailWithError("HostQueryRq", platform::errnum::InvalidProcedureCall, "lost");
    boxes.Expect(platform::box::AnswerYes, "QB Open Err=5 lost");
    SeedSalesTaxCodes();
    EXPECT_FALSE(LoadCodes());
    EXPECT_EQ(salesTaxCodeTable().SalesTaxCodeNames, std::vector<std::string>{""});
    EXPECT_EQ(salesTaxCodeTable().SalesTaxCodeCount, 0);
}

class Templates : public QbTest {};

TEST_F(Templates, AFailedOpenGoesToTheCaller) {
    QBClose();
    simulator->FailWithError("HostQueryRq", platform::errnum::InvalidProcedureCall, "lost");
    boxes.Expect(platform::box::AnswerYes, "QB Open Err=5 lost");
    try {
        TemplateQuerySub();
        FAIL() << "a template query without a request set went on";
    } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.number, 91);
    }
}

TEST_F(Templates, KeepsEveryTemplateAndCopiesTheActiveNamesInOrder) {
    ResetTemplateNames();
    TemplateQuerySub();
    CopyActiveTemplates();
    const TemplateList& t = templateList();
    EXPECT_EQ(t.TemplateColl->size(), 7u);
    ASSERT_EQ(t.TemplateCount, 6);
    EXPECT_EQ(t.TemplateNames[0], "Harrowgate Service Invoice");
    EXPECT_EQ(t.TemplateNames[5], "Harrowgate Credit Memo");  // the inactive one is left out
    EXPECT_EQ(t.TemplateNames.size(), 16u);
    for (size_t i = 6; i < t.TemplateNames.size(); ++i) EXPECT_EQ(t.TemplateNames[i], "") << i;
}

TEST_F(Templates, ManyActiveTemplatesGrowTheListsByFive) {
    ResetTemplateNames();
    TemplateQuerySub();
    auto seven = *templateList().TemplateColl;
    for (int copy = 0; copy < 2; ++copy)  // 6 active templates three times over: 18 names
        for (const auto& record : seven) templateList().TemplateColl->push_back(record);
    CopyActiveTemplates();
    EXPECT_EQ(templateList().TemplateCount, 18);
    EXPECT_EQ(templateList().TemplateNames.size(), 21u);
    EXPECT_EQ(templateList().TemplateNames[18], "");
}

TEST_F(Templates, AVersionWithoutTheTemplateQueryKnowsNoTemplateQuietly) {
    simulator->SetSupportedVersions({"2.1"});
    ASSERT_TRUE(QBOpen(2));
    ResetTemplateNames();
    TemplateQuerySub();
    CopyActiveTemplates();
    EXPECT_TRUE(templateList().TemplateColl->empty());
    EXPECT_EQ(templateList().TemplateNames[0], "");
}
