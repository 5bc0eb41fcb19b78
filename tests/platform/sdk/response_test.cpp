#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/sdk/errors.h"
#include "platform/sdk/message_sets.h"
#include "sdk_test_support.h"

using namespace sdk;
using sdktest::ErrorOf;

namespace {

std::string Document(const std::string& responses) {
    return "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n" + responses +
           "</QBXMLMsgsRs>\n</QBXML>\n";
}

std::string Answer(const std::string& kind, const std::string& body,
                   const std::string& attributes = "") {
    return "<" + kind + " requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" " +
           "statusMessage=\"Status OK\"" + attributes + ">" + body + "</" + kind + ">\n";
}

// Reads down a path such as "ORInvoiceLineRetList/0/InvoiceLineRet/Desc"; a number is GetAt.
const Object& Walk(const Object& from, std::string_view path) {
    const Object* current = &from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string step(path.substr(0, slash));
        if (!step.empty() && step.find_first_not_of("0123456789") == std::string::npos) {
            current = current->GetAt(std::stoi(step)).get();
        } else {
            current = &(*current)[step];
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return *current;
}

const Response& OnlyResponse(const std::shared_ptr<ResponseMsgSet>& set) {
    EXPECT_EQ(set->GetResponseList().Count(), 1);
    return set->GetResponseList().GetAt(0);
}

// A sales transaction record of kind K with a plain line and a group line holding one line.
std::string TransactionRecord(const std::string& k) {
    return "<" + k +
           "Ret><TxnID>T-1</TxnID><TimeModified>2024-05-01T09:30:00-07:00</TimeModified>"
           "<EditSequence>1714580000</EditSequence>"
           "<CustomerRef><ListID>C-1</ListID><FullName>Smith:Job 1</FullName></CustomerRef>"
           "<TxnDate>2024-05-01</TxnDate><RefNumber>1001</RefNumber>"
           "<" +
           k +
           "LineRet><TxnLineID>L-1</TxnLineID>"
           "<ItemRef><FullName>Parts:Bolt</FullName></ItemRef><Desc>Hex bolt</Desc>"
           "<Quantity>4</Quantity><Rate>1.50000</Rate><Amount>6</Amount>"
           "<Other1>bin 4</Other1>"
           "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
           "<DataExtType>STR255TYPE</DataExtType><DataExtValue>Red</DataExtValue></DataExtRet>"
           "</" +
           k +
           "LineRet>"
           "<" +
           k +
           "LineGroupRet><TxnLineID>G-1</TxnLineID>"
           "<ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><TotalAmount>10.5</TotalAmount>"
           "<" +
           k + "LineRet><TxnLineID>G-1a</TxnLineID><RatePercent>10</RatePercent></" + k +
           "LineRet></" + k + "LineGroupRet></" + k + "Ret>";
}

}  // namespace

TEST(SdkResponses, ReadEveryListKindTheProgramReads) {
    struct Row {
        const char* kind;
        int type;
        const char* body;
        const char* path;  // from the response's detail
        const char* text;
    };
    const Row rows[] = {
        {"HostQueryRs", 1094,
         "<HostRet><ProductName>Books Pro 2024</ProductName><MajorVersion>34</MajorVersion>"
         "<MinorVersion>0</MinorVersion><Country>US</Country>"
         "<SupportedQBXMLVersion>1.0</SupportedQBXMLVersion>"
         "<SupportedQBXMLVersion>13.0</SupportedQBXMLVersion>"
         "<IsAutomaticLogin>false</IsAutomaticLogin></HostRet>",
         "SupportedQBXMLVersionList/1", "13.0"},
        {"CompanyQueryRs", 1077,
         "<CompanyRet><IsSampleCompany>true</IsSampleCompany>"
         "<CompanyName>  Acme Ltd  </CompanyName></CompanyRet>",
         "CompanyName", "  Acme Ltd  "},
        {"PreferencesQueryRs", 1106,
         "<PreferencesRet><AccountingPreferences><IsUsingClassTracking>true"
         "</IsUsingClassTracking></AccountingPreferences><SalesTaxPreferences>"
         "<PaySalesTax>Quarterly</PaySalesTax><DefaultNonTaxableSalesTaxCodeRef>"
         "<FullName>Non</FullName></DefaultNonTaxableSalesTaxCodeRef></SalesTaxPreferences>"
         "</PreferencesRet>",
         "SalesTaxPreferences/DefaultNonTaxableSalesTaxCodeRef/FullName", "Non"},
        {"DataExtDefQueryRs", 1127,
         "<DataExtDefRet><OwnerID>0</OwnerID><DataExtID>3</DataExtID>"
         "<DataExtName>Grade</DataExtName><DataExtType>STR255TYPE</DataExtType>"
         "<AssignToObject>ItemInventory</AssignToObject><AssignToObject>Customer</AssignToObject>"
         "</DataExtDefRet>",
         "0/AssignToObjectList/1", "Customer"},
        {"ItemQueryRs", 1099,
         "<ItemServiceRet><ListID>I-1</ListID><Name>Labor</Name><FullName>Labor</FullName>"
         "<SalesOrPurchase><Desc>Hourly</Desc><Price>40.00</Price></SalesOrPurchase>"
         "</ItemServiceRet><ItemSalesTaxRet><Name>CA</Name><TaxRate>7.25</TaxRate>"
         "</ItemSalesTaxRet>",
         "0/ItemServiceRet/ORSalesPurchase/SalesOrPurchase/ORPrice/Price", "40"},
        {"CustomerQueryRs", 1066,
         "<CustomerRet><ListID>C-1</ListID><EditSequence>17</EditSequence><Name>Job 1</Name>"
         "<FullName>Smith:Job 1</FullName><ParentRef><FullName>Smith</FullName></ParentRef>"
         "<Sublevel>1</Sublevel><Balance>12</Balance></CustomerRet>",
         "0/Balance", "12.00"},
        {"SalesTaxCodeQueryRs", 1150,
         "<SalesTaxCodeRet><Name>Tax</Name><IsActive>true</IsActive></SalesTaxCodeRet>"
         "<SalesTaxCodeRet><Name>Non</Name><IsActive>false</IsActive></SalesTaxCodeRet>",
         "1/IsActive", "false"},
        {"TemplateQueryRs", 1166,
         "<TemplateRet><Name>Intuit Product Invoice</Name><IsActive>true</IsActive>"
         "<TemplateType>Invoice</TemplateType></TemplateRet>",
         "0/TemplateType", "Invoice"},
        {"InvoiceAddRs", 1086, "<InvoiceRet><TxnID>N-1</TxnID></InvoiceRet>", "TxnID", "N-1"},
        {"DataExtAddRs", 1120,
         "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
         "<DataExtType>STR255TYPE</DataExtType><DataExtValue>Red</DataExtValue></DataExtRet>",
         "DataExtValue", "Red"},
        {"DataExtModRs", 1125,
         "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
         "<DataExtValue>Blue &amp; &#233;cru</DataExtValue></DataExtRet>",
         "DataExtValue",
         "Blue & \xC3\xA9"
         "cru"},
        {"DataExtDelRs", 1123,
         "<DataExtDelRet><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
         "<TxnDataExtType>Invoice</TxnDataExtType><TxnID>T-1</TxnID><TxnLineID>L-1</TxnLineID>"
         "<TimeDeleted>2024-01-05T10:00:00-08:00</TimeDeleted></DataExtDelRet>",
         "TxnLineID", "L-1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto set = ResponseMsgSet::FromXMLString(Document(Answer(row.kind, row.body)));
        const Response& response = OnlyResponse(set);
        EXPECT_EQ(response.Name(), row.kind);
        EXPECT_EQ(response.Type(), row.type);
        ASSERT_TRUE(response.Detail());
        EXPECT_EQ(Walk(*response.Detail(), row.path).GetAsString(), row.text);
    }
}

TEST(SdkResponses, ReadTheSalesTransactionsWithTheirLinesAndGroupLines) {
    struct Row {
        const char* kind;
        int queryType, modType;
    };
    const Row rows[] = {
        {"Invoice", 1088, 1157},
        {"Estimate", 1104, 1171},
        {"SalesOrder", 1155, 1161},
        {"SalesReceipt", 1043, 1394},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const std::string k = row.kind;
        const auto set =
            ResponseMsgSet::FromXMLString(Document(Answer(k + "QueryRs", TransactionRecord(k)) +
                                                   Answer(k + "ModRs", TransactionRecord(k))));
        const ResponseList& list = set->GetResponseList();
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.GetAt(0).Type(), row.queryType);
        EXPECT_EQ(list.GetAt(1).Type(), row.modType);
        const Object& records = *list.GetAt(0).Detail();
        EXPECT_EQ(records.Name(), k + "RetList");
        ASSERT_EQ(records.Count(), 1);
        for (const Object* record : {records.GetAt(0).get(), list.GetAt(1).Detail().get()}) {
            EXPECT_EQ((*record)["TxnID"].GetAsString(), "T-1");
            EXPECT_EQ((*record)["EditSequence"].GetAsString(), "1714580000");
            EXPECT_EQ((*record)["CustomerRef"]["ListID"].GetAsString(), "C-1");
            EXPECT_EQ((*record)["TxnDate"].GetValue(), Value(Date{2024, 5, 1}));
            const Object& lines = (*record)["OR" + k + "LineRetList"];
            ASSERT_EQ(lines.Count(), 2);
            const Object& plain = *lines.GetAt(0);
            EXPECT_EQ(plain.OrType(), 0);
            EXPECT_EQ(plain.Find(k + "LineGroupRet"), nullptr);
            const Object& line = plain[k + "LineRet"];
            EXPECT_EQ(line["TxnLineID"].GetAsString(), "L-1");
            EXPECT_EQ(line["ItemRef"]["FullName"].GetAsString(), "Parts:Bolt");
            EXPECT_EQ(line["ORRate"]["Rate"].GetAsString(), "1.5");
            EXPECT_EQ(line["Amount"].GetAsString(), "6.00");
            EXPECT_EQ(line["Quantity"].GetValue(), Value(4.0));
            EXPECT_EQ(Walk(line, "DataExtRetList/0/DataExtValue").GetAsString(), "Red");
            const Object& group = *lines.GetAt(1);
            EXPECT_EQ(group.OrType(), 1);
            const Object& groupLine = group[k + "LineGroupRet"];
            EXPECT_EQ(groupLine["TxnLineID"].GetAsString(), "G-1");
            const Object& member = *groupLine[k + "LineRetList"].GetAt(0);
            EXPECT_EQ(member["TxnLineID"].GetAsString(), "G-1a");
            EXPECT_EQ(member["ORRate"].Find("Rate"), nullptr);
            EXPECT_EQ(member["ORRate"]["RatePercent"].GetAsString(), "10");
        }
    }
}

TEST(SdkResponses, GiveEachItemElementItsTypeCode) {
    const char* const elements[] = {
        "ItemServiceRet",   "ItemNonInventoryRet",      "ItemOtherChargeRet",
        "ItemInventoryRet", "ItemInventoryAssemblyRet", "ItemFixedAssetRet",
        "ItemSubtotalRet",  "ItemDiscountRet",          "ItemPaymentRet",
        "ItemSalesTaxRet",  "ItemSalesTaxGroupRet",     "ItemGroupRet",
    };
    std::string body;
    for (const char* e : elements) {
        body += std::string("<") + e + "><Name>" + e + "</Name></" + e + ">";
    }
    const auto set = ResponseMsgSet::FromXMLString(Document(Answer("ItemQueryRs", body)));
    const Object& items = *OnlyResponse(set).Detail();
    ASSERT_EQ(items.Count(), 12);
    for (int code = 0; code < 12; ++code) {
        SCOPED_TRACE(elements[code]);
        const Object& item = *items.GetAt(code);
        EXPECT_EQ(item.OrType(), code);
        EXPECT_EQ(item[elements[code]]["Name"].GetAsString(), elements[code]);
    }
}

TEST(SdkResponses, EveryResponseKindHasItsOwnTypeNumber) {
    std::set<int> numbers;
    for (const schema::ResponseKind* kind : schema::ResponseKinds()) {
        EXPECT_TRUE(numbers.insert(kind->type).second) << kind->name;
    }
    EXPECT_EQ(numbers.size(), schema::ResponseKinds().size());
    const auto set =
        ResponseMsgSet::FromXMLString(Document(Answer("DataExtDefQueryRs",
                                                      "<DataExtDefRet><DataExtName>A</DataExtName>"
                                                      "</DataExtDefRet>")));
    EXPECT_EQ(OnlyResponse(set).Detail()->ObjectType(), 594);
}

TEST(SdkResponses, KeepStatusRequestIdAndIterator) {
    const auto set = ResponseMsgSet::FromXMLString(Document(
        "<CustomerQueryRs requestID=\"7\" statusCode=\"0\" statusSeverity=\"Info\" "
        "statusMessage=\"Status OK\" retCount=\"1\" iteratorRemainingCount=\"700\" "
        "iteratorID=\"{a1b2}\"><CustomerRet><Name>A</Name></CustomerRet></CustomerQueryRs>\n"
        "<InvoiceQueryRs requestID=\"8\" statusCode=\"1\" statusSeverity=\"Info\" "
        "statusMessage=\"A query request did not find a matching object in QuickBooks\"/>\n"
        "<DataExtModRs requestID=\"9\" statusCode=\"3120\" statusSeverity=\"Error\" "
        "statusMessage=\"Attribute with specified name cannot be found.\"/>\n"));
    const ResponseList& list = set->GetResponseList();
    ASSERT_EQ(list.Count(), 3);
    const Response& customers = list.GetAt(0);
    EXPECT_EQ(customers.RequestID(), "7");
    EXPECT_EQ(customers.StatusCode(), 0);
    EXPECT_EQ(customers.StatusSeverity(), "Info");
    EXPECT_EQ(customers.RetCount(), 1);
    EXPECT_EQ(customers.IteratorRemainingCount(), 700);
    EXPECT_EQ(customers.IteratorID(), "{a1b2}");
    const Response& none = list.GetAt(1);
    EXPECT_EQ(none.StatusCode(), 1);
    EXPECT_EQ(none.Type(), 1088);
    EXPECT_EQ(none.Detail(), nullptr);
    EXPECT_EQ(none.IteratorRemainingCount(), 0);
    EXPECT_EQ(none.IteratorID(), "");
    const Response& refused = list.GetAt(2);
    EXPECT_EQ(refused.StatusCode(), 3120);
    EXPECT_EQ(refused.StatusSeverity(), "Error");
    EXPECT_EQ(refused.StatusMessage(), "Attribute with specified name cannot be found.");
    EXPECT_EQ(ErrorOf([&] { list.GetAt(3); }), errnum::SubscriptOutOfRange);
}

TEST(SdkResponses, AbsentMembersAreNothingAndUnknownNamesAreRefused) {
    const auto set = ResponseMsgSet::FromXMLString(
        Document(Answer("InvoiceModRs", "<InvoiceRet><TxnID>T-1</TxnID></InvoiceRet>")));
    const Object& invoice = *OnlyResponse(set).Detail();
    EXPECT_EQ(invoice.Find("ShipMethodRef"), nullptr);
    EXPECT_EQ(invoice.Find("ORInvoiceLineRetList"), nullptr);
    std::string message;
    EXPECT_EQ(ErrorOf([&] { invoice["ShipMethodRef"]; }, &message), errnum::ObjectNotSet);
    EXPECT_NE(message.find("InvoiceRet carries no ShipMethodRef"), std::string::npos) << message;
    EXPECT_EQ(ErrorOf([&] { invoice.Find("ShipMethod"); }), errnum::MemberNotFound);
    const auto estimate = ResponseMsgSet::FromXMLString(
        Document(Answer("EstimateModRs", "<EstimateRet><TxnID>E-1</TxnID></EstimateRet>")));
    EXPECT_EQ(ErrorOf([&] { OnlyResponse(estimate).Detail()->Find("ShipMethodRef"); }),
              errnum::MemberNotFound);
}

TEST(SdkResponses, LinesOutliveTheirResponseSet) {
    std::shared_ptr<const Object> line;
    {
        const auto set = ResponseMsgSet::FromXMLString(
            Document(Answer("SalesOrderModRs", TransactionRecord("SalesOrder"))));
        line = (*OnlyResponse(set).Detail())["ORSalesOrderLineRetList"].GetAt(0);
    }
    EXPECT_EQ((*line)["SalesOrderLineRet"]["Desc"].GetAsString(), "Hex bolt");
}

TEST(SdkResponses, PassOverElementsTheSchemaLacks) {
    const auto set = ResponseMsgSet::FromXMLString(Document(
        Answer("InvoiceModRs",
               "<InvoiceRet><TxnID>T-1</TxnID><Frobnicate><Deep>1</Deep></Frobnicate>"
               "<CurrencyRef><FullName>USD</FullName></CurrencyRef><RefNumber>77</RefNumber>"
               "<TemplateRef><FullName>Plain</FullName><Colour>red</Colour></TemplateRef>"
               "</InvoiceRet>") +
        Answer("ItemSitesQueryRs", "<ItemSitesRet><ListID>S</ListID></ItemSitesRet>")));
    const ResponseList& list = set->GetResponseList();
    const Object& invoice = *list.GetAt(0).Detail();
    EXPECT_EQ(invoice["RefNumber"].GetAsString(), "77");
    EXPECT_EQ(invoice["TemplateRef"]["FullName"].GetAsString(), "Plain");
    EXPECT_EQ(list.GetAt(1).Name(), "ItemSitesQueryRs");
    EXPECT_EQ(list.GetAt(1).Type(), 0);
    EXPECT_EQ(list.GetAt(1).StatusCode(), 0);
    EXPECT_EQ(list.GetAt(1).Detail(), nullptr);
}

TEST(SdkResponses, GiveValuesInTheirTypesAndCanonicalText) {
    const auto set = ResponseMsgSet::FromXMLString(Document(Answer(
        "InvoiceQueryRs",
        "<InvoiceRet><TxnDate>2024-02-29</TxnDate><IsPaid>true</IsPaid><TxnNumber>12</TxnNumber>"
        "<TimeModified>2024-02-29T08:00:01+01:00</TimeModified><Subtotal>\n 1234.5 \n</Subtotal>"
        "<SalesTaxPercentage>7.250</SalesTaxPercentage>"
        "<Memo>  two  spaces  </Memo></InvoiceRet>")));
    const Object& invoice = *OnlyResponse(set).Detail()->GetAt(0);
    EXPECT_EQ(invoice["IsPaid"].GetValue(), Value(true));
    EXPECT_EQ(invoice["TxnNumber"].GetValue(), Value(12));
    EXPECT_EQ(invoice["Subtotal"].GetValue(), Value(Amount{1234.5}));
    EXPECT_EQ(invoice["Subtotal"].GetAsString(), "1234.50");
    EXPECT_EQ(invoice["SalesTaxPercentage"].GetAsString(), "7.25");
    EXPECT_EQ(invoice["TimeModified"].GetAsString(), "2024-02-29T08:00:01+01:00");
    DateTime stamp;
    ASSERT_TRUE(ParseDateTime("2024-02-29T08:00:01+01:00", stamp));
    EXPECT_EQ(invoice["TimeModified"].GetValue(), Value(stamp));
    EXPECT_EQ(invoice["Memo"].GetAsString(), "  two  spaces  ");
}

TEST(SdkResponses, EnumerationsGiveTheirCodeAndKeepNamesNewerThanTheTable) {
    const auto set = ResponseMsgSet::FromXMLString(Document(Answer(
        "TemplateQueryRs",
        "<TemplateRet><Name>A</Name><TemplateType>SalesReceipt</TemplateType></TemplateRet>"
        "<TemplateRet><Name>B</Name><TemplateType>StatementCharge</TemplateType></TemplateRet>")));
    const Object& templates = *OnlyResponse(set).Detail();
    EXPECT_EQ((*templates.GetAt(0))["TemplateType"].GetValue(), Value(7));
    EXPECT_EQ((*templates.GetAt(0))["TemplateType"].GetAsString(), "SalesReceipt");
    EXPECT_EQ((*templates.GetAt(1))["TemplateType"].GetValue(),
              Value(std::string("StatementCharge")));
}

TEST(SdkResponses, RefuseTextThatIsNotAQbxmlResponse) {
    struct Row {
        const char* why;
        std::string text;
        const char* mentions;
    };
    const Row rows[] = {
        {"not XML", "<QBXML><QBXMLMsgsRs>", "response"},
        {"no message element", "<?xml version=\"1.0\"?><QBXML/>", "QBXMLMsgsRs"},
        {"no status", Document("<HostQueryRs requestID=\"1\"/>"), "statusCode"},
        {"a status that is no number",
         Document("<HostQueryRs requestID=\"1\" statusCode=\"zero\"/>"), "statusCode"},
        {"an amount that is no number",
         Document(Answer("InvoiceModRs", "<InvoiceRet><Subtotal>12,50</Subtotal></InvoiceRet>")),
         "Subtotal"},
        {"a date in another form",
         Document(Answer("InvoiceModRs", "<InvoiceRet><TxnDate>05/01/2024</TxnDate></InvoiceRet>")),
         "TxnDate"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::string message;
        EXPECT_EQ(ErrorOf([&] { ResponseMsgSet::FromXMLString(row.text); }, &message),
                  errnum::MalformedResponse);
        EXPECT_NE(message.find(row.mentions), std::string::npos) << message;
    }
}

TEST(SdkResponses, KeepTheirText) {
    const std::string text = Document(Answer("HostQueryRs", "<HostRet/>"));
    EXPECT_EQ(ResponseMsgSet::FromXMLString(text)->ToXMLString(), text);
}

// A record's values are viewed where they lie in the answer, with nothing readable past them, and
// an aggregate may come without members: written back, both are as they came.
TEST(SdkResponses, ARecordIsWrittenBackAsItCameEmptyAggregatesIncluded) {
    const auto set = ResponseMsgSet::FromXMLString(Document(Answer(
        "InvoiceModRs",
        "<InvoiceRet><TxnID>T-1</TxnID><EditSequence>7</EditSequence>"
        "<CustomerRef><FullName>Smith &amp; Sons: \"Caf\xC3\xA9\"</FullName></CustomerRef>"
        "<ShipMethodRef></ShipMethodRef></InvoiceRet>")));
    EXPECT_EQ(OnlyResponse(set).Detail()->ToXMLString(),
              "<InvoiceRet>\n"
              "  <TxnID>T-1</TxnID>\n"
              "  <EditSequence>7</EditSequence>\n"
              "  <CustomerRef>\n"
              "    <FullName>Smith &amp; Sons: &quot;Caf&#233;&quot;</FullName>\n"
              "  </CustomerRef>\n"
              "  <ShipMethodRef/>\n"
              "</InvoiceRet>\n");
}

// A value viewed where it lies in the answer is written back escaped: element text may carry
// quotes and '>' as they are, and characters beyond ASCII are written as references.
TEST(SdkResponses, AValueViewedInTheAnswerIsWrittenBackEscaped) {
    const auto set = ResponseMsgSet::FromXMLString(
        Document(Answer("InvoiceModRs",
                        "<InvoiceRet><TxnID>T-1</TxnID><CustomerRef><FullName>Caf\xC3\xA9 \"A\" > "
                        "'B'</FullName></CustomerRef></InvoiceRet>")));
    EXPECT_EQ(OnlyResponse(set).Detail()->ToXMLString(),
              "<InvoiceRet>\n"
              "  <TxnID>T-1</TxnID>\n"
              "  <CustomerRef>\n"
              "    <FullName>Caf&#233; &quot;A&quot; &gt; &apos;B&apos;</FullName>\n"
              "  </CustomerRef>\n"
              "</InvoiceRet>\n");
}

TEST(SdkResponses, AKeptMemberNameFindsTheMemberOnEveryKindOfObject) {
    // One name used over the lines of every kind in turn, and back: each kind's own member.
    MemberName txn_line_id("TxnLineID");
    MemberName desc("Desc");
    const char* kinds[] = {"Invoice", "Estimate", "SalesOrder", "SalesReceipt", "Invoice"};
    for (const std::string k : kinds) {
        SCOPED_TRACE(k);
        const auto set =
            ResponseMsgSet::FromXMLString(Document(Answer(k + "QueryRs", TransactionRecord(k))));
        const Object& lines = (*OnlyResponse(set).Detail()->GetAt(0))["OR" + k + "LineRetList"];
        const Object& line = (*lines.GetAt(0))[k + "LineRet"];
        const Object& group = (*lines.GetAt(1))[k + "LineGroupRet"];
        ASSERT_NE(line.Find(txn_line_id), nullptr);
        EXPECT_EQ(line.Find(txn_line_id)->GetAsString(), "L-1");
        EXPECT_EQ(group.Find(txn_line_id)->GetAsString(), "G-1");  // another kind of object
        EXPECT_EQ(line.Find(desc)->GetAsString(), "Hex bolt");
        EXPECT_EQ(group.Find(desc), nullptr);  // the group line carries no description
        MemberName unknown("NoSuchMember");
        EXPECT_EQ(sdktest::ErrorOf([&] { line.Find(unknown); }), 438);
        EXPECT_EQ(sdktest::ErrorOf([&] { line.Find(unknown); }), 438);  // and again once kept
    }
}
