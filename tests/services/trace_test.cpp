#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/version.h"
#include "services_fixture.h"

using namespace services;
using platform::LocalDateTime;

class Trace : public ServicesTest {};

TEST_F(Trace, FirstLineAndStampedLinesHaveTheirLayout) {
    // The manual clock starts at 2026-12-18 09:30:00.
    fnDebug("Sort Entered");
    clock.AdvanceMs(250);
    errorState().whereat = "Step 3";
    fnDebug("Next");

    EXPECT_EQ(traceState().LogName, "Debug_20261218_093000.Log");
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 3u);
    const auto& v = platform::ProgramVersion();
    // "12/18/2026 9:30:00 AM Corvantix" is 31 characters: 11 blanks reach the zone at column 43.
    EXPECT_EQ(lines[0], "12/18/2026 9:30:00 AM Corvantix" + std::string(11, ' ') +
                            " Debug Log Version " +
                            std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                            std::to_string(v.revision) + " " + v.exe_name + " " + v.program_folder);
    EXPECT_EQ(lines[1], "12/18/2026 9:30:00 AM 0000.00-Sort Entered ");
    EXPECT_EQ(lines[2], "12/18/2026 9:30:00 AM 0000.25000-Next Step 3");
}

TEST_F(Trace, ElapsedSecondsAreRightAcrossMidnight) {
    clock.SetLocalTime({2026, 12, 18, 23, 59, 59, 900});
    fnDebug("before midnight");
    clock.AdvanceMs(1500);
    fnDebug("after midnight");
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "12/19/2026 12:00:01 AM 0001.50000-after midnight ");
}

TEST_F(Trace, TheDebugLevelDecidesWhichLinesAreWritten) {
    struct Row {
        const char* debug_level;
        int16_t level;
        bool written;
    };
    const Row rows[] = {
        {"8", 5, true},   {"5", 5, true},  {"4", 5, false}, {"", 5, false}, {"0", 5, false},
        {"abc", 5, false}, {"", -1, true},  {"0", -1, true}, {" 8", 5, true}, {"8.5", 8, true},
        {"-1", -1, true},  {"-2", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("DebugLevel \"") + row.debug_level + "\" level " +
                     std::to_string(row.level));
        ResetTraceState();
        errorState().DebugLevel = row.debug_level;
        fnDebug("probe", row.level);
        EXPECT_EQ(traceState().LogOpened, row.written);
    }
}

TEST_F(Trace, NoStampWritesTheMessageAlone) {
    errorState().whereat = "crumb";
    fnDebug("plain text", 5, true);
    EXPECT_EQ(TraceLines().back(), "plain text");
}

TEST_F(Trace, EveryWrittenLineLetsPendingEventsRunOnce) {
    fnDebug("one");
    fnDebug("two");
    fnDebug("below the level", 9);
    EXPECT_EQ(events.Passes(), 2);
}

TEST_F(Trace, DeveloperModeReplacesDebugLogAtEveryStart) {
    errorState().DebugMode = true;
    fnDebug("first run");
    ResetTraceState();  // the next program start
    clock.AdvanceMs(60'000);
    fnDebug("second run");
    EXPECT_EQ(traceState().LogName, "Debug.Log");
    EXPECT_EQ(traceState().LogPath, std::string(WorkFolder) + "Debug.Log");
    EXPECT_FALSE(Traced("first run"));
    EXPECT_TRUE(Traced("second run"));
    EXPECT_EQ(files.FileNames(WorkFolder), std::vector<std::string>{"Debug.Log"});
}

class TraceFailure : public Trace {
protected:
    TraceFailure() {
        // A working folder below a plain file cannot be written.
        files.AddFile(std::string(WorkFolder) + "not-a-folder", "x");
        folders().ProdPath = std::string(WorkFolder) + "not-a-folder\\";
    }
};

TEST_F(TraceFailure, YesGoesOnWithoutATrace) {
    boxes.Expect(platform::box::AnswerYes, "fnDebug Trace Err=");
    fnDebug("first line");
    EXPECT_TRUE(traceState().LogDisabled);
    EXPECT_EQ(errorState().MsgAnswer, platform::box::AnswerYes);
    EXPECT_NE(errorState().LastMsg.find("\r\nDisabling fn Debug function"), std::string::npos);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].style, platform::box::YesNo);
    EXPECT_FALSE(boxes.Shown()[0].title.has_value());

    fnDebug("no second question");  // would fail the test with an unexpected box
}

TEST_F(TraceFailure, NoEndsTheProcessAtOnce) {
    boxes.Expect(platform::box::AnswerNo, "fnDebug Trace Err=");
    try {
        fnDebug("first line");
        FAIL() << "the program did not end";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::Immediate);
    }
}

TEST_F(TraceFailure, DeveloperModeRetriesOnlyUnderADebuggerAndNeverForEver) {
    errorState().DebugMode = true;
    process.debugger_attached = true;
    boxes.Expect(platform::box::AnswerYes, "fnDebug Trace Err=");
    fnDebug("first line");  // the folder stays unwritable: the retries run out, then the question
    EXPECT_EQ(process.breaks, 4);
    EXPECT_TRUE(traceState().LogDisabled);
}

TEST(GetDateTimeString, BuildsTheStampAndItsParts) {
    const LocalDateTime moment{2009, 3, 5, 9, 7, 3, 0};
    std::string date, time;
    EXPECT_EQ(GetDateTimeString(moment, moment, &date, &time), "20090305_090703");
    EXPECT_EQ(date, "2009-03-05");
    EXPECT_EQ(time, "09:07:03");

    date = time = "stale";
    EXPECT_EQ(GetDateTimeString(LocalDateTime{2009, 2, 30, 0, 0, 0, 0}, std::nullopt, &date, &time), "");
    EXPECT_EQ(date, "");
    EXPECT_EQ(time, "");
    EXPECT_EQ(GetDateTimeString(moment, LocalDateTime{2009, 3, 5, 24, 0, 0, 0}), "");
}
