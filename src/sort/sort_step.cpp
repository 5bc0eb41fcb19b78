#include "sort/sort_step.h"

namespace sort {

void ReportSortFailure(const std::exception& e, const char* words) {
    services::RecordError(e, words);
    services::PromptExit("INFO");
}

}  // namespace sort
