// The package behind the request-processor interface: its states raise the connection errors
// from the calls a real package raises them from, faults fire once or always, and what the
// program asked is recorded (requests, connection calls, transactions to display).
#include <gtest/gtest.h>

#include <functional>

#include "platform/qbsim/simulator.h"
#include "platform/runtime_error.h"
#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using platform::RunTimeError;
using qbsim::Repeat;
using qbsim::Simulator;

class SimulatorTest : public testsupport::ProgramTest {
protected:
    SimulatorTest() : sim(SmallCompany("/data/small.xml")) {}

    std::string Open() {
        sim.OpenConnection("", "Corvantix");
        return sim.BeginSession("", 2);
    }
    void Send(const std::string& ticket, const std::string& requests) {
        Parse(sim.ProcessRequest(ticket, RequestDoc(requests)), answer);
    }
    // The error number a call raises, 0 when it raises none.
    static int32_t NumberOf(const std::function<void()>& call, std::string* description = nullptr) {
        try {
            call();
        } catch (const RunTimeError& e) {
            if (description) *description = e.what();
            return e.number;
        }
        return 0;
    }

    Simulator sim;
    Answer answer;
};

struct StateCase {
    const char* what;
    std::function<void(Simulator&)> set;
    int32_t number;
    bool says_modal_dialog;
};

class PackageState : public SimulatorTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PackageState, BeginSessionRaisesItsConnectionError) {
    const StateCase& c = GetParam();
    c.set(sim);
    EXPECT_EQ(NumberOf([&] { sim.OpenConnection("", "Corvantix"); }), 0);  // reaches no package yet
    std::string description;
    EXPECT_EQ(NumberOf([&] { sim.BeginSession("", 2); }, &description), c.number);
    bool modal = description.find("modal dialog") != std::string::npos;
    EXPECT_EQ(modal, c.says_modal_dialog) << description;
    EXPECT_FALSE(sim.SessionOpen());
}

