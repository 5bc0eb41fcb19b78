#include "services/errors.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/files.h"
#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "platform/version.h"
#include "services/folders.h"
#include "services/message_box.h"
#include "services/trace.h"

namespace services {

namespace {

constexpr int MaxDebuggerRetries = 3;

struct ErrorLog {
    std::unique_ptr<platform::OutputFile> file;
    std::function<std::string()> company_file;
};

ErrorState& State() {
    static ErrorState state;
    return state;
}

ErrorLog& Log() {
    static ErrorLog log;
    return log;
}

using platform::Upper;

// Counts error and warning reports. A counter stops at its maximum instead of overflowing.
void CountReport(std::string_view report) {
    const std::string head = Upper(report.substr(0, 4));
    int16_t* counter = head == "ERRO"   ? &State().ErrCounts[0]
                       : head == "WARN" ? &State().ErrCounts[1]
                                        : nullptr;
    if (counter && *counter < std::numeric_limits<int16_t>::max()) ++*counter;
}

void WriteLogRecord(const std::string& record) {
    if (!Log().file)
        throw platform::RunTimeError(platform::errnum::PermissionDenied, "Cannot write Err.Log");
    Log().file->Write(record + "\r\n");
}

bool FilterShows(const std::string& severity) {
    platform::Form& main = platform::frmMain();
    // Before the main form exists its filter cannot be read without loading the form, which must
    // not happen from a report; the filter's design choice, "All", applies then.
    if (!main.loaded) return true;
    if (main.IsChosen("optStopOnNone")) return false;
    if (main.IsChosen("optStopOnAll")) return true;
    if (main.IsChosen("optStopOnInfo"))
        return severity == "INFO" || severity == "WARNING" || severity == "ERROR";
    if (main.IsChosen("optStopOnWarning")) return severity == "WARNING" || severity == "ERROR";
    if (main.IsChosen("optStopOnError")) return severity == "ERROR";
    return false;
}

int PlainBox(const std::string& prompt, int style, std::optional<std::string> title) {
    return platform::boxes().Show({prompt, style, std::move(title)});
}

}  // namespace

ErrorState& errorState() { return State(); }

void ResetErrorState() {
    State() = ErrorState{};
    Log().file.reset();
}

void SetCompanyFileSource(std::function<std::string()> source) {
    Log().company_file = std::move(source);
}

std::string CrLfToTab(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string SeverityOf(std::string_view report) {
    return std::string(report.substr(0, report.find('\t')));
}

int32_t ErrorNumber(const std::exception& e) {
    if (auto* rt = dynamic_cast<const platform::RunTimeError*>(&e)) return rt->number;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return platform::errnum::OutOfMemory;
    if (dynamic_cast<const std::out_of_range*>(&e)) return 9;  // subscript out of range
    if (dynamic_cast<const std::overflow_error*>(&e)) return platform::errnum::Overflow;
    return platform::errnum::InvalidProcedureCall;
}

void RecordError(const std::exception& e, std::string_view words, std::string_view err_word) {
    ErrorState& s = State();
    s.ErrNum = ErrorNumber(e);
    s.ErrDesc = e.what();
    s.LastMsg = std::string(words) + std::string(err_word) + std::to_string(s.ErrNum) + " " +
                s.ErrDesc;
}

bool RetryInDebugger(int& attempts) {
    if (!State().DebugMode || !platform::process().DebuggerAttached()) return false;
    platform::process().BreakIntoDebugger();
    return attempts++ < MaxDebuggerRetries;
}

void BreakIfDebugging() {
    if (platform::process().DebuggerAttached()) platform::process().BreakIntoDebugger();
}

void PromptExit(std::string_view severity, int tabs) {
    const std::string last = State().LastMsg;
    DoErrorsNoReturn(last, std::string(severity) + std::string(static_cast<size_t>(tabs), '\t') + last,
                     ContinuePrompt,
                     platform::box::YesNo, platform::box::AnswerNo, false, true, ReportColour);
}

void FatalExit() { CloseWMsg(State().LastMsg); }

void BoxExit(int buttons, const std::string& title) {
    MyMsgBox(State().LastMsg, buttons, title, ReportColour);
}

bool DoErrorsNoReturn(const std::string& Where, const std::string& Msg, const std::string& Prompt,
                      int Buttons, int ExitAnswer, bool ShowAlways, bool UseAppBox,
                      int32_t BackColour) {
    return Guarded(
        [&] {
            fnDebug("Do Errors No Return Entered " + Msg);
            DoErrors(Where + " " + Prompt, Buttons, CrLfToTab(Msg), ShowAlways, UseAppBox,
                     BackColour);
            if (State().MsgAnswer == ExitAnswer) CloseEnd();
            return true;
        },
        [](const std::exception& e) {
            RecordError(e, "Do Errors No Return");
            FatalExit();
            return false;
        });
}

void DoErrors(const std::string& Prompt, int Buttons, const std::string& Msg, bool ShowAlways,
              bool UseAppBox, int32_t BackColour) {
    try {
        fnDebug("Do Errors Entered " + Prompt);
        const std::string severity = SeverityOf(Msg);
        CountReport(Msg);
        platform::Form& main = platform::frmMain();
        if (main.loaded && main.Get("chkWriteErrsToLog").value == 1) {
            if (State().ErrLogOpen) {
                WriteLogRecord(CrLfToTab(Msg));
            } else {
                fnDebug("Error log closed and msg =" + Msg);
                PlainBox(Prompt, platform::box::OkOnly, std::nullopt);
            }
        }
        State().MsgAnswer = platform::box::AnswerOk;
        if (!ShowAlways && !FilterShows(severity)) return;

        if (main.loaded) main.visible = true;
        const std::string title = std::string(platform::ProductName) + " " + severity;
        if (UseAppBox) {
            State().MsgAnswer = MyMsgBox(Prompt, Buttons, title, BackColour).value_or(0);
        } else {
            State().MsgAnswer = PlainBox(Prompt, Buttons, title);
        }
    } catch (const std::exception& e) {
        RecordError(e, "Do Errors");
        if (State().DebugMode) {
            BreakIfDebugging();
            return;
        }
        FatalExit();
    }
}

void CloseWMsg(const std::string& Msg) {
    fnDebug("Close w msg " + Msg + " " + State().whereat);
    PlainBox(Msg, platform::box::Critical, platform::ProductName);
    if (State().DebugMode) {
        BreakIfDebugging();
        return;
    }
    CloseEnd();
}

void CloseEnd() {
    // Every step's failure is passed over: the program ends whatever happens on the way.
    auto step = [](auto&& action) {
        try {
            action();
        } catch (const std::exception&) {
        }
    };
    step([] { fnDebug("CloseEnd Entered "); });
    step([] { CloseAll(); });
    step([] { platform::frmSplash().Unload(); });
    step([] { platform::frmMain().Unload(); });
    platform::EndProcess(platform::EndPath::CloseEnd);
}

void CloseAll() { fnDebug("Close All Entered "); }

void OpenErrLog(const std::string& Mode) {
    fnDebug("OpenErrLog Entered ");
    if (State().ErrLogOpen) return;
    const std::string mode = Upper(Mode);
    if (mode != "OUTPUT" && mode != "APPEND") {
        State().MsgAnswer = PlainBox("Program err - invalid log open " + Mode,
                                     platform::box::Critical, platform::ProductName);
        return;
    }
    const std::string path = folders().ProdPath + "Err.Log";
    Log().file = platform::files().Open(
        path, mode == "OUTPUT" ? platform::OpenMode::Output : platform::OpenMode::Append);
    const auto& v = platform::ProgramVersion();
    WriteLogRecord("INFO\t" + Mode + "\tErr Log B" + std::to_string(v.major) + "." +
                   std::to_string(v.minor) + "." + std::to_string(v.revision));
    State().ErrLogOpen = true;
    const std::string company_file = Log().company_file ? Log().company_file() : "";
    if (!company_file.empty()) WriteLogRecord("INFO\tfile name \t" + company_file);
}

void WriteErr(const std::string& Msg) {
    fnDebug("WriteErr Entered ");
    if (!State().ErrLogOpen) OpenErrLog("OUTPUT");
    WriteLogRecord(Msg);
    CountReport(CrLfToTab(Msg));
}

}  // namespace services
