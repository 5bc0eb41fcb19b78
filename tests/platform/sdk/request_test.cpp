#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <string>

#include "platform/sdk/errors.h"
#include "platform/sdk/message_sets.h"
#include "platform/sdk/qbxml.h"
#include "sdk_test_support.h"

using namespace sdk;
using sdktest::ErrorOf;

namespace {

// Reaches a member down a path such as "ORInvoiceLineModList/+/InvoiceLineMod/Desc", where "+"
// appends a new item to the list before it.
Object& Reach(Object& from, std::string_view path) {
    Object* current = &from;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        current = step == "+" ? &current->Append() : &(*current)[step];
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return *current;
}

// The text of the first request of a set, without the document around it.
std::string FirstRequestText(const RequestMsgSet& set) {
    const std::string text = set.ToXMLString();
    const std::size_t start = text.find("    <", text.find("<QBXMLMsgsRq"));
    const std::size_t end = text.find("  </QBXMLMsgsRq>");
    return text.substr(start, end - start);
}

}  // namespace

TEST(SdkRequestWriter, WritesMembersInQbxmlOrderWhateverTheOrderOfTheStatements) {
    RequestMsgSet set("US", 7, 0);
    Object& mod = *set.Append("InvoiceModRq");
    Object& line = Reach(mod, "ORInvoiceLineModList/+/InvoiceLineMod");
    line["Other1"].SetValue("note");
    line["Amount"].SetValue("20");
    line["SalesTaxCodeRef"]["FullName"].SetValue("Tax");
    line["ORRatePriceLevel"]["Rate"].SetValue("10");
    line["Quantity"].SetValue(2);
    line["Desc"].SetValue("Hex bolt");
    line["ItemRef"]["FullName"].SetValue("Parts:Bolt");
    line["TxnLineID"].SetValue(-1);
    mod["ShipMethodRef"]["FullName"].SetValue("UPS");
    mod["IncludeRetElementList"].Add("TxnID");
    mod["EditSequence"].SetValue("1700000000");
    mod["TxnID"].SetValue("A1-1700000000");
    mod["IsPending"].SetValue(false);

    EXPECT_EQ(FirstRequestText(set),
              "    <InvoiceModRq requestID=\"1\">\n"
              "      <InvoiceMod>\n"
              "        <TxnID>A1-1700000000</TxnID>\n"
              "        <EditSequence>1700000000</EditSequence>\n"
              "        <IsPending>false</IsPending>\n"
              "        <ShipMethodRef>\n"
              "          <FullName>UPS</FullName>\n"
              "        </ShipMethodRef>\n"
              "        <InvoiceLineMod>\n"
              "          <TxnLineID>-1</TxnLineID>\n"
              "          <ItemRef>\n"
              "            <FullName>Parts:Bolt</FullName>\n"
              "          </ItemRef>\n"
              "          <Desc>Hex bolt</Desc>\n"
              "          <Quantity>2</Quantity>\n"
              "          <Rate>10</Rate>\n"
              "          <Amount>20.00</Amount>\n"
              "          <SalesTaxCodeRef>\n"
              "            <FullName>Tax</FullName>\n"
              "          </SalesTaxCodeRef>\n"
              "          <Other1>note</Other1>\n"
              "        </InvoiceLineMod>\n"
              "      </InvoiceMod>\n"
              "      <IncludeRetElement>TxnID</IncludeRetElement>\n"
              "    </InvoiceModRq>\n");
}

TEST(SdkRequestWriter, WritesTheDocumentAroundTheRequests) {
    RequestMsgSet set("US", 6, 0);
    set.SetOnError(1);
    set.Append("HostQueryRq");
    Object& query = *set.Append("ItemQueryRq");
    query["iterator"].SetValue("Continue");
    query["iteratorID"].SetValue("{4b2-\"x\"}");
    query["ListFilter"]["MaxReturned"].SetValue(500);
    EXPECT_EQ(set.ToXMLString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<?qbxml version=\"6.0\"?>\n"
              "<QBXML>\n"
              "  <QBXMLMsgsRq onError=\"continueOnError\">\n"
              "    <HostQueryRq requestID=\"1\"/>\n"
              "    <ItemQueryRq requestID=\"2\" iterator=\"Continue\" "
              "iteratorID=\"{4b2-&quot;x&quot;}\">\n"
              "      <MaxReturned>500</MaxReturned>\n"
              "    </ItemQueryRq>\n"
              "  </QBXMLMsgsRq>\n"
              "</QBXML>\n");
}

TEST(SdkRequestWriter, EscapesEveryValue) {
    struct Row {
        const char* value;
        const char* written;
    };
    const Row rows[] = {
        {"Nuts & bolts", "Nuts &amp; bolts"},
        {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
        {"6\" x 2'", "6&quot; x 2&apos;"},
        {"Caf\xC3\xA9", "Caf&#233;"},
        {"\xE2\x82\xAC"
         "5",
         "&#8364;5"},
        {"\xF0\x9F\x94\xA9", "&#128297;"},
        {"line one\r\nline two\ttab", "line one&#13;\nline two\ttab"},
        {"bell\x07", "bell&#65533;"},
        {"broken \xC3 utf-8 \xFF", "broken &#65533; utf-8 &#65533;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        RequestMsgSet set("US", 7, 0);
        Object& line = Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
        line["Desc"].SetValue(row.value);
        const std::string text = set.ToXMLString();
        EXPECT_NE(text.find(std::string("<Desc>") + row.written + "</Desc>"), std::string::npos)
            << text;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(text.c_str()));
    }
}

// Plain text is passed over several characters at a time: a character to escape is found
// wherever it stands in a long value, also at the edges of those steps.
TEST(SdkRequestWriter, FindsWhatToEscapeAtEveryPositionOfALongValue) {
    const std::pair<std::string, std::string> specials[] = {
        {"&", "&amp;"}, {"<", "&lt;"},         {">", "&gt;"},       {"\"", "&quot;"},
        {"'", "&apos;"}, {"\r", "&#13;"},      {"\x07", "&#65533;"}, {"\xC3\xA9", "&#233;"},
        {"\t", "\t"},   {"\n", "\n"},
    };
    const std::string plain = "Hex bolt zinc plated no 12";
    for (const auto& [special, written] : specials) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            const std::string value = plain.substr(0, at) + special + plain.substr(at);
            RequestMsgSet set("US", 7, 0);
            Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod/Desc")
                .SetValue(value);
            const std::string expected =
                "<Desc>" + plain.substr(0, at) + written + plain.substr(at) + "</Desc>";
            ASSERT_NE(set.ToXMLString().find(expected), std::string::npos)
                << "at " << at << ": " << written;
        }
    }
}

