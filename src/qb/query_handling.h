#pragma once
// The error handling the list queries share: a statement under a query's handler, as a guarded
// step (services::GuardedStep). A member the request's qbXML version lacks is recorded and passed
// over; any other failure is reported with the continue-or-terminate prompt, and Yes there ends
// the query (services::ProcedureEnded), which then returns its result as it stands. In developer
// mode under a debugger the step breaks first: some queries then retry it, others report it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/message_sets.h"

#include "platform/runtime_error.h"
#include "services/errors.h"

namespace qb {

using services::InDebugger;

// A set the session creates when it opens; a query that finds it missing (the open failed) fails
// through its handler instead of reaching through nothing.
template <class Set>
Set& Required(const std::shared_ptr<Set>& set) {
    if (!set) throw platform::RunTimeError(91, "Object variable or With block variable not set");
    return *set;
}

// The package's refusal for lack of permission; the list queries ask once more for fewer elements.
inline constexpr int NoPermissionStatus = 3260;

// The status line says a refused query is asked again; a failure to write it is passed over.
void ShowPermissionRetry();

// A failing status of a list query, in LastMsg, reported whatever the report filter says.
void ReportStatus();

// Status 500 of a list query: some records could not be returned, and those that came are kept.
// The trace says how many ("Customer Query Sub status 500, kept 12 customers: ...").
void TracePartialList(std::string_view query, const sdk::Object* records, std::string_view noun);

// The first response of an answer becomes the one examined: its status goes to ResponseStatus
// and its status text (Label Status: Code = ...) to LastMsg. Returns the status code.
int TakeFirstResponse(const sdk::ResponseMsgSet& answer, const std::string& label);

template <class Step>
void HandledStep(std::string_view procedure, std::string_view severity, InDebugger debugger,
                 Step&& step) {
    services::GuardedStep(procedure, platform::errnum::SdkUnsupportedByVersion, step,
                          [&](const std::exception&) { services::PromptExit(severity); }, debugger);
}

}  // namespace qb