TEST_P(PackageState, ProcessRequestRaisesItWhenItComesUpDuringTheSession) {
    const StateCase& c = GetParam();
    std::string ticket = Open();
    c.set(sim);
    // authorisation is checked once, at login; a session that is open goes on
    int32_t expected = c.number == platform::errnum::SdkAccessDenied ? 0 : c.number;
    EXPECT_EQ(NumberOf([&] { sim.ProcessRequest(ticket, RequestDoc("<HostQueryRq/>")); }),
              expected);
    EXPECT_EQ(sim.CountOf("HostQueryRq"), expected == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, PackageState,
    ::testing::Values(StateCase{"not running", [](Simulator& s) { s.SetRunning(false); },
                                platform::errnum::SdkNotRunning, false},
                      StateCase{"no company open", [](Simulator& s) { s.SetCompanyOpen(false); },
                                platform::errnum::SdkNoCompanyOpen, false},
                      StateCase{"modal dialog", [](Simulator& s) { s.SetModalDialog(true); },
                                platform::errnum::SdkCouldNotStart, true},
                      StateCase{"not authorised", [](Simulator& s) { s.SetAuthorised(false); },
                                platform::errnum::SdkAccessDenied, false}));

TEST_F(SimulatorTest, SessionLifecycle) {
    EXPECT_EQ(NumberOf([&] { sim.BeginSession("", 2); }), qbsim::errnum::NoConnection);
    std::string ticket = Open();
    EXPECT_TRUE(sim.SessionOpen());
    EXPECT_EQ(sim.ConnectedApp(), "Corvantix");
    EXPECT_EQ(sim.GetCurrentCompanyFileName(ticket), "/data/small.xml");
    EXPECT_EQ(NumberOf([&] { sim.ProcessRequest("{bogus}", RequestDoc("<HostQueryRq/>")); }),
              qbsim::errnum::InvalidTicket);
    sim.EndSession(ticket);
    EXPECT_EQ(NumberOf([&] { sim.ProcessRequest(ticket, RequestDoc("<HostQueryRq/>")); }),
              qbsim::errnum::InvalidTicket);
    sim.CloseConnection();
    EXPECT_EQ(sim.Calls().open_connection, 1);
    EXPECT_EQ(sim.Calls().begin_session, 2);
    EXPECT_EQ(sim.Calls().end_session, 1);
    EXPECT_EQ(sim.Calls().close_connection, 1);
}

TEST_F(SimulatorTest, ANamedCompanyFileIsOpenedWhenItIsTheCompanys) {
    sim.SetCompanyOpen(false);
    sim.OpenConnection("", "Corvantix");
    EXPECT_EQ(NumberOf([&] { sim.BeginSession("/data/other.xml", 2); }),
              platform::errnum::SdkNoCompanyOpen);
    EXPECT_EQ(NumberOf([&] { sim.BeginSession("/data/small.xml", 2); }), 0);
}

TEST_F(SimulatorTest, IteratorsEndWithTheirSession) {
    std::string ticket = Open();
    Send(ticket,
         "<CustomerQueryRq iterator=\"Start\"><MaxReturned>1</MaxReturned></CustomerQueryRq>");
    std::string id = answer.Rs().attribute("iteratorID").value();
    sim.EndSession(ticket);
    ticket = sim.BeginSession("", 2);
    Send(ticket, "<CustomerQueryRq iterator=\"Continue\" iteratorID=\"" + id + "\"/>");
    EXPECT_EQ(answer.Rs().attribute("statusCode").as_int(), 3391);
}

TEST_F(SimulatorTest, StatusFaultFiresOnceOrAlways) {
    std::string ticket = Open();
    sim.FailWithStatus("CustomerQueryRq", {3260, "Error", "Insufficient permission level"},
                       Repeat::Once);
    sim.FailWithStatus("TemplateQueryRq", {500, "Warn", "partly"}, Repeat::Always);
    Send(ticket, "<CustomerQueryRq/><TemplateQueryRq/>");
    EXPECT_EQ(answer.Rs(0).attribute("statusCode").as_int(), 3260);
    EXPECT_FALSE(answer.Rs(0).first_child());
    EXPECT_EQ(answer.Count(), 1u);  // stopOnError: the template query is not answered
    Send(ticket, "<CustomerQueryRq/><TemplateQueryRq/><TemplateQueryRq/>");
    EXPECT_EQ(answer.Rs(0).attribute("statusCode").as_int(), 0);
    EXPECT_EQ(answer.Rs(1).attribute("statusCode").as_int(), 500);
    EXPECT_EQ(answer.Rs(2).attribute("statusCode").as_int(), 500);
    sim.ClearFaults();
    Send(ticket, "<TemplateQueryRq/>");
    EXPECT_EQ(answer.Rs(0).attribute("statusCode").as_int(), 0);
}

TEST_F(SimulatorTest, ErrorFaultRaisesFromTheCallOrTheRequest) {
    sim.FailWithError("BeginSession", platform::errnum::SdkCouldNotStart,
                      "Could not start QuickBooks.");
    sim.OpenConnection("", "Corvantix");
    EXPECT_EQ(NumberOf([&] { sim.BeginSession("", 2); }), platform::errnum::SdkCouldNotStart);
    std::string ticket = sim.BeginSession("", 2);  // once: gone now

    sim.FailWithError("InvoiceQueryRq", platform::errnum::SdkUnsupportedByVersion,
                      "member not supported", Repeat::Always);
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string description;
        EXPECT_EQ(NumberOf([&] { Send(ticket, "<HostQueryRq/><InvoiceQueryRq/>"); }, &description),
                  platform::errnum::SdkUnsupportedByVersion);
        EXPECT_EQ(description, "member not supported");
    }
    EXPECT_EQ(sim.CountOf("HostQueryRq"), 2);  // requests before the failing one were answered
    EXPECT_EQ(sim.CountOf("InvoiceQueryRq"), 0);
}