// Texts are looked at sixteen bytes at a time, also past their end where the tree's memory
// allows it: what lies there (here the next text stored, all characters to escape) is neither
// escaped nor written.
TEST(SdkRequestWriter, WritesAShortTextAsItIsWhateverFollowsItInTheTreesMemory) {
    const std::string plain = "Hex bolt zinc plated no 12";
    for (std::size_t length = 1; length <= 20; ++length) {
        RequestMsgSet set("US", 7, 0);
        Object& line = Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
        line["Other1"].SetValue("made first");
        line["Desc"].SetValue(plain.substr(0, length));
        line["Other1"].SetValue("<&<&<&<&<&<&<&<&<&<&");
        EXPECT_NE(set.ToXMLString().find("<Desc>" + plain.substr(0, length) + "</Desc>\n"),
                  std::string::npos)
            << "length " << length;
    }
}

// Pieces of every length are copied whole, after the text already in the string, at any depth;
// a value that escaping makes many times longer than the room its tree suggests is written whole.
TEST(SdkRequestWriter, WritesEveryPieceWholeWhateverItsLengthDepthOrEscaping) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (std::size_t length = 1; length <= letters.size(); ++length) {
        for (const int depth : {0, 1, 32, 33, 40}) {
            RequestMsgSet set("US", 7, 0);
            Object& desc =
                Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod/Desc");
            const std::string value = letters.substr(letters.size() - length);
            desc.SetValue(value);
            std::string out = "before";
            ObjectIo::Write(desc, out, depth);
            ASSERT_EQ(out, "before" + std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                               "<Desc>" + value + "</Desc>\n")
                << "length " << length << ", depth " << depth;
        }
    }

    std::string euros, written;
    for (int i = 0; i < 4095; ++i) {
        euros += "\xE2\x82\xAC";
        written += "&#8364;";
    }
    RequestMsgSet set("US", 7, 0);
    Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod/Desc")
        .SetValue(euros);
    const std::string text = set.ToXMLString();
    EXPECT_NE(text.find("<Desc>" + written + "</Desc>\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("  </QBXMLMsgsRq>\n</QBXML>\n"));
}

// An aggregate's tags and its members' lines each take their own indent, also where the members
// are indented deeper than a tag's padding holds and the aggregate is not.
TEST(SdkRequestWriter, IndentsAnAggregateAndItsMembersAtEveryDepth) {
    for (const int depth : {0, 1, 31, 32, 33, 40}) {
        RequestMsgSet set("US", 7, 0);
        Object& item =
            Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod/ItemRef");
        item["FullName"].SetValue("Hardware:Bolts");
        std::string out;
        ObjectIo::Write(item, out, depth);
        const std::string outer(static_cast<std::size_t>(depth) * 2, ' ');
        EXPECT_EQ(out, outer + "<ItemRef>\n" + outer + "  <FullName>Hardware:Bolts</FullName>\n" +
                           outer + "</ItemRef>\n")
            << "depth " << depth;
    }
}

// The writer makes room ahead of what it writes, but a small tree's text fits the room its
// estimate reserves: the string is not moved to a larger one for room that is never written.
TEST(SdkRequestWriter, WritesASmallTreeWithinTheRoomItsEstimateReserves) {
    RequestMsgSet set("US", 7, 0);
    Object& desc = Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod/Desc");
    desc.SetValue("Hex bolt");
    std::string out;
    out.reserve(ObjectIo::TextEstimate(desc));
    const char* const reserved = out.data();
    ObjectIo::Write(desc, out, 1);
    EXPECT_EQ(out, "  <Desc>Hex bolt</Desc>\n");
    EXPECT_EQ(out.data(), reserved) << "the text was moved out of the reserved room";
}

TEST(SdkRequestWriter, EscapedTextReadsBackAsTheValueGiven) {
    const std::string value = "Caf\xC3\xA9 <\"M&M's\">\r\n\xE2\x82\xAC\t5";
    RequestMsgSet set("US", 7, 0);
    Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod/Desc")
        .SetValue(value);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(set.ToXMLString().c_str()));
    EXPECT_EQ(document.select_node("//Desc").node().text().get(), value);
}

