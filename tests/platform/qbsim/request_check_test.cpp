// The package refuses what the real one refuses: a set it cannot parse raises the request
// processor's error and nothing of it is answered; a value its field cannot hold fails only its
// own request with the package's status. The company is left as it was in every case.
#include <gtest/gtest.h>

#include "platform/qbsim/simulator.h"
#include "platform/runtime_error.h"
#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using qbsim::errnum::UnsupportedVersion;
using qbsim::errnum::XmlParseError;

const std::string kMod = "<InvoiceModRq><InvoiceMod><TxnID>Invoice-T1</TxnID>"
                         "<EditSequence>7</EditSequence>";
const std::string kModEnd = "</InvoiceMod></InvoiceModRq>";
const std::string kLine = "<InvoiceLineMod><TxnLineID>-1</TxnLineID><Desc>new</Desc></InvoiceLineMod>";

std::string Doc(const std::string& requests, const std::string& version = "7.0",
                const std::string& on_error = "stopOnError") {
    return "<?xml version=\"1.0\"?><?qbxml version=\"" + version +
           "\"?><QBXML><QBXMLMsgsRq onError=\"" + on_error + "\">" + requests +
           "</QBXMLMsgsRq></QBXML>";
}

struct RefusalCase {
    const char* what;
    std::string document;
    int32_t error;  // the processor's error, 0 when the set is answered
    int status;     // the status of the request (when answered)
};

class StrictPackage : public testsupport::ProgramTest,
                      public ::testing::WithParamInterface<RefusalCase> {
protected:
    StrictPackage() : sim(SmallCompany("/data/small.xml")) {
        sim.OpenConnection("", "Corvantix");
        ticket = sim.BeginSession("", 2);
    }
    qbsim::Simulator sim;
    std::string ticket;
};

TEST_P(StrictPackage, RefusesAndChangesNothing) {
    const RefusalCase& c = GetParam();
    const std::string before = sim.company().ToXml();
    int32_t error = 0;
    std::string response;
    try {
        response = sim.ProcessRequest(ticket, c.document);
    } catch (const platform::RunTimeError& e) {
        error = e.number;
    }
    EXPECT_EQ(error, c.error) << c.what;
    if (c.error == 0) {
        Answer answer;
        Parse(response, answer);
        EXPECT_EQ(answer.Rs().attribute("statusCode").as_int(), c.status)
            << c.what << ": " << answer.Rs().attribute("statusMessage").value();
        EXPECT_STREQ(answer.Rs().attribute("statusSeverity").value(), "Error") << c.what;
    } else {
        EXPECT_TRUE(sim.Requests().empty()) << c.what;  // nothing of the set was answered
    }
    EXPECT_EQ(sim.company().ToXml(), before) << c.what;
    EXPECT_FALSE(sim.company().Changed()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StrictPackage,
    ::testing::Values(
        RefusalCase{"not well-formed", Doc("<HostQueryRq>"), XmlParseError, 0},
        RefusalCase{"no qbXML version",
                    "<QBXML><QBXMLMsgsRq onError=\"stopOnError\"><HostQueryRq/></QBXMLMsgsRq>"
                    "</QBXML>",
                    XmlParseError, 0},
        RefusalCase{"a version above the host's", Doc("<HostQueryRq/>", "8.0"),
                    UnsupportedVersion, 0},
        RefusalCase{"an onError the package does not know",
                    Doc(kMod + "<Memo>x</Memo>" + kModEnd, "7.0", "rollbackOnError"),
                    XmlParseError, 0},
        RefusalCase{"an unknown request", Doc("<HostQueryRq/><FrobnicateRq/>"), XmlParseError, 0},
        RefusalCase{"an unknown element", Doc(kMod + "<Colour>red</Colour>" + kModEnd),
                    XmlParseError, 0},
        RefusalCase{"elements out of order",
                    Doc(kMod + "<Memo>x</Memo><CustomerRef><FullName>Acme</FullName></CustomerRef>" +
                        kModEnd),
                    XmlParseError, 0},
        RefusalCase{"a required element missing",
                    Doc(kMod + "<InvoiceLineMod><Desc>x</Desc></InvoiceLineMod>" + kModEnd),
                    XmlParseError, 0},
        RefusalCase{"element content where a value belongs",
                    Doc(kMod + "<Memo><b>x</b></Memo>" + kModEnd), XmlParseError, 0},
        RefusalCase{"text where elements belong", Doc(kMod + "loose text" + kModEnd),
                    XmlParseError, 0},
        RefusalCase{"a read-only member in a modify",
                    Doc(kMod + "<TxnNumber>12</TxnNumber>" + kModEnd), XmlParseError, 0},
        RefusalCase{"a member newer than the set's version",
                    Doc(kMod +
                            "<InvoiceLineMod><TxnLineID>-1</TxnLineID><UnitOfMeasure>ea"
                            "</UnitOfMeasure></InvoiceLineMod>" +
                            kModEnd,
                        "6.0"),
                    XmlParseError, 0},
        RefusalCase{"a request newer than the set's version",
                    Doc("<TxnDisplayModRq><TxnDisplayModType>Invoice</TxnDisplayModType>"
                        "<TxnID>Invoice-T1</TxnID></TxnDisplayModRq>",
                        "2.0"),
                    XmlParseError, 0},
        RefusalCase{"an enumeration value the schema lacks",
                    Doc("<ItemQueryRq><ActiveStatus>Sometimes</ActiveStatus></ItemQueryRq>"),
                    XmlParseError, 0},
        RefusalCase{"an attribute the request lacks",
                    Doc("<HostQueryRq colour=\"red\"/>"), XmlParseError, 0},
        RefusalCase{"a control character", Doc(kMod + "<Memo>a&#1;b</Memo>" + kModEnd),
                    XmlParseError, 0},
        RefusalCase{"broken UTF-8", Doc(kMod + "<Memo>a\xC3(b</Memo>" + kModEnd), XmlParseError,
                    0},
        RefusalCase{"a text above its field's length",
                    Doc(kMod + "<RefNumber>123456789012</RefNumber>" + kLine + kModEnd), 0, 3070},
        RefusalCase{"an amount that is none",
                    Doc(kMod +
                        "<InvoiceLineMod><TxnLineID>-1</TxnLineID><Amount>1.5</Amount>"
                        "</InvoiceLineMod>" +
                        kModEnd),
                    0, 3040},
        RefusalCase{"a date that is none", Doc(kMod + "<TxnDate>2026-02-30</TxnDate>" + kModEnd),
                    0, 3020},
        RefusalCase{"a Boolean that is none",
                    Doc(kMod + "<IsPending>maybe</IsPending>" + kModEnd), 0, 3010},
        RefusalCase{"an id above its length",
                    Doc("<InvoiceQueryRq><TxnID>" + std::string(40, '1') +
                        "</TxnID></InvoiceQueryRq>"),
                    0, 3000},
        RefusalCase{"an unknown iterator",
                    Doc("<CustomerQueryRq iterator=\"Continue\" iteratorID=\"{none}\"/>"), 0,
                    3391}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) {
        std::string name;
        for (const char* c = param.param.what; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

}  // namespace
}  // namespace qbsim_test
