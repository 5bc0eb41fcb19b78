#include "sort/sort_step.h"

#include "platform/runtime_error.h"
#include "services/errors.h"

namespace sort {

void ReportSortFailure(const std::exception& e) {
    services::RecordError(e, SortEngineWords);
    services::PromptExit("INFO");
}

bool RetryFailedSortStep(const std::exception& e, int& attempts, const char* words) {
    services::RecordError(e, words);
    if (services::ErrorNumber(e) == platform::errnum::MemberNotFound) return false;
    if (services::RetryInDebugger(attempts)) return true;
    services::PromptExit("INFO");
    throw SortRunEnded{};
}

}  // namespace sort