TEST(SdkRequestWriter, LeavesOutMembersThatReceivedNoValue) {
    RequestMsgSet set("US", 7, 0);
    Object& mod = *set.Append("SalesReceiptModRq");
    mod["TxnID"].SetValue("T1");
    mod["EditSequence"].SetValue("9");
    mod["ShipMethodRef"]["FullName"];  // reached, never set
    mod["ClassRef"];
    Reach(mod, "ORSalesReceiptLineModList/+");  // an empty line
    Object& blank = Reach(mod, "ORSalesReceiptLineModList/+/SalesReceiptLineMod");
    blank["TxnLineID"].SetValue(-1);
    blank["Desc"].SetEmpty();
    blank["Quantity"].SetEmpty();
    EXPECT_EQ(FirstRequestText(set),
              "    <SalesReceiptModRq requestID=\"1\">\n"
              "      <SalesReceiptMod>\n"
              "        <TxnID>T1</TxnID>\n"
              "        <EditSequence>9</EditSequence>\n"
              "        <SalesReceiptLineMod>\n"
              "          <TxnLineID>-1</TxnLineID>\n"
              "          <Desc></Desc>\n"
              "          <Quantity></Quantity>\n"
              "        </SalesReceiptLineMod>\n"
              "      </SalesReceiptMod>\n"
              "    </SalesReceiptModRq>\n");
}

TEST(SdkRequestWriter, MapsTheOnErrorValuesAndNumbersTheRequests) {
    const char* const names[] = {"stopOnError", "continueOnError", "rollbackOnError"};
    for (int value = 0; value < 3; ++value) {
        RequestMsgSet set("US", 7, 0);
        set.SetOnError(value);
        EXPECT_EQ(set.OnError(), value);
        EXPECT_NE(set.ToXMLString().find(std::string("onError=\"") + names[value] + "\""),
                  std::string::npos);
    }
    RequestMsgSet set("US", 7, 0);
    EXPECT_EQ(ErrorOf([&] { set.SetOnError(3); }), errnum::InvalidProcedureCall);
    set.Append("HostQueryRq");
    set.Append("CompanyQueryRq");
    set.Append("PreferencesQueryRq");
    const std::string text = set.ToXMLString();
    EXPECT_NE(text.find("<HostQueryRq requestID=\"1\"/>"), std::string::npos);
    EXPECT_NE(text.find("<CompanyQueryRq requestID=\"2\"/>"), std::string::npos);
    EXPECT_NE(text.find("<PreferencesQueryRq requestID=\"3\"/>"), std::string::npos);
}

TEST(SdkRequestSet, ClearingDropsTheRequestsButNotTheCallersHoldOnThem) {
    RequestMsgSet set("US", 7, 0);
    std::shared_ptr<Object> kept = set.Append("EstimateModRq");
    (*kept)["TxnID"].SetValue("E1");
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.GetAt(0), kept);
    set.ClearRequests();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.ToXMLString().find("EstimateModRq"), std::string::npos);
    (*kept)["EditSequence"].SetValue("3");  // still a working request, only not in the set
    EXPECT_NE(kept->ToXMLString().find("<EditSequence>3</EditSequence>"), std::string::npos);
    EXPECT_EQ(ErrorOf([&] { set.GetAt(0); }), errnum::SubscriptOutOfRange);
}

TEST(SdkRequestSet, CarriesEveryRequestTheProgramSends) {
    const char* const requests[] = {
        "HostQueryRq",         "CompanyQueryRq",  "PreferencesQueryRq",  "DataExtDefQueryRq",
        "ItemQueryRq",         "CustomerQueryRq", "SalesTaxCodeQueryRq", "TemplateQueryRq",
        "InvoiceAddRq",        "InvoiceQueryRq",  "EstimateQueryRq",     "SalesOrderQueryRq",
        "SalesReceiptQueryRq", "InvoiceModRq",    "EstimateModRq",       "SalesOrderModRq",
        "SalesReceiptModRq",   "TxnDisplayModRq", "DataExtAddRq",        "DataExtModRq",
        "DataExtDelRq",
    };
    RequestMsgSet set("US", 7, 0);
    for (const char* name : requests) {
        SCOPED_TRACE(name);
        EXPECT_EQ(set.Append(name)->Name(), name);
    }
    EXPECT_EQ(set.Count(), static_cast<int>(std::size(requests)));
}

TEST(SdkRequestSet, RefusesCountriesAndVersionsTheSdkDoesNotKnow) {
    struct Row {
        const char* country;
        int major, minor;
        int32_t error;
    };
    const Row rows[] = {
        {"US", 7, 0, 0},
        {"CA", 2, 1, 0},
        {"UK", 1, 0, 0},
        {"DE", 7, 0, errnum::InvalidProcedureCall},
        {"US", 7, 1, errnum::SdkUnsupportedByVersion},
        {"US", 13, 0, errnum::SdkUnsupportedByVersion},
        {"US", 0, 0, errnum::SdkUnsupportedByVersion},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.country) + " " + std::to_string(row.major) + "." +
                     std::to_string(row.minor));
        EXPECT_EQ(ErrorOf([&] { RequestMsgSet(row.country, row.major, row.minor); }), row.error);
    }
}

