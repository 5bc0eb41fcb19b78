#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "qb/company.h"
#include "qb/custom_fields.h"
#include "qb/session.h"
#include "qb_fixture.h"

using namespace qb;
using platform::box::AnswerNo;
using platform::box::AnswerOk;
using platform::box::AnswerYes;

class Session : public QbTest {};

TEST_F(Session, NegotiatesTheHighestVersionCappedAtSeven) {
    struct Row {
        std::vector<std::string> supported;
        const char* major;
        const char* minor;
        bool old_version_box;
    };
    const Row rows[] = {
        {{"1.0", "13.0"}, "7", "0", false}, {{"7.1"}, "7", "0", false},
        {{"6.0"}, "6", "0", false},         {{"2.1"}, "2", "1", false},
        {{"2.0"}, "2", "0", true},          {{"2.0", "6.0", "3.0"}, "6", "0", false},
        {{"CA3.0", "5.0"}, "5", "0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.supported.back());
        QBClose();
        simulator->SetSupportedVersions(row.supported);
        if (row.old_version_box) boxes.Expect(AnswerOk, "does not support Invoice modifications");
        ASSERT_TRUE(QBOpen(2));
        EXPECT_EQ(session().QBXMLMajor, row.major);
        EXPECT_EQ(session().QBXMLMinor, row.minor);
        EXPECT_EQ(session().MsgSetRq->Major(), std::stoi(row.major));
        EXPECT_EQ(session().DataExtMsgSetRq->Minor(), std::stoi(row.minor));
    }
}

TEST_F(Session, ReadsTheHostCompanyAndDefinitionsAtTheOpen) {
    ASSERT_TRUE(QBOpen(2));
    EXPECT_TRUE(session().SessionOpen);
    EXPECT_EQ(session().AppName, "Zelqor's Corvantix");
    EXPECT_EQ(simulator->ConnectedApp(), "Zelqor's Corvantix");
    EXPECT_EQ(session().QBProductName, simulator->company().Host().product_name);
    EXPECT_EQ(companyRecord().QBCompanyName, simulator->company().CompanyName());
    EXPECT_FALSE(session().FFN.empty());
    EXPECT_EQ(session().QBTlgFileName, session().FFN + ".LTG");
    EXPECT_EQ(customFieldDefs().ItemCFCount(), 4);
    EXPECT_TRUE(session().SupportLineDE);
    EXPECT_TRUE(Traced("Opening company " + companyRecord().QBCompanyName));
    EXPECT_EQ(session().MsgSetRq->Count(), 0);  // the probe's request is never sent
    EXPECT_EQ(simulator->CountOf("InvoiceAddRq"), 0);
}

TEST_F(Session, ASecondOpenReturnsAtOnceAndTracesNothing) {
    ASSERT_TRUE(QBOpen(2));
    const size_t lines = TraceLines().size();
    const int requests = simulator->Calls().process_request;
    EXPECT_TRUE(QBOpen(2));
    EXPECT_EQ(TraceLines().size(), lines);
    EXPECT_EQ(simulator->Calls().process_request, requests);
}

TEST_F(Session, TheLineCustomFieldProbeFailsOnAVersionWithoutThem) {
    simulator->SetSupportedVersions({"4.0"});
    ASSERT_TRUE(QBOpen(2));
    EXPECT_FALSE(session().SupportLineDE);
    EXPECT_TRUE(Traced("QB Open Support LineDE False"));
}

TEST_F(Session, CloseIsSafeWithoutASessionAndTheNextOpenStartsAnew) {
    QBClose();  // nothing open yet
    ASSERT_TRUE(QBOpen(2));
    QBClose();
    EXPECT_FALSE(session().SessionOpen);
    EXPECT_FALSE(session().MsgSetRq);
    EXPECT_FALSE(simulator->SessionOpen());
    simulator->SetSupportedVersions({"6.0"});  // the highest version is found afresh
    ASSERT_TRUE(QBOpen(2));
    EXPECT_EQ(session().QBXMLMajor, "6");
    EXPECT_TRUE(Traced("QBClose Entered "));
}

struct ConnectionCase {
    const char* name;
    std::function<void(qbsim::Simulator&, bool)> set_fault;  // bool: the fault is on
    const char* prompt;
};

class ConnectionErrors : public Session, public ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(ConnectionErrors, YesRetriesAfterTheFaultIsMendedAndNoEnds) {
    const ConnectionCase& c = GetParam();
    c.set_fault(*simulator, true);
    boxes.Expect(AnswerYes, c.prompt, [&] { c.set_fault(*simulator, false); });
    EXPECT_TRUE(QBOpen(2));
    EXPECT_TRUE(session().SessionOpen);
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix");

    QBClose();
    c.set_fault(*simulator, true);
    boxes.Expect(AnswerNo, c.prompt);
    try {
        QBOpen(2);
        FAIL() << "No did not end the program";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionErrors,
    ::testing::Values(
        ConnectionCase{"NotRunning", [](qbsim::Simulator& s, bool on) { s.SetRunning(!on); },
                       "QuickBooks must be running.\r\nHit YES to retry, NO to terminate.\r\n\r\n"
                       "ern = -2147220458"},
        ConnectionCase{"NoCompany", [](qbsim::Simulator& s, bool on) { s.SetCompanyOpen(!on); },
                       "A QuickBooks company must be opened"},
        ConnectionCase{"ModalDialog", [](qbsim::Simulator& s, bool on) { s.SetModalDialog(on); },
                       "There is a modal dialog open in QuickBooks preventing the program from "
                       "continuing.  Please close the dialog then hit YES, NO to TERMINATE"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Session, NoCompanyShowsTheErrorNumberInHex) {
    simulator->SetCompanyOpen(false);
    boxes.Expect(AnswerYes, "err = -2147220457 Hex(80040417) ",
                 [&] { simulator->SetCompanyOpen(true); });
    EXPECT_TRUE(QBOpen(2));
}

TEST_F(Session, AnUnauthorisedApplicationIsToldSoAndTheProgramEnds) {
    simulator->SetAuthorised(false);
    boxes.Expect(AnswerOk, "The program is not authorized to access the QuickBooks files.");
    EXPECT_THROW(QBOpen(2), platform::ProgramEnded);
    EXPECT_EQ(boxes.Shown().at(0).style, platform::box::Critical);
}

TEST_F(Session, WithoutThePackagesSdkNothingIsInstalledAndTheUserMayRetry) {
    sdk::UninstallPackage();
    boxes.Expect(AnswerYes, "It looks like qbFC7 was not installed.", [&] {
        sdk::InstallPackage([this] { return simulator; });
    });
    EXPECT_TRUE(QBOpen(2));
    EXPECT_EQ(clock.TotalSleptMs(), 0);  // no wait for an installer
    EXPECT_NE(boxes.Shown().at(0).prompt.find("Hit YES to retry"), std::string::npos);
}

TEST_F(Session, PreferencesDecideTheSalesTaxTraceLine) {
    simulator->FailWithStatus("PreferencesQueryRq", {500, "Error", "no preferences"});
    ASSERT_TRUE(QBOpen(2));
    EXPECT_TRUE(Traced("QB Open PaySalesTax=-33"));
    EXPECT_FALSE(session().PreferencesRetObj);
}

TEST_F(Session, AFailedCompanyStepLeavesTheSessionOpenAfterYes) {
    simulator->FailWithError("CompanyQueryRq", platform::errnum::InvalidProcedureCall, "lost");
    boxes.Expect(AnswerYes, "QB Open Err=5 lost Hit YES to continue, NO to terminate");
    EXPECT_FALSE(QBOpen(2));
    EXPECT_TRUE(session().SessionOpen);
    EXPECT_TRUE(QBOpen(2));  // later calls return at once, without the company record
    EXPECT_EQ(companyRecord().QBCompanyName, "");
}

TEST_F(Session, TheErrorLogNamesTheOpenCompanyUntilTheErrorStateIsReset) {
    const std::string log = std::string(WorkFolder) + "Err.Log";
    ASSERT_TRUE(QBOpen(2));
    services::OpenErrLog("OUTPUT");
    EXPECT_NE(files.ReadAll(log).find("INFO\tfile name \t" + session().FFN + "\r\n"), std::string::npos);

    // A fresh error state has no session to ask: a log opened now names no company file.
    services::ResetErrorState();
    files.Delete(log);
    services::OpenErrLog("OUTPUT");
    EXPECT_EQ(files.ReadAll(log).find("file name"), std::string::npos);
}
