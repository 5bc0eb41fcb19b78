// The one-pass reader of answers against the careful reader over pugixml: for every document it
// takes it gives the same objects and attributes, and it leaves the forms it does not read to
// the careful reader.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>

#include "platform/sdk/message_sets.h"
#include "platform/sdk/qbxml.h"
#include "platform/sdk/response_reader.h"
#include "platform/sdk/schema.h"

using namespace sdk;

namespace {

const char* const kStatus = "statusMessage=\"Status OK\"";

std::string InvoiceAnswer(const std::string& record, const std::string& status = kStatus) {
    return "<?xml version=\"1.0\" ?>\n<?qbxml version=\"7.0\"?>\n<QBXML>\n<QBXMLMsgsRs>\n"
           "<InvoiceQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" " +
           status + ">\n<InvoiceRet>" + record +
           "</InvoiceRet>\n</InvoiceQueryRs>\n</QBXMLMsgsRs>\n</QBXML>\n";
}

const std::string kLine =
    "<InvoiceLineRet><TxnLineID>L-1</TxnLineID><ItemRef><ListID>80-1</ListID><FullName>Parts:"
    "Bolt</FullName></ItemRef><Desc>Hex bolt</Desc><Quantity>4</Quantity><Rate>1.50000</Rate>"
    "<Amount>6.00</Amount><DataExtRet><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName>"
    "<DataExtType>STR255TYPE</DataExtType><DataExtValue>B-2</DataExtValue></DataExtRet>"
    "</InvoiceLineRet>";

bool ReadInOnePass(const std::string& text, std::vector<ReadResponse>& read) {
    return ReadResponsesInOnePass(std::make_shared<const std::string>(text), read);
}

struct Careful {
    std::string objects;
    std::string status;
};

Careful ReadCarefully(const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node element = document.child("QBXML").child("QBXMLMsgsRs").first_child();
    const auto envelope = ObjectIo::Read(*schema::FindResponse(element.name())->envelope, element);
    return {envelope->ToXMLString(), element.attribute("statusMessage").value()};
}

}  // namespace

TEST(SdkOnePassReader, GivesWhatTheCarefulReaderGivesOrLeavesTheDocumentToIt) {
    struct Row {
        const char* why;
        std::string text;
        bool taken;
    };
    const Row rows[] = {
        {"a record with lines", InvoiceAnswer("<TxnID>T-1</TxnID>" + kLine + kLine), true},
        {"lines unlike the line before, and names that begin like its names",
         InvoiceAnswer(
             kLine +
             "<InvoiceLineRet><TxnLineID>L-2</TxnLineID><Desc>no item</Desc>"
             "<Other1>x</Other1></InvoiceLineRet>"
             "<InvoiceLineRet><TxnLineIDs>z</TxnLineIDs><TxnLineID>L-3</TxnLineID>"
             "<Des>q</Des><Desc a='1'>d</Desc><Desc/><Other1x>y</Other1x></InvoiceLineRet>"
             "<InvoiceLineGroupRet><TxnLineID>G-4</TxnLineID>" +
             kLine + kLine + "</InvoiceLineGroupRet>" + kLine),
         true},
        {"references",
         InvoiceAnswer("<Memo>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; &#233;&#x20AC;"
                       "&#128297;</Memo>"),
         true},
        {"line breaks", InvoiceAnswer("<Memo>one\r\ntwo\rthree\n</Memo>"), true},
        {"whitespace alone, and a blank written as a reference",
         InvoiceAnswer("<Memo>  \n\t </Memo><PONumber>&#32;</PONumber>"), true},
        {"empty elements and blanks in tags",
         InvoiceAnswer("<Memo/><RefNumber >1001</RefNumber ><IsPending\n>true</IsPending>"
                       "<PONumber\n/>"),
         true},
        {"elements newer than the schema, nested, with attributes",
         InvoiceAnswer("<NewThing a='1'><Inner>x<Deeper/></Inner><Empty/></NewThing>"
                       "<RefNumber>7</RefNumber>"),
         true},
        {"attributes on values and stray text between members",
         InvoiceAnswer("\n  <RefNumber kind=\"x\" other='y'>7</RefNumber>\n stray > text\n"),
         true},
        {"numbers not in their written form",
         InvoiceAnswer("<Subtotal> 12.5 </Subtotal><SalesTaxPercentage>7.250</SalesTaxPercentage>"
                       "<TxnNumber>+12</TxnNumber>"),
         true},
        {"references only, which read shorter than they are written",
         InvoiceAnswer("<Memo>&#x1F529;&#65;&#x41;&lt;\r\n\r&amp;</Memo>"), true},
        {"a long text with references after a short one, and stops on the edges of blocks",
         InvoiceAnswer("<PONumber>&amp;</PONumber><Memo>" + std::string(16, 'a') + "&amp;" +
                       std::string(15, 'b') + "\r\n" + std::string(300, 'c') + "&#233;" +
                       std::string(17, 'd') + "</Memo><RefNumber>" + std::string(16, 'e') +
                       "</RefNumber>"),
         true},
        {"references in an attribute",
         InvoiceAnswer("", "statusMessage='Object &quot;X&quot; &amp; &#233;'"), true},
        {"a comment", InvoiceAnswer("<!-- note --><RefNumber>7</RefNumber>"), false},
        {"CDATA", InvoiceAnswer("<Memo><![CDATA[a <b>]]></Memo>"), false},
        {"an entity XML does not define", InvoiceAnswer("<Memo>&nbsp;</Memo>"), false},
        {"a tab in an attribute", InvoiceAnswer("", "statusMessage=\"a\tb\""), false},
        {"an element in a value", InvoiceAnswer("<Memo>a<b/>c</Memo>"), false},
        {"a name beyond ASCII", InvoiceAnswer("<Na\xC3\xAFve>x</Na\xC3\xAFve>"), false},
        {"a byte order mark", "\xEF\xBB\xBF" + InvoiceAnswer(kLine), false},
        {"a document type", "<!DOCTYPE QBXML>" + InvoiceAnswer(kLine).substr(22), false},
        {"an instruction inside", InvoiceAnswer("<?note x?><RefNumber>7</RefNumber>"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        std::vector<ReadResponse> read;
        ASSERT_EQ(ReadInOnePass(row.text, read), row.taken);
        const auto set = ResponseMsgSet::FromXMLString(row.text);  // either way it is read
        ASSERT_EQ(set->GetResponseList().Count(), 1);
        const Careful careful = ReadCarefully(row.text);
        EXPECT_EQ(set->GetResponseList().GetAt(0).StatusMessage(), careful.status);
        if (!row.taken) continue;
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].envelope->ToXMLString(), careful.objects);
        ASSERT_NE(read[0].Attribute("statusMessage"), nullptr);
        EXPECT_EQ(*read[0].Attribute("statusMessage"), careful.status);
    }
}