TEST(SdkRequestVersions, AMemberNewerThanTheSetFailsAtTheStatementThatReachesIt) {
    struct Row {
        const char* request;
        const char* path;    // reached without error on both versions
        const char* member;  // the statement that needs the newer version
        int oldMajor, oldMinor, newMajor, newMinor;
    };
    const Row rows[] = {
        {"InvoiceAddRq", "ORInvoiceLineAddList/+/InvoiceLineAdd", "DataExtList", 4, 1, 5, 0},
        {"ItemQueryRq", "", "iterator", 4, 1, 5, 0},
        {"CustomerQueryRq", "", "iteratorID", 4, 0, 5, 0},
        {"ItemQueryRq", "", "IncludeRetElementList", 3, 0, 4, 0},
        {"InvoiceModRq", "ORInvoiceLineModList/+/InvoiceLineMod", "Other1", 5, 0, 6, 0},
        {"SalesOrderModRq", "ORSalesOrderLineModList/+/SalesOrderLineMod", "UnitOfMeasure", 6, 0, 7,
         0},
        {"DataExtModRq", "", "TxnDataExtType", 2, 1, 3, 0},
        {"InvoiceQueryRq", "", "OwnerIDList", 2, 1, 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.request) + " " + row.member);
        RequestMsgSet older("US", row.oldMajor, row.oldMinor);
        Object* parent = nullptr;
        ASSERT_EQ(ErrorOf([&] { parent = &Reach(*older.Append(row.request), row.path); }), 0);
        std::string message;
        EXPECT_EQ(ErrorOf([&] { (*parent)[row.member]; }, &message),
                  errnum::SdkUnsupportedByVersion);
        EXPECT_NE(message.find(row.member), std::string::npos) << message;
        RequestMsgSet newer("US", row.newMajor, row.newMinor);
        EXPECT_EQ(ErrorOf([&] { Reach(*newer.Append(row.request), row.path)[row.member]; }), 0);
    }
}

TEST(SdkRequestVersions, ARequestNewerThanTheSetFailsAtItsAppend) {
    struct Row {
        const char* request;
        int oldMajor, oldMinor, newMajor, newMinor;
    };
    const Row rows[] = {
        {"TemplateQueryRq", 2, 1, 3, 0},    {"InvoiceModRq", 2, 0, 2, 1},
        {"SalesOrderModRq", 2, 1, 3, 0},    {"TxnDisplayModRq", 2, 1, 3, 0},
        {"PreferencesQueryRq", 1, 0, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        RequestMsgSet older("US", row.oldMajor, row.oldMinor);
        EXPECT_EQ(ErrorOf([&] { older.Append(row.request); }), errnum::SdkUnsupportedByVersion);
        EXPECT_EQ(older.Count(), 0);
        RequestMsgSet newer("US", row.newMajor, row.newMinor);
        EXPECT_EQ(ErrorOf([&] { newer.Append(row.request); }), 0);
    }
}

TEST(SdkRequestMembers, AnUnknownMemberNamesItselfAndItsOwner) {
    struct Row {
        const char* request;
        const char* path;
        const char* member;
        const char* owner;
    };
    const Row rows[] = {
        {"InvoiceModRq", "", "Amount", "InvoiceModRq"},
        {"EstimateModRq", "", "ShipMethodRef", "EstimateModRq"},
        {"EstimateModRq", "", "IsPending", "EstimateModRq"},
        {"EstimateModRq", "OREstimateLineModList/+/EstimateLineMod", "ServiceDate",
         "EstimateLineMod"},
        {"SalesOrderQueryRq", "ORSalesOrderQuery/SalesOrderFilter", "AccountFilter",
         "SalesOrderFilter"},
        {"InvoiceQueryRq", "ORInvoiceQuery/InvoiceFilter/EntityFilter", "FullNam", "EntityFilter"},
        {"CustomerQueryRq", "", "RefNumberList", "CustomerQueryRq"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.request) + " " + row.member);
        RequestMsgSet set("US", 7, 0);
        Object& parent = Reach(*set.Append(row.request), row.path);
        std::string message;
        EXPECT_EQ(ErrorOf([&] { parent[row.member]; }, &message), errnum::MemberNotFound);
        EXPECT_NE(message.find(std::string(row.owner) + " has no member " + row.member),
                  std::string::npos)
            << message;
    }
}

TEST(SdkRequestMembers, OperationsAnObjectDoesNotHaveRaise438) {
    RequestMsgSet set("US", 7, 0);
    Object& mod = *set.Append("InvoiceModRq");
    Object& lines = mod["ORInvoiceLineModList"];
    const std::function<void()> actions[] = {
        [&] { mod["TxnID"]["Value"]; },
        [&] { lines["InvoiceLineMod"]; },
        [&] { mod["CustomerRef"].SetValue("Smith"); },
        [&] { mod["TxnID"].Append(); },
        [&] { lines.Add("x"); },
        [&] { mod["RefNumber"].Count(); },
        [&] { mod["CustomerRef"].GetMaxLength(); },
        [&] { mod["TxnID"].OrType(); },
        [&] { set.Append("InvoiceDelRq"); },
    };
    for (const auto& action : actions) EXPECT_EQ(ErrorOf(action), errnum::MemberNotFound);
}

TEST(SdkRequestMembers, ReachesMembersInsideOrsAndGroupsByTheirOwnNames) {
    RequestMsgSet set("US", 7, 0);
    Object& query = *set.Append("SalesReceiptQueryRq");
    Object& filter = query["SalesReceiptFilter"];  // through ORSalesReceiptQuery
    EXPECT_EQ(&filter, &query["ORSalesReceiptQuery"]["SalesReceiptFilter"]);
    filter["TxnDateRangeFilter"]["FromTxnDate"].SetValue(Date{2024, 1, 1});
    filter["TxnDateRangeFilter"]["ORTxnDateRangeFilter"]["TxnDateFilter"]["ToTxnDate"].SetValue(
        "2024-01-31");
    filter["AccountFilter"]["FullNameWithChildren"].SetValue("Undeposited Funds");
    const std::string text = set.ToXMLString();
    // The filter is written as its members, straight into the query.
    EXPECT_NE(text.find("    <SalesReceiptQueryRq requestID=\"1\">\n"
                        "      <TxnDateRangeFilter>\n"
                        "        <FromTxnDate>2024-01-01</FromTxnDate>\n"
                        "        <ToTxnDate>2024-01-31</ToTxnDate>\n"
                        "      </TxnDateRangeFilter>\n"
                        "      <AccountFilter>\n"
                        "        <FullNameWithChildren>Undeposited Funds</FullNameWithChildren>\n"
                        "      </AccountFilter>\n"
                        "    </SalesReceiptQueryRq>\n"),
              std::string::npos)
        << text;
}

