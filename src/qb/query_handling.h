#pragma once
// The error handling the list queries share: a statement under a query's handler. A member the
// request's qbXML version lacks is passed over with its number left in ErrNum; any other failure
// is recorded under the procedure's name and reported with the continue-or-terminate prompt. Yes
// there abandons the query, which then returns its result as it stands. In developer mode under a
// debugger the step breaks first: some queries then retry it, others report it.
#include <memory>
#include <string_view>

#include "platform/runtime_error.h"
#include "services/errors.h"

namespace qb {

// Thrown by HandledStep after the prompt was answered Yes; the query catches it and returns.
struct QueryAbandoned {};

enum class InDebugger { Retry, BreakThenReport };

// A set the session creates when it opens; a query that finds it missing (the open failed) fails
// through its handler instead of reaching through nothing.
template <class Set>
Set& Required(const std::shared_ptr<Set>& set) {
    if (!set) throw platform::RunTimeError(91, "Object variable or With block variable not set");
    return *set;
}

template <class Step>
void HandledStep(std::string_view procedure, std::string_view severity, InDebugger debugger,
                 Step&& step) {
    for (int attempts = 0;;) {
        try {
            step();
            return;
        } catch (const std::exception& e) {
            if (services::ErrorNumber(e) == platform::errnum::SdkUnsupportedByVersion) {
                services::errorState().ErrNum = platform::errnum::SdkUnsupportedByVersion;
                return;
            }
            services::RecordError(e, procedure);
            if (debugger == InDebugger::Retry) {
                if (services::RetryInDebugger(attempts)) continue;
            } else if (services::errorState().DebugMode) {
                services::BreakIfDebugging();
            }
            services::PromptExit(severity);
            throw QueryAbandoned{};
        }
    }
}

}  // namespace qb