// What is not well-formed is never taken, so the careful reader's reason is the one given.
TEST(SdkOnePassReader, LeavesWhatIsNotWellFormed) {
    const std::string whole = InvoiceAnswer(kLine);
    const std::string texts[] = {
        whole.substr(0, whole.size() / 2),                       // cut off
        InvoiceAnswer("<RefNumber>7</RefNumbr>"),                 // end tag of another name
        InvoiceAnswer("<RefNumber>7</RefNumber"),                // end tag not closed
        InvoiceAnswer("<RefNumber a=\"1>7</RefNumber>"),         // attribute not closed
        InvoiceAnswer("<RefNumber a=1>7</RefNumber>"),           // attribute not quoted
        InvoiceAnswer("<RefNumber a=\"<\">7</RefNumber>"),       // markup in an attribute
        InvoiceAnswer("<RefNumber>&#0;</RefNumber>"),            // no such character
        InvoiceAnswer("<RefNumber>&#xD800;</RefNumber>"),        // a surrogate
        InvoiceAnswer("<RefNumber>&amp</RefNumber>"),            // reference not closed
        InvoiceAnswer("<RefNumber>a&#12</RefNumber>"),           // nor this one
        InvoiceAnswer("<RefNumber a='&amp;<'>7</RefNumber>"),     // markup after a reference
        InvoiceAnswer("<RefNumber a='&amp;\tb'>7</RefNumber>"),  // a tab after a reference
        InvoiceAnswer("<Memo>a &amp; b"),                        // cut off after a reference
        whole + "<QBXML/>",                                      // a second root
        std::string("<QBXML/>"),                                 // no messages
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::vector<ReadResponse> read;
        EXPECT_FALSE(ReadInOnePass(text, read));
    }
}

// The careful reader stops at a NUL byte, so a document holding one is left to it wherever the
// NUL lies: each '@' below becomes a NUL.
TEST(SdkOnePassReader, LeavesADocumentWithANulWhereverItLies) {
    const std::string texts[] = {
        InvoiceAnswer("<Memo>a@b</Memo>"),                         // in a value
        InvoiceAnswer("<Memo>" + std::string(20, 'a') + "@</Memo>"),  // past a value's first block
        InvoiceAnswer("<Memo>a &amp; @b</Memo>"),                  // after a reference
        InvoiceAnswer("<Memo>a@</Memo>", "statusMessage='&amp;@'"),  // in attributes
        InvoiceAnswer("", "statusMessage='OK@'"),
        InvoiceAnswer("<RefNumber>7</RefNumber> stray @ text"),   // between elements
        InvoiceAnswer("<NewThing>x@y</NewThing>"),                // in an element the schema lacks
        InvoiceAnswer("<RefNumber@>7</RefNumber>"),                // in a tag
        InvoiceAnswer("<?note @?><RefNumber>7</RefNumber>"),       // in an instruction
        "<?xml version=\"1.0\" @?>" + InvoiceAnswer("").substr(22),  // in the declaration
        InvoiceAnswer("") + "@",                                   // after the root
    };
    for (std::string text : texts) {
        std::replace(text.begin(), text.end(), '@', '\0');
        SCOPED_TRACE(text);
        std::vector<ReadResponse> read;
        EXPECT_FALSE(ReadInOnePass(text, read));
    }
}