TEST(SdkRequestMembers, KnowTheirMaximumLengths) {
    struct Row {
        const char* request;
        const char* path;
        int maxLength;
    };
    const Row rows[] = {
        {"InvoiceModRq", "ShipMethodRef/FullName", 15},
        {"InvoiceModRq", "CustomerRef/FullName", 209},
        {"InvoiceModRq", "ORInvoiceLineModList/+/InvoiceLineMod/Desc", 4095},
        {"InvoiceModRq", "ORInvoiceLineModList/+/InvoiceLineMod/ItemRef/FullName", 159},
        {"SalesReceiptModRq", "ORSalesReceiptLineModList/+/SalesReceiptLineMod/Other2", 29},
        {"SalesReceiptQueryRq", "SalesReceiptFilter/AccountFilter/FullNameWithChildren", 159},
        {"DataExtModRq", "DataExtName", 31},
        {"InvoiceModRq", "EditSequence", 16},
        {"InvoiceModRq", "ORInvoiceLineModList/+/InvoiceLineMod/Amount", 0},
        {"InvoiceModRq", "TxnID", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.request) + " " + row.path);
        RequestMsgSet set("US", 7, 0);
        EXPECT_EQ(Reach(*set.Append(row.request), row.path).GetMaxLength(), row.maxLength);
    }
}

TEST(SdkRequestMembers, RefuseTextOverTheMaximumLengthCountedInCharacters) {
    RequestMsgSet set("US", 7, 0);
    Object& line = Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
    std::string accented;
    for (int i = 0; i < 29; ++i) accented += "\xC3\xA9";  // 29 characters, 58 bytes
    EXPECT_EQ(ErrorOf([&] { line["Other1"].SetValue(accented); }), 0);
    EXPECT_EQ(line["Other1"].GetAsString(), accented);
    std::string message;
    EXPECT_EQ(ErrorOf([&] { line["Other1"].SetValue(std::string(30, 'x')); }, &message),
              errnum::InvalidProcedureCall);
    EXPECT_NE(message.find("Other1 of InvoiceLineMod"), std::string::npos) << message;
    EXPECT_NE(message.find("29"), std::string::npos) << message;
    EXPECT_EQ(line["Other1"].GetAsString(), accented);  // the refused value changed nothing
}

