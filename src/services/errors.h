#pragma once
// Error reporting and the program's exits. Owns ErrorState, the one record every error handler
// writes, and the error log "Err.Log". A procedure's error handler records the trapped error
// (RecordError) and then takes its fixed exit: the prompt exit (report and ask whether to go on;
// No ends the program), the fatal exit (a critical box, then the end) or a box exit.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct ErrorState {
    std::string LastMsg;
    int32_t ErrNum = 0;
    std::string ErrDesc;
    std::string whereat;  // breadcrumb of the current step, appended to every stamped trace line
    int MsgAnswer = 0;    // 1 OK, 2 Cancel, 6 Yes, 7 No
    bool DebugMode = false;
    std::string DebugLevel;  // trace threshold as text; empty until the main form's load sets it
    std::array<int16_t, 7> ErrCounts{};  // 0: error reports, 1: warning reports
    bool ErrLogOpen = false;
};

ErrorState& errorState();
void ResetErrorState();

inline constexpr const char* ContinuePrompt = "Hit YES to continue, NO to terminate";
inline constexpr int32_t ReportColour = 255;  // red

// The run-time number of a trapped error: a RunTimeError's own number, else the run time's code
// for the kind of failure (out of memory, subscript out of range, overflow, invalid call).
int32_t ErrorNumber(const std::exception& e);

// The handler's first step: ErrNum and ErrDesc from the error, LastMsg = words + err_word +
// number + " " + description (err_word " Err=" for most procedures, " err=" for a few).
void RecordError(const std::exception& e, std::string_view words, std::string_view err_word = " Err=");

// Developer mode stops in the debugger so the developer can look at a failure. With a debugger
// attached the failed step may be retried, a bounded number of times (never for ever); without
// one, developer mode takes the normal exits. `attempts` counts the retries of one step.
bool RetryInDebugger(int& attempts);
void BreakIfDebugging();

// The two ways a procedure puts its error handler around its work. Both retry a failure in the
// debugger when RetryInDebugger allows.
//
// Guarded: the procedure's whole body under its handler; a failure goes to on_error, whose
// result becomes the procedure's.
template <class Body, class OnError>
auto Guarded(Body&& body, OnError&& on_error) -> decltype(body()) {
    for (int attempts = 0;;) {
        try {
            return body();
        } catch (const std::exception& e) {
            if (RetryInDebugger(attempts)) continue;
            return on_error(e);
        }
    }
}

// Thrown by GuardedStep when a step's failure has ended its procedure, after the report; the
// procedure's entry catches it and returns its result. Deliberately not a std::exception, so no
// step's handler takes it for a failure of its own.
struct ProcedureEnded {};

// No error number a step passes over.
inline constexpr int32_t NoErrorPassedOver = 0;

// What a failing step does in developer mode under a debugger: stop and run the step again, or
// stop and then take the step's report.
enum class InDebugger { Retry, BreakThenReport };

// GuardedStep: one step of a procedure whose handler goes on with the next step ("resume
// next"): the failure is recorded under the procedure's words (RecordError); a failure numbered
// `passed_over` skips the step (false: it did not run to its end); any other failure goes to
// report, and then the procedure ends (ProcedureEnded). True when the step ran to its end.
template <class Step, class Report>
bool GuardedStep(std::string_view words, int32_t passed_over, Step&& step, Report&& report,
                 InDebugger debugger = InDebugger::Retry) {
    for (int attempts = 0;;) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            RecordError(e, words);
            if (passed_over != NoErrorPassedOver && ErrorNumber(e) == passed_over) return false;
            if (debugger == InDebugger::Retry) {
                if (RetryInDebugger(attempts)) continue;
            } else if (errorState().DebugMode) {
                BreakIfDebugging();
            }
            report(e);
            throw ProcedureEnded{};
        }
    }
}

// The exits of the error-exit convention, each on the LastMsg just recorded. The report text is
// the severity word, `tabs` TABs and LastMsg.
void PromptExit(std::string_view severity = "INFO", int tabs = 1);  // No ends the program
void FatalExit();                                       // CloseWMsg(LastMsg)
void BoxExit(int buttons, const std::string& title);

bool DoErrorsNoReturn(const std::string& Where, const std::string& Msg, const std::string& Prompt,
                      int Buttons, int ExitAnswer, bool ShowAlways, bool UseAppBox,
                      int32_t BackColour);
void DoErrors(const std::string& Prompt, int Buttons, const std::string& Msg, bool ShowAlways,
              bool UseAppBox, int32_t BackColour);
void CloseWMsg(const std::string& Msg);
[[noreturn]] void CloseEnd();
void CloseAll();
void OpenErrLog(const std::string& Mode);
void WriteErr(const std::string& Msg);

// The open company file's full path for the error log's second record; the session sets it
// because the log must not depend on the session module.
void SetCompanyFileSource(std::function<std::string()> source);

// Text helpers shared by the reports.
std::string CrLfToTab(std::string_view text);
std::string SeverityOf(std::string_view report);

}  // namespace services
