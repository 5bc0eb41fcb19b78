#include "qb/query_handling.h"

#include "platform/forms.h"
#include "platform/message_box.h"
#include "qb/request.h"
#include "qb/session.h"
#include "services/trace.h"

namespace qb {

void ShowPermissionRetry() {
    try {
        platform::frmMain().Get("lblCopyright").text = "Retrying for permissions";
    } catch (const std::exception&) {
    }
}

void ReportStatus() {
    const std::string last = services::errorState().LastMsg;
    services::DoErrorsNoReturn(last, "INFO\t" + last, services::ContinuePrompt, platform::box::YesNo,
                               platform::box::AnswerNo, true, true, services::ReportColour);
}

void TracePartialList(std::string_view query, const sdk::Object* records, std::string_view noun) {
    services::fnDebug(std::string(query) + " status 500, kept " +
                      std::to_string(records ? records->Count() : 0) + " " + std::string(noun) +
                      ": " + responseStatus().StatusMessage);
}

int TakeFirstResponse(const sdk::ResponseMsgSet& answer, const std::string& label) {
    const sdk::Response& response = answer.GetResponseList().GetAt(0);
    ResponseStatus& status = responseStatus();
    status.ResponseObj = response;
    status.StatusCode = response.StatusCode();
    status.StatusMessage = response.StatusMessage();
    status.StatusSeverity = response.StatusSeverity();
    services::errorState().LastMsg = StatusText(label, response);
    return status.StatusCode;
}

}  // namespace qb
