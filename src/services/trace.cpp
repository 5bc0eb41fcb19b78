#include "services/trace.h"

#include <cstdio>

#include "platform/message_box.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/numeric.h"

namespace services {

namespace {

constexpr size_t PrintZone = 14;

TraceState& State() {
    static TraceState state;
    return state;
}

std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string FirstLine(const platform::LocalDateTime& now) {
    std::string line = ShortDate(now) + " " + LongTime(now) + " " + platform::ProductName;
    // The second part starts at the next 14-column print zone.
    if (line.size() % PrintZone != 0) line.append(PrintZone - line.size() % PrintZone, ' ');
    const auto& v = platform::ProgramVersion();
    line += " Debug Log Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
            std::to_string(v.revision) + " " + v.exe_name + " " + v.program_folder;
    return line;
}

std::string ElapsedText(std::optional<int64_t> previous, int64_t now_ms) {
    if (!previous) return "0000.00";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010.5f", static_cast<double>(now_ms - *previous) / 1000.0);
    return buf;
}

void WriteLine(const std::string& Msg, bool NoStamp, bool OpenAppend, bool CloseAfter) {
    TraceState& s = State();
    if (!s.LogOpened) {
        const platform::LocalDateTime now = platform::clock().Now();
        s.LogName = std::string("Debug") + (errorState().DebugMode ? "" : "_" + GetDateTimeString(now, now)) +
                    ".Log";
        s.LogPath = folders().ProdPath + s.LogName;
        s.file = platform::files().Open(s.LogPath, platform::OpenMode::Output);
        s.file->Write(FirstLine(now) + "\r\n");
        s.LogOpened = true;
    } else if (OpenAppend) {
        if (s.file)
            throw platform::RunTimeError(platform::errnum::FileAlreadyOpen, "File already open");
        s.file = platform::files().Open(s.LogPath, platform::OpenMode::Append);
    }
    if (!s.file)
        throw platform::RunTimeError(52, "Bad file name or number");  // written to a closed file

    const int64_t t = platform::clock().MonotonicMs();
    std::string line;
    if (NoStamp) {
        line = Msg;
    } else {
        const platform::LocalDateTime now = platform::clock().Now();
        line = ShortDate(now) + " " + LongTime(now) + " " + ElapsedText(s.PrevTimer, t) + "-" + Msg +
               " " + errorState().whereat;
    }
    s.file->Write(line + "\r\n");
    if (CloseAfter) {
        auto file = std::move(s.file);
        file->Close();
    }
    platform::events().DoEvents();
    s.PrevTimer = t;
}

}  // namespace

TraceState& traceState() { return State(); }

void ResetTraceState() { State() = TraceState{}; }

void fnDebug(const std::string& Msg, int16_t Level, bool NoStamp, bool OpenAppend, bool CloseAfter) {
    TraceState& s = State();
    if (s.LogDisabled) return;
    if (Val(errorState().DebugLevel) < Level) return;
    Guarded([&] { WriteLine(Msg, NoStamp, OpenAppend, CloseAfter); },
            [&](const std::exception& e) {
                ErrorState& err = errorState();
                err.ErrNum = ErrorNumber(e);
                err.ErrDesc = e.what();
                err.LastMsg = "fnDebug Trace Err=" + std::to_string(err.ErrNum) + " " + err.ErrDesc +
                              "\r\nDisabling fn Debug function";
                err.MsgAnswer = platform::boxes().Show({err.LastMsg, platform::box::YesNo, std::nullopt});
                if (err.MsgAnswer == platform::box::AnswerNo)
                    platform::EndProcess(platform::EndPath::Immediate);
                s.LogDisabled = true;
            });
}

std::string GetDateTimeString(std::optional<platform::LocalDateTime> D,
                              std::optional<platform::LocalDateTime> T, std::string* DateOut,
                              std::string* TimeOut) {
    if (DateOut) DateOut->clear();
    if (TimeOut) TimeOut->clear();
    const bool bad_date = D && !platform::IsValidDate(D->year, D->month, D->day);
    const bool bad_time = T && (T->hour < 0 || T->hour > 23 || T->minute < 0 || T->minute > 59 ||
                                T->second < 0 || T->second > 59);
    if (bad_date || bad_time) return "";
    const platform::LocalDateTime now =
        (D && T) ? platform::LocalDateTime{} : platform::clock().Now();
    const platform::LocalDateTime& d = D ? *D : now;
    const platform::LocalDateTime& t = T ? *T : now;
    const std::string year = std::to_string(d.year);
    if (DateOut) *DateOut = year + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day);
    if (TimeOut) *TimeOut = TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
    return year + TwoDigits(d.month) + TwoDigits(d.day) + "_" + TwoDigits(t.hour) +
           TwoDigits(t.minute) + TwoDigits(t.second);
}

std::string ShortDate(const platform::LocalDateTime& t) {
    return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year);
}

std::string LongTime(const platform::LocalDateTime& t) {
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return std::to_string(hour12) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) +
           (t.hour < 12 ? " AM" : " PM");
}

}  // namespace services
