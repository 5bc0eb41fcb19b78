#include "platform/qbsim/company_path.h"

#include <cstdlib>

#include "platform/version_config.h"

namespace qbsim {

std::filesystem::path CompanyFilePath() {
    const char* chosen = std::getenv(kCompanyVariable);
    if (chosen && *chosen) return chosen;
    return CORVANTIX_SAMPLE_COMPANY_PATH;
}

}  // namespace qbsim