namespace {

// An answer of several responses with most of what the package writes: records, lines and
// group lines, lists, references in values and attributes, line breaks, values not in their
// written form, dates and times, enumerations, elements newer than the schema, an error
// response without a record and a response the schema lacks.
const std::string kVariedAnswer =
    "<?xml version=\"1.0\" ?>\n<?qbxml version=\"7.0\"?>\n<QBXML>\n<QBXMLMsgsRs>\n"
    "<InvoiceQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
    "statusMessage=\"Status OK\" iteratorRemainingCount=\"3\" iteratorID=\"{it-1}\" "
    "retCount=\"1\">\n<InvoiceRet>\n<TxnID>T-1</TxnID><TimeCreated>2024-02-03T04:05:06-08:00"
    "</TimeCreated><EditSequence>1700000001</EditSequence><TxnNumber>+12</TxnNumber>\n"
    "<CustomerRef><ListID>80-1</ListID><FullName>Smith &amp; Sons:Job 1</FullName>"
    "</CustomerRef><TxnDate>2024-02-03</TxnDate><RefNumber >1001</RefNumber ><IsPending\n>"
    "true</IsPending><PONumber/><Memo>one\r\ntwo\rthree &lt;&#233;&#x20AC;&gt;</Memo>"
    "<Subtotal> 12.5 </Subtotal><SalesTaxPercentage>7.250</SalesTaxPercentage>"
    "<IsPaid>false</IsPaid><NewThing a='1'><Inner>x<Deeper/></Inner></NewThing>\n" +
    kLine +
    "<InvoiceLineGroupRet><TxnLineID>G-1</TxnLineID><ItemGroupRef><FullName>Kit</FullName>"
    "</ItemGroupRef><Quantity>2</Quantity><IsPrintItemsInGroup>true</IsPrintItemsInGroup>"
    "<TotalAmount>10.00</TotalAmount><InvoiceLineRet><TxnLineID>L-2</TxnLineID><ItemRef>"
    "<FullName>Parts:Nut</FullName></ItemRef><Amount>-1.00</Amount></InvoiceLineRet>"
    "<InvoiceLineRet><TxnLineID>L-3</TxnLineID><Quantity>0.5</Quantity></InvoiceLineRet>"
    "</InvoiceLineGroupRet>\n<InvoiceLineRet><TxnLineID>L-9</TxnLineID><Desc>  </Desc>"
    "<RatePercent>-5.5</RatePercent><ServiceDate>2024-02-29</ServiceDate><Other1>a\tb</Other1>"
    "</InvoiceLineRet>\n</InvoiceRet>\n</InvoiceQueryRs>\n"
    "<CustomerQueryRs requestID='2' statusCode='0' statusSeverity='Info' "
    "statusMessage='Object &quot;X&quot; &amp; &#233;'>\n<CustomerRet><ListID>80-1</ListID>"
    "<FullName>Smith</FullName><Balance>1234.50</Balance><JobStatus>None</JobStatus>"
    "</CustomerRet>\n<CustomerRet><ListID>80-2</ListID><FullName>Smith:Job 1</FullName>"
    "<Sublevel>1</Sublevel><TotalBalance>0.00</TotalBalance></CustomerRet>\n"
    "</CustomerQueryRs>\n<InvoiceModRs requestID=\"3\" statusCode=\"3120\" "
    "statusSeverity=\"Error\" statusMessage=\"Object &quot;T-1&quot; not found.\"/>\n"
    "<NewerThingRs requestID=\"4\" statusCode=\"0\"><Inner/></NewerThingRs>\n"
    "</QBXMLMsgsRs>\n</QBXML>\n";

std::string Dump(const ResponseMsgSet& set) {
    std::string out;
    const ResponseList& list = set.GetResponseList();
    for (int i = 0; i < list.Count(); ++i) {
        const Response& r = list.GetAt(i);
        out += r.Name() + " type=" + std::to_string(r.Type()) +
               " code=" + std::to_string(r.StatusCode()) + " severity=" + r.StatusSeverity() +
               " message=" + r.StatusMessage() + " id=" + r.RequestID() +
               " iterator=" + r.IteratorID() +
               " remaining=" + std::to_string(r.IteratorRemainingCount()) +
               " count=" + std::to_string(r.RetCount()) + "\n";
        out += r.Detail() ? r.Detail()->ToXMLString() : "(no record)\n";
    }
    return out;
}

}  // namespace

