#pragma once
// The debug trace: one plain-text file per program start in the working folder, one line per
// call that the debug level admits. The trace never raises a failure to its caller; a failure
// to write asks the user whether to go on without a trace.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"

namespace services {

struct TraceState {
    bool LogOpened = false;
    std::optional<int64_t> PrevTimer;  // monotonic ms of the previous written line
    std::string LogName;
    std::string LogPath;
    bool LogDisabled = false;
    std::unique_ptr<platform::OutputFile> file;  // open between a line and its close
};

TraceState& traceState();
void ResetTraceState();

// Writes Msg when the number value of DebugLevel is at least Level. NoStamp writes the message
// alone; OpenAppend reopens the file of this run; CloseAfter closes it after the line. After the
// line, pending window events run once.
void fnDebug(const std::string& Msg, int16_t Level = 5, bool NoStamp = false,
             bool OpenAppend = true, bool CloseAfter = true);

// yyyymmdd_hhmmss of the given date and time (today and now when not given); "" and empty
// outputs when a given date or time is not valid. DateOut gets yyyy-mm-dd, TimeOut hh:mm:ss.
std::string GetDateTimeString(std::optional<platform::LocalDateTime> D = std::nullopt,
                              std::optional<platform::LocalDateTime> T = std::nullopt,
                              std::string* DateOut = nullptr, std::string* TimeOut = nullptr);

// The date and time as the trace writes them (the short date and the time format of the
// platform's default locale: 12/18/2026 and 9:30:00 AM).
std::string ShortDate(const platform::LocalDateTime& t);
std::string LongTime(const platform::LocalDateTime& t);

}  // namespace services
