#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime_error.h"
#include "platform/version.h"
#include "services_fixture.h"

using namespace services;
using platform::box::AnswerNo;
using platform::box::AnswerOk;
using platform::box::AnswerYes;

class Reports : public ServicesTest {
protected:
    // A report as the prompt exits make it: Yes/No, No ends the program, the main form coloured.
    void Report(const std::string& severity, const std::string& text = "something happened") {
        errorState().LastMsg = text;
        PromptExit(severity);
    }
};

TEST_F(Reports, TheFilterDecidesByTheSeverityWord) {
    const char* severities[] = {"INFO", "WARNING", "ERROR", "CRIT", "NOTICE"};
    struct Row {
        const char* option;
        bool shown[5];  // INFO, WARNING, ERROR, CRIT, a word the filter does not know
    };
    const Row rows[] = {
        {"optStopOnNone", {false, false, false, false, false}},
        {"optStopOnAll", {true, true, true, true, true}},
        {"optStopOnInfo", {true, true, true, false, false}},
        {"optStopOnWarning", {false, true, true, false, false}},
        {"optStopOnError", {false, false, true, false, false}},
    };
    for (const Row& row : rows) {
        platform::frmMain().Choose(row.option);
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(std::string(row.option) + " " + severities[s]);
            const size_t before = boxes.Shown().size();
            if (row.shown[s]) boxes.Expect(AnswerYes, "something happened");
            Report(severities[s]);
            EXPECT_EQ(boxes.Shown().size(), before + (row.shown[s] ? 1 : 0));
            EXPECT_EQ(errorState().MsgAnswer, row.shown[s] ? AnswerYes : AnswerOk);
        }
    }
}

TEST_F(Reports, NoOptionChosenShowsNothingAndShowAlwaysShowsDespiteNone) {
    for (auto& c : platform::frmMain().controls)
        if (c.group == "StopOnErrorLevel") c.value = 0;
    Report("ERROR");
    EXPECT_TRUE(boxes.Shown().empty());

    platform::frmMain().Choose("optStopOnNone");
    boxes.Expect(AnswerOk, "always");
    DoErrors("always", platform::box::OkOnly, "INFO\talways", true, false, ReportColour);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(Reports, TheBoxShowsWhereAndPromptTitledWithTheSeverity) {
    boxes.Expect(AnswerYes);
    Report("ERROR", "Load Err=5 Invalid procedure call");
    const auto& shown = boxes.Shown().at(0);
    EXPECT_EQ(shown.prompt, "Load Err=5 Invalid procedure call Hit YES to continue, NO to terminate");
    EXPECT_EQ(shown.title, "Corvantix ERROR");
    EXPECT_EQ(shown.style, platform::box::YesNo);
    EXPECT_TRUE(platform::frmMain().visible);  // the main form is shown before the box

    boxes.Expect(AnswerOk);
    DoErrors("empty report", platform::box::OkOnly, "", false, false, ReportColour);
    EXPECT_EQ(boxes.Shown().at(1).title, "Corvantix ");
}

TEST_F(Reports, YesLetsTheProcedureGoOnAndNoEndsThroughCloseEnd) {
    boxes.Expect(AnswerYes);
    Report("INFO");  // returns: the failing procedure goes on with its failure value

    boxes.Expect(AnswerNo);
    try {
        Report("INFO");
        FAIL() << "No did not end the program";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
    }
    EXPECT_TRUE(Traced("-CloseEnd Entered "));
    EXPECT_TRUE(Traced("-Close All Entered "));
    EXPECT_FALSE(platform::frmMain().loaded);  // unloaded on the way out
}

TEST_F(Reports, ErrorAndWarningReportsAreCountedInAnyCaseAndTheCountStopsAtItsMaximum) {
    platform::frmMain().Choose("optStopOnNone");
    for (const char* text : {"ERROR\tx", "error\tx", "ErRoR x", "WARNING\tx", "warn\tx", "INFO\tx",
                             "CRIT\tx", "ERR\tx"})
        DoErrors("p", platform::box::OkOnly, text, false, false, ReportColour);
    EXPECT_EQ(errorState().ErrCounts[0], 3);
    EXPECT_EQ(errorState().ErrCounts[1], 2);

    errorState().ErrCounts[0] = 32767;
    DoErrors("p", platform::box::OkOnly, "ERROR\tx", false, false, ReportColour);
    EXPECT_EQ(errorState().ErrCounts[0], 32767);
}

TEST_F(Reports, ALogRequestWhileTheLogIsClosedShowsThePromptInAPlainBoxFirst) {
    platform::frmMain().Get("chkWriteErrsToLog").value = 1;
    boxes.Expect(AnswerOk, "the prompt").Expect(AnswerYes, "the prompt");
    DoErrors("the prompt", platform::box::YesNo, "ERROR\ttext", false, true, ReportColour);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].style, platform::box::OkOnly);
    EXPECT_FALSE(boxes.Shown()[0].title.has_value());
    EXPECT_EQ(errorState().MsgAnswer, AnswerYes);
    EXPECT_TRUE(Traced("Error log closed and msg =ERROR\ttext"));
}