// The objects and statuses a varied answer gives, written out, as the reader has always given
// them: any change to reading shows here, whichever reader takes the document.
TEST(SdkOnePassReader, ReadsAVariedAnswerAsItAlwaysHas) {
    const std::string golden = R"(InvoiceQueryRs type=1088 code=0 severity=Info message=Status OK id=1 iterator={it-1} remaining=3 count=1
<InvoiceRet>
  <TxnID>T-1</TxnID>
  <TimeCreated>2024-02-03T04:05:06-08:00</TimeCreated>
  <EditSequence>1700000001</EditSequence>
  <TxnNumber>12</TxnNumber>
  <CustomerRef>
    <ListID>80-1</ListID>
    <FullName>Smith &amp; Sons:Job 1</FullName>
  </CustomerRef>
  <TxnDate>2024-02-03</TxnDate>
  <RefNumber>1001</RefNumber>
  <IsPending>true</IsPending>
  <PONumber></PONumber>
  <Memo>one
two
three &lt;&#233;&#8364;&gt;</Memo>
  <Subtotal>12.50</Subtotal>
  <SalesTaxPercentage>7.25</SalesTaxPercentage>
  <IsPaid>false</IsPaid>
  <InvoiceLineRet>
    <TxnLineID>L-1</TxnLineID>
    <ItemRef>
      <ListID>80-1</ListID>
      <FullName>Parts:Bolt</FullName>
    </ItemRef>
    <Desc>Hex bolt</Desc>
    <Quantity>4</Quantity>
    <Rate>1.5</Rate>
    <Amount>6.00</Amount>
    <DataExtRet>
      <OwnerID>0</OwnerID>
      <DataExtName>Bin</DataExtName>
      <DataExtType>STR255TYPE</DataExtType>
      <DataExtValue>B-2</DataExtValue>
    </DataExtRet>
  </InvoiceLineRet>
  <InvoiceLineGroupRet>
    <TxnLineID>G-1</TxnLineID>
    <ItemGroupRef>
      <FullName>Kit</FullName>
    </ItemGroupRef>
    <Quantity>2</Quantity>
    <IsPrintItemsInGroup>true</IsPrintItemsInGroup>
    <TotalAmount>10.00</TotalAmount>
    <InvoiceLineRet>
      <TxnLineID>L-2</TxnLineID>
      <ItemRef>
        <FullName>Parts:Nut</FullName>
      </ItemRef>
      <Amount>-1.00</Amount>
    </InvoiceLineRet>
    <InvoiceLineRet>
      <TxnLineID>L-3</TxnLineID>
      <Quantity>0.5</Quantity>
    </InvoiceLineRet>
  </InvoiceLineGroupRet>
  <InvoiceLineRet>
    <TxnLineID>L-9</TxnLineID>
    <Desc></Desc>
    <RatePercent>-5.5</RatePercent>
    <ServiceDate>2024-02-29</ServiceDate>
    <Other1>a	b</Other1>
  </InvoiceLineRet>
</InvoiceRet>
CustomerQueryRs type=1066 code=0 severity=Info message=Object "X" & é id=2 iterator= remaining=0 count=0
<CustomerRet>
  <ListID>80-1</ListID>
  <FullName>Smith</FullName>
  <Balance>1234.50</Balance>
  <JobStatus>None</JobStatus>
</CustomerRet>
<CustomerRet>
  <ListID>80-2</ListID>
  <FullName>Smith:Job 1</FullName>
  <Sublevel>1</Sublevel>
  <TotalBalance>0.00</TotalBalance>
</CustomerRet>
InvoiceModRs type=1157 code=3120 severity=Error message=Object "T-1" not found. id=3 iterator= remaining=0 count=0
(no record)
NewerThingRs type=0 code=0 severity= message= id=4 iterator= remaining=0 count=0
(no record)
)";
    std::vector<ReadResponse> read;
    ASSERT_TRUE(ReadInOnePass(kVariedAnswer, read));
    EXPECT_EQ(Dump(*ResponseMsgSet::FromXMLString(kVariedAnswer)), golden);
    std::string withComment = kVariedAnswer;  // which only the careful reader takes
    withComment.insert(withComment.find("<CustomerQueryRs"), "<!-- the second -->");
    ASSERT_FALSE(ReadInOnePass(withComment, read));
    EXPECT_EQ(Dump(*ResponseMsgSet::FromXMLString(withComment)), golden);
}