TEST(SdkRequestMembers, SetTextIfWithinLeavesATextLongerInBytesThanTheMaximumToTheCaller) {
    struct Row {
        const char* member;
        std::string text;
        bool within;
        int32_t error;
        std::string held;  // GetAsString afterwards; the member held "7" before
    };
    std::string accented;
    for (int i = 0; i < 29; ++i) accented += "\xC3\xA9";  // 29 characters, 58 bytes
    const std::string x29(29, 'x');
    const Row rows[] = {
        {"Other1", "bin 4", true, 0, "bin 4"},
        {"Other1", x29, true, 0, x29},
        // Over the maximum in bytes: neither set nor refused, whatever its characters.
        {"Other1", accented, false, 0, "7"},
        {"Other1", std::string(30, 'x'), false, 0, "7"},
        {"Amount", "12.5", true, 0, "12.50"},  // converted as SetText converts it
        {"Amount", "4.20", true, 0, "4.20"},
        {"Quantity", "twelve", true, errnum::TypeMismatch, "7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.member) + " <- '" + row.text + "'");
        RequestMsgSet set("US", 7, 0);
        Object& line = Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
        Object& member = line[row.member];
        member.SetText("7");
        bool within = !row.within;
        EXPECT_EQ(ErrorOf([&] { within = member.SetTextIfWithin(row.text); }), row.error);
        if (row.error == 0) {
            EXPECT_EQ(within, row.within);
        }
        EXPECT_EQ(member.GetAsString(), row.held);
    }
    RequestMsgSet set("US", 7, 0);
    Object& line = Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
    EXPECT_EQ(ErrorOf([&] { line.SetTextIfWithin("x"); }), errnum::MemberNotFound);
}

TEST(SdkRequestValues, TakeTheirTypeOrItsCanonicalTextAndNothingElse) {
    struct Row {
        const char* request;
        const char* path;
        Value value;
        const char* text;  // GetAsString afterwards; nullptr when refused
        int32_t error;
    };
    const char* const line = "ORInvoiceLineModList/+/InvoiceLineMod/";
    auto at = [&](const char* member) { return std::string(line) + member; };
    const std::string amount = at("Amount"), quantity = at("Quantity"),
                      rate = at("ORRatePriceLevel/Rate"), serviceDate = at("ServiceDate"),
                      lineId = at("TxnLineID");
    DateTime stamp;
    ASSERT_TRUE(ParseDateTime("2024-01-02T10:11:12-08:00", stamp));
    const Row rows[] = {
        {"InvoiceModRq", amount.c_str(), std::string("12.5"), "12.50", 0},
        {"InvoiceModRq", amount.c_str(), 12.5, "12.50", 0},
        {"InvoiceModRq", amount.c_str(), 3, "3.00", 0},
        {"InvoiceModRq", amount.c_str(), std::string("-4"), "-4.00", 0},
        {"InvoiceModRq", amount.c_str(), std::string("1,000.00"), nullptr, errnum::TypeMismatch},
        {"InvoiceModRq", amount.c_str(), std::string("12,5"), nullptr, errnum::TypeMismatch},
        {"InvoiceModRq", amount.c_str(), std::string(""), nullptr, errnum::TypeMismatch},
        {"InvoiceModRq", amount.c_str(), true, nullptr, errnum::TypeMismatch},
        {"InvoiceModRq", quantity.c_str(), std::string("2.50"), "2.5", 0},
        {"InvoiceModRq", quantity.c_str(), 10, "10", 0},
        {"InvoiceModRq", rate.c_str(), Amount{19.99}, "19.99", 0},
        {"InvoiceModRq", serviceDate.c_str(), std::string("2024-02-29"), "2024-02-29", 0},
        {"InvoiceModRq", serviceDate.c_str(), Date{2024, 1, 5}, "2024-01-05", 0},
        {"InvoiceModRq", serviceDate.c_str(), std::string("01/05/2024"), nullptr,
         errnum::TypeMismatch},
        {"InvoiceModRq", serviceDate.c_str(), std::string("2023-02-29"), nullptr,
         errnum::TypeMismatch},
        {"InvoiceModRq", lineId.c_str(), -1, "-1", 0},
        {"InvoiceModRq", lineId.c_str(), std::monostate{}, nullptr, errnum::TypeMismatch},
        {"InvoiceModRq", "IsPending", true, "true", 0},
        {"InvoiceModRq", "IsPending", std::string("false"), "false", 0},
        {"InvoiceModRq", "IsPending", std::string("True"), nullptr, errnum::TypeMismatch},
        {"InvoiceModRq", "IsPending", 1, nullptr, errnum::TypeMismatch},
        {"InvoiceModRq", "CustomerRef/FullName", 42, "42", 0},
        {"ItemQueryRq", "ListFilter/MaxReturned", std::string("500"), "500", 0},
        {"ItemQueryRq", "ListFilter/MaxReturned", 2.0, "2", 0},
        {"ItemQueryRq", "ListFilter/MaxReturned", std::string("5x"), nullptr, errnum::TypeMismatch},
        {"ItemQueryRq", "ListFilter/ActiveStatus", 2, "All", 0},
        {"ItemQueryRq", "ListFilter/ActiveStatus", std::string("ActiveOnly"), "ActiveOnly", 0},
        {"ItemQueryRq", "ListFilter/ActiveStatus", 3, nullptr, errnum::InvalidProcedureCall},
        {"ItemQueryRq", "ListFilter/ActiveStatus", std::string("Active"), nullptr,
         errnum::InvalidProcedureCall},
        {"ItemQueryRq", "ListFilter/FromModifiedDate", Date{2024, 1, 2}, "2024-01-02", 0},
        {"ItemQueryRq", "ListFilter/FromModifiedDate", stamp, "2024-01-02T10:11:12-08:00", 0},
        {"ItemQueryRq", "ListFilter/FromModifiedDate", std::string("2024-01-02T25:00:00"), nullptr,
         errnum::TypeMismatch},
        {"TxnDisplayModRq", "TxnDisplayModTxnType", 12, "Invoice", 0},
        {"TxnDisplayModRq", "TxnDisplayModTxnType", 10, "Estimate", 0},
        {"TxnDisplayModRq", "TxnDisplayModTxnType", 17, "SalesOrder", 0},
        {"TxnDisplayModRq", "TxnDisplayModTxnType", 18, "SalesReceipt", 0},
        {"DataExtModRq", "TxnDataExtType", 11, "Estimate", 0},
        {"DataExtModRq", "TxnDataExtType", 13, "Invoice", 0},
        {"DataExtModRq", "TxnDataExtType", 18, "SalesOrder", 0},
        {"DataExtModRq", "TxnDataExtType", 19, "SalesReceipt", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " <- '" + ToText(row.value) + "'");
        RequestMsgSet set("US", 7, 0);
        Object& member = Reach(*set.Append(row.request), row.path);
        EXPECT_EQ(ErrorOf([&] { member.SetValue(row.value); }), row.error);
        EXPECT_EQ(member.GetAsString(), row.text ? row.text : "");
    }
}

TEST(SdkRequestValues, GiveBackWhatWasSetInTheMembersType) {
    RequestMsgSet set("US", 7, 0);
    Object& line = Reach(*set.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
    EXPECT_EQ(line["Amount"].GetValue(), Value(std::monostate{}));
    line["Amount"].SetValue("12.5");
    line["Quantity"].SetValue("3");
    line["ServiceDate"].SetValue("2024-06-01");
    EXPECT_EQ(line["Amount"].GetValue(), Value(Amount{12.5}));
    EXPECT_EQ(line["Quantity"].GetValue(), Value(3.0));
    EXPECT_EQ(line["ServiceDate"].GetValue(), Value(Date{2024, 6, 1}));
    Object& since = (*set.Append("ItemQueryRq"))["ListFilter"]["FromModifiedDate"];
    since.SetValue(Date{2024, 3, 1});
    DateTime dateOnly;
    dateOnly.date = {2024, 3, 1};
    EXPECT_EQ(since.GetValue(), Value(dateOnly));
    Object& display = *set.Append("TxnDisplayModRq");
    display["TxnDisplayModTxnType"].SetValue("SalesReceipt");
    EXPECT_EQ(display["TxnDisplayModTxnType"].GetValue(), Value(18));
}

TEST(SdkRequestChoices, ReachingAnAlternativeSelectsItUntilOneReceivesAValue) {
    RequestMsgSet set("US", 7, 0);
    Object& query = *set.Append("InvoiceQueryRq");
    Object& choice = query["ORInvoiceQuery"];
    Object& filter = choice["InvoiceFilter"];  // held, as the query keeps its filter part
    EXPECT_EQ(choice.OrType(), 3);
    filter["AccountFilter"]["FullNameWithChildren"];  // reached for a blank value: nothing set
    query["RefNumberList"].Add("1001");
    EXPECT_EQ(choice.OrType(), 1);
    query["TxnIDList"];  // reaching another alternative now changes nothing
    EXPECT_EQ(choice.OrType(), 1);
    std::string text = set.ToXMLString();
    EXPECT_NE(text.find("<RefNumber>1001</RefNumber>"), std::string::npos) << text;
    EXPECT_EQ(text.find("InvoiceFilter"), std::string::npos) << text;

    filter["MaxReturned"].SetValue(5);  // the alternative set last is the one written
    EXPECT_EQ(choice.OrType(), 3);
    text = set.ToXMLString();
    EXPECT_EQ(text.find("RefNumber"), std::string::npos) << text;
    EXPECT_NE(text.find("<MaxReturned>5</MaxReturned>"), std::string::npos) << text;
}

TEST(SdkRequestChoices, TheLastValueWinsInsideNestedOrs) {
    RequestMsgSet set("US", 7, 0);
    Object& query = *set.Append("EstimateQueryRq");
    Object& estimates = query["EstimateFilter"];
    estimates["EntityFilter"]["FullNameList"].Add("Smith");
    estimates["EntityFilter"]["ListIDList"].Add("80000001-1");
    estimates["ModifiedDateRangeFilter"]["FromModifiedDate"].SetValue("2024-01-01");
    estimates["TxnDateRangeFilter"]["FromTxnDate"].SetValue("2024-02-01");
    estimates["EntityFilter"]["FullNameList"].Add("Jones");  // back to the full-name list
    const std::string text = set.ToXMLString();
    EXPECT_NE(text.find("<FullName>Smith</FullName>\n        <FullName>Jones</FullName>"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("ListID"), std::string::npos) << text;
    EXPECT_EQ(text.find("ModifiedDateRangeFilter"), std::string::npos) << text;
    EXPECT_NE(text.find("<FromTxnDate>2024-02-01</FromTxnDate>"), std::string::npos) << text;
}

// A value set again, after another alternative of its OR received one, makes its own alternative
// the one written again, as a new value there would.
TEST(SdkRequestChoices, AValueSetAgainTakesTheChoiceBackToItsAlternative) {
    RequestMsgSet set("US", 7, 0);
    Object& mod = *set.Append("InvoiceModRq");
    Object& item = mod["ORInvoiceLineModList"].Append();
    Object& desc = item["InvoiceLineMod"]["Desc"];
    desc.SetValue("Bolt");
    item["InvoiceLineGroupMod"]["TxnLineID"].SetValue("-1");
    EXPECT_EQ(item.OrType(), 1);
    desc.SetValue("Nut");
    EXPECT_EQ(item.OrType(), 0);
    const std::string text = set.ToXMLString();
    EXPECT_NE(text.find("<Desc>Nut</Desc>"), std::string::npos) << text;
    EXPECT_EQ(text.find("InvoiceLineGroupMod"), std::string::npos) << text;
}

TEST(SdkRequestLists, AddAppendCountAndGetAt) {
    RequestMsgSet set("US", 7, 0);
    Object& query = *set.Append("CustomerQueryRq");
    Object& owners = query["OwnerIDList"];
    owners.Add("0");
    owners.Add("{6B063959-81B0-4622-85D6-F548C8CCB517}");
    EXPECT_EQ(owners.Count(), 2);
    EXPECT_EQ(owners.GetAt(1)->GetAsString(), "{6B063959-81B0-4622-85D6-F548C8CCB517}");
    EXPECT_EQ(ErrorOf([&] { owners.GetAt(2); }), errnum::SubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { owners.GetAt(-1); }), errnum::SubscriptOutOfRange);

    Object& mod = *set.Append("SalesOrderModRq");
    Object& lines = mod["ORSalesOrderLineModList"];
    for (const char* id : {"-1", "L2", "G3"}) {
        Object& element = lines.Append();
        if (id[0] == 'G') {
            element["SalesOrderLineGroupMod"]["TxnLineID"].SetValue(id);
        } else {
            element["SalesOrderLineMod"]["TxnLineID"].SetValue(id);
        }
    }
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.GetAt(0)->OrType(), 0);
    EXPECT_EQ(lines.GetAt(2)->OrType(), 1);
    const std::string text = set.ToXMLString();
    const std::size_t first = text.find("<TxnLineID>-1</TxnLineID>");
    const std::size_t second = text.find("<TxnLineID>L2</TxnLineID>");
    const std::size_t group = text.find("<SalesOrderLineGroupMod>");
    EXPECT_TRUE(first < second && second < group && group != std::string::npos) << text;

    Object& refs = set.Append("InvoiceQueryRq")->operator[]("RefNumberList");
    EXPECT_EQ(ErrorOf([&] { refs.Add(std::string(12, '9')); }), errnum::InvalidProcedureCall);
    EXPECT_EQ(refs.Count(), 0);  // a refused value adds no item
}

// A list's table grows as it fills; a value refused just as the table grew, or just after,
// must leave the items before it and take the ones after it in their places.
TEST(SdkRequestLists, ARefusedValueWhereTheTableGrowsKeepsTheOthersInOrder) {
    RequestMsgSet set("US", 7, 0);
    Object& refs = (*set.Append("InvoiceQueryRq"))["RefNumberList"];
    const std::string tooLong(12, '9');
    std::vector<std::string> kept;
    for (int i = 0; i < 20; ++i) {
        if (i == 4 || i == 5 || i == 8 || i == 16) {
            EXPECT_EQ(ErrorOf([&] { refs.Add(tooLong); }), errnum::InvalidProcedureCall);
        }
        kept.push_back("R" + std::to_string(i));
        refs.Add(kept.back());
    }
    ASSERT_EQ(refs.Count(), static_cast<int>(kept.size()));
    std::string expected;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(refs.GetAt(static_cast<int>(i))->GetAsString(), kept[i]);
        expected += "      <RefNumber>" + kept[i] + "</RefNumber>\n";
    }
    EXPECT_NE(set.ToXMLString().find(expected), std::string::npos) << set.ToXMLString();
}