TEST_F(Reports, TheErrorLogHoldsItsHeaderRecordsAndOneLinePerReport) {
    SetCompanyFileSource([] { return std::string("/companies/sample.qbw"); });
    OpenErrLog("output");  // the mode is compared without regard to case
    platform::frmMain().Get("chkWriteErrsToLog").value = 1;
    platform::frmMain().Choose("optStopOnNone");
    DoErrors("p", platform::box::OkOnly, "ERROR\tline one\r\nline two", false, false, ReportColour);
    WriteErr("WARNING\tkept\r\nas is");
    SetCompanyFileSource(nullptr);

    const auto& v = platform::ProgramVersion();
    const std::string version =
        std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
    EXPECT_EQ(files.ReadAll(std::string(WorkFolder) + "Err.Log"),
              "INFO\toutput\tErr Log B" + version + "\r\n" +
                  "INFO\tfile name \t/companies/sample.qbw\r\n" +
                  "ERROR\tline one\tline two\r\n" + "WARNING\tkept\r\nas is\r\n");
    EXPECT_EQ(errorState().ErrCounts[1], 1);
}

TEST_F(Reports, AnInvalidLogModeIsShownAndOpensNothing) {
    boxes.Expect(AnswerOk, "Program err - invalid log open Random");
    OpenErrLog("Random");
    EXPECT_FALSE(errorState().ErrLogOpen);
    EXPECT_FALSE(files.FileExists(std::string(WorkFolder) + "Err.Log"));
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix");
}

TEST_F(Reports, CloseWMsgEndsTheProgramExceptInDeveloperMode) {
    boxes.Expect(AnswerOk, "fatal");
    errorState().DebugMode = true;
    CloseWMsg("fatal");  // returns to its caller
    EXPECT_EQ(boxes.Shown().at(0).style, platform::box::Critical);
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix");

    errorState().DebugMode = false;
    errorState().whereat = "W7";
    boxes.Expect(AnswerOk, "fatal");
    EXPECT_THROW(CloseWMsg("fatal"), platform::ProgramEnded);
    EXPECT_TRUE(Traced("Close w msg fatal W7"));
}

TEST_F(Reports, AReportBeforeTheMainFormExistsIsAPlainBoxAndLoadsNothing) {
    platform::ResetForms();
    bool loaded_by_report = false;
    platform::frmMain().on_load = [&](platform::Form&) { loaded_by_report = true; };
    boxes.Expect(AnswerYes, "early", [] {
        EXPECT_NE(platform::frmMain().back_color, ReportColour);  // nothing was coloured
    });
    Report("ERROR", "early");
    EXPECT_FALSE(loaded_by_report);
    EXPECT_FALSE(platform::frmMain().loaded);
}

TEST_F(Reports, RecordErrorKeepsTheNumberAndBuildsTheMessage) {
    RecordError(platform::RunTimeError(platform::errnum::SdkNotRunning, "QuickBooks is not running"),
                "QB Open");
    EXPECT_EQ(errorState().ErrNum, -2147220458);
    EXPECT_EQ(errorState().LastMsg, "QB Open Err=-2147220458 QuickBooks is not running");

    RecordError(std::out_of_range("index"), "Invoice Query sub", " err=");
    EXPECT_EQ(errorState().LastMsg, "Invoice Query sub err=9 index");
}

TEST_F(Reports, GuardedRetriesInTheDebuggerABoundedNumberOfTimes) {
    int runs = 0;
    auto body = [&]() -> bool {
        ++runs;
        throw std::runtime_error("keeps failing");
    };
    auto handler = [](const std::exception&) { return false; };

    EXPECT_FALSE(Guarded(body, handler));  // normal mode: straight to the handler
    EXPECT_EQ(runs, 1);

    errorState().DebugMode = true;  // developer mode without a debugger: the normal exits
    runs = 0;
    EXPECT_FALSE(Guarded(body, handler));
    EXPECT_EQ(runs, 1);

    process.debugger_attached = true;
    runs = 0;
    EXPECT_FALSE(Guarded(body, handler));
    EXPECT_EQ(runs, 4);
}