TEST_F(SimulatorTest, LogsEveryAnsweredRequest) {
    std::string ticket = Open();
    sim.SetKeepRequestTexts(true);
    Send(ticket,
         "<HostQueryRq requestID=\"7\"/><InvoiceQueryRq requestID=\"8\"><RefNumber>999</RefNumber>"
         "</InvoiceQueryRq>");
    ASSERT_EQ(sim.Requests().size(), 2u);
    EXPECT_EQ(sim.Requests()[0].name, "HostQueryRq");
    EXPECT_EQ(sim.Requests()[0].request_id, "7");
    EXPECT_EQ(sim.Requests()[1].status.code, 1);
    EXPECT_EQ(sim.Requests()[1].xml,
              "<InvoiceQueryRq requestID=\"8\"><RefNumber>999</RefNumber></InvoiceQueryRq>");
    EXPECT_EQ(sim.CountOf("InvoiceQueryRq"), 1);
    EXPECT_EQ(sim.Calls().process_request, 1);
    sim.ClearLog();
    EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(SimulatorTest, TheLogKeepsNoRequestTextUnlessAskedTo) {
    std::string ticket = Open();
    Send(ticket, "<HostQueryRq requestID=\"7\"/>");
    sim.SetKeepRequestTexts(true);
    Send(ticket, "<HostQueryRq requestID=\"8\"/>");
    sim.SetKeepRequestTexts(false);
    Send(ticket, "<HostQueryRq requestID=\"9\"/>");
    ASSERT_EQ(sim.Requests().size(), 3u);
    for (const qbsim::AnsweredRequest& request : sim.Requests()) {
        EXPECT_EQ(request.name, "HostQueryRq");
        EXPECT_EQ(request.status.code, 0);
    }
    EXPECT_EQ(sim.Requests()[0].xml, "");
    EXPECT_EQ(sim.Requests()[1].xml, "<HostQueryRq requestID=\"8\"/>");
    EXPECT_EQ(sim.Requests()[2].xml, "");
}

TEST_F(SimulatorTest, DisplayRequestsAreRecordedAndHandedOn) {
    std::vector<qbsim::DisplayRequest> shown;
    sim.SetDisplayHandler([&](const qbsim::DisplayRequest& d) { shown.push_back(d); });
    std::string ticket = Open();
    std::string requests;
    for (const qbsim::TxnKindRow& row : qbsim::TxnKinds()) {
        requests += "<TxnDisplayModRq><TxnDisplayModType>" + std::string(row.base) +
                    "</TxnDisplayModType><TxnID>" + std::string(row.base) +
                    "-T2</TxnID></TxnDisplayModRq>";
    }
    Send(ticket, requests +
                     "<TxnDisplayModRq><TxnDisplayModType>Invoice</TxnDisplayModType>"
                     "<TxnID>Invoice-T9</TxnID></TxnDisplayModRq>");
    std::vector<qbsim::DisplayRequest> expected{{qbsim::TxnKind::Invoice, "Invoice-T2"},
                                                {qbsim::TxnKind::Estimate, "Estimate-T2"},
                                                {qbsim::TxnKind::SalesOrder, "SalesOrder-T2"},
                                                {qbsim::TxnKind::SalesReceipt, "SalesReceipt-T2"}};
    EXPECT_EQ(sim.Displays(), expected);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(answer.Rs(4).attribute("statusCode").as_int(), 3120);
    EXPECT_FALSE(sim.company().Changed());
}

TEST_F(SimulatorTest, HostFactsAreSettableWithoutChangingTheCompany) {
    sim.SetSupportedVersions({"1.0", "2.0", "7.0"});
    sim.SetProductName("QuickBooks Pro 2002");
    std::string ticket = Open();
    Send(ticket, "<HostQueryRq/>");
    pugi::xml_node host = answer.Rs().child("HostRet");
    EXPECT_STREQ(host.child_value("ProductName"), "QuickBooks Pro 2002");
    EXPECT_STREQ(host.child("SupportedQBXMLVersion")
                     .next_sibling("SupportedQBXMLVersion")
                     .text()
                     .as_string(),
                 "2.0");
    EXPECT_FALSE(sim.company().Changed());
}

TEST_F(SimulatorTest, DocumentsThatAreNoRequestSetsRaiseTheParseError) {
    std::string ticket = Open();
    for (const char* doc : {"<QBXML><QBXMLMsgsRq>", "<QBXML><Other/></QBXML>",
                            "<QBXML><QBXMLMsgsRq onError=\"sometimes\"/></QBXML>"}) {
        std::string description;
        EXPECT_EQ(NumberOf([&] { sim.ProcessRequest(ticket, doc); }, &description),
                  qbsim::errnum::XmlParseError)
            << doc;
        EXPECT_NE(description.find("parsing"), std::string::npos);
    }
}

TEST_F(SimulatorTest, UnknownRequestRefusesTheWholeSet) {
    std::string ticket = Open();
    EXPECT_EQ(NumberOf([&] {
                  sim.ProcessRequest(ticket, RequestDoc("<HostQueryRq/><FrobnicateRq requestID=\"x\"/>",
                                                        "continueOnError"));
              }),
              qbsim::errnum::XmlParseError);
    EXPECT_EQ(sim.CountOf("HostQueryRq"), 0);  // nothing of a set it cannot parse is answered
}

}  // namespace
}  // namespace qbsim_test