// A list past 32 768 items outgrows the blocks objects share and gets a table of its own; the
// items and their text must all survive that, and the writer must put out each of them.
TEST(SdkRequestLists, LongListsKeepEveryItem) {
    RequestMsgSet set("US", 7, 0);
    Object& refs = (*set.Append("InvoiceQueryRq"))["RefNumberList"];
    constexpr int kItems = 40000;
    for (int i = 0; i < kItems; ++i) refs.Add(std::to_string(i));
    ASSERT_EQ(refs.Count(), kItems);
    for (int i : {0, 1, 32767, 32768, kItems - 1}) {
        EXPECT_EQ(refs.GetAt(i)->GetAsString(), std::to_string(i));
    }
    const std::string text = set.ToXMLString();
    std::size_t written = 0;
    for (std::size_t at = text.find("<RefNumber>"); at != std::string::npos;
         at = text.find("<RefNumber>", at + 1)) {
        ++written;
    }
    EXPECT_EQ(written, static_cast<std::size_t>(kItems));
    EXPECT_NE(text.find("<RefNumber>39999</RefNumber>\n    </InvoiceQueryRq>"), std::string::npos);
}

TEST(SdkRequestMembers, KeptMemberNamesBuildWhatPlainNamesBuild) {
    // Each kept name is used on several kinds of object in turn (a line, a group line, an OR and
    // the references under them), where the member sits at other slots or behind other steps.
    struct Names {
        MemberName lineId{"TxnLineID"}, quantity{"Quantity"}, item{"ItemRef"},
            group{"ItemGroupRef"}, fullName{"FullName"}, rateOr{"ORRatePriceLevel"},
            rate{"Rate"}, percent{"RatePercent"};
    };
    const auto build = [](auto&& name) {
        RequestMsgSet set("US", 7, 0);
        Object& lines = (*set.Append("InvoiceModRq"))["ORInvoiceLineModList"];
        std::string chosen;  // the OR's alternative once reached, before any value
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            Object& line = lines.Append()["InvoiceLineMod"];
            Object& group = lines.Append()["InvoiceLineGroupMod"];
            line[name(&Names::lineId, "TxnLineID")].SetText("-1");
            group[name(&Names::lineId, "TxnLineID")].SetText("G" + n);
            group[name(&Names::quantity, "Quantity")].SetText("2");
            line[name(&Names::quantity, "Quantity")].SetText(n);
            line[name(&Names::item, "ItemRef")][name(&Names::fullName, "FullName")].SetText("Bolt");
            group[name(&Names::group, "ItemGroupRef")][name(&Names::fullName, "FullName")]
                .SetText("Kit");
            // Through the OR: the alternative given a value last is the one written.
            Object& rates = line[name(&Names::rateOr, "ORRatePriceLevel")];
            rates[name(&Names::rate, "Rate")];
            chosen += std::to_string(rates.OrType());
            rates[name(&Names::percent, "RatePercent")].SetText("5");
            if (i == 1) rates[name(&Names::rate, "Rate")].SetText("1.25");
            if (i == 2) line[name(&Names::rate, "Rate")].SetText("2.5");  // two steps down
            // Again on the kind each name reached last: the members made before.
            for (Object* owner : {&line, &group}) {
                EXPECT_EQ(&(*owner)[name(&Names::quantity, "Quantity")], &(*owner)["Quantity"]);
                EXPECT_EQ(&(*owner)[name(&Names::lineId, "TxnLineID")], &(*owner)["TxnLineID"]);
            }
        }
        return chosen + FirstRequestText(set);
    };
    const std::string plain = build([](auto, const char* text) { return std::string_view(text); });
    Names kept;
    for (int set = 0; set < 2; ++set) {  // a second tree, with routes kept from the first
        SCOPED_TRACE(set);
        EXPECT_EQ(build([&](MemberName Names::*name, const char*) -> MemberName& {
                      return kept.*name;
                  }),
                  plain);
    }
    EXPECT_TRUE(plain.starts_with("000")) << plain;
    EXPECT_NE(plain.find("<RatePercent>5</RatePercent>"), std::string::npos) << plain;
    EXPECT_NE(plain.find("<Rate>2.5</Rate>"), std::string::npos) << plain;
    EXPECT_NE(plain.find("<Quantity>2</Quantity>"), std::string::npos) << plain;
}

TEST(SdkRequestVersions, AKeptMemberNameStillChecksTheVersionOfEachSet) {
    // The name is first found on a set that takes it, then used on one that does not.
    MemberName other1("Other1");
    RequestMsgSet newer("US", 6, 0);
    Object& new_line = Reach(*newer.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
    EXPECT_EQ(ErrorOf([&] { new_line[other1].SetText("bin 4"); }), 0);
    RequestMsgSet older("US", 5, 0);
    Object& old_line = Reach(*older.Append("InvoiceModRq"), "ORInvoiceLineModList/+/InvoiceLineMod");
    EXPECT_EQ(ErrorOf([&] { old_line[other1]; }), errnum::SdkUnsupportedByVersion);
    EXPECT_NE(newer.ToXMLString().find("<Other1>bin 4</Other1>"), std::string::npos);
}
