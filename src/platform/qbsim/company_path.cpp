#include "platform/qbsim/company_path.h"

#include <cstdlib>

#include "platform/version.h"
#include "platform/version_config.h"

namespace qbsim {

std::filesystem::path CompanyFilePath() {
    const char* chosen = std::getenv(kCompanyVariable);
    if (chosen && *chosen) return chosen;
    // An installed program carries the sample company in its own folder.
    const std::filesystem::path beside =
        std::filesystem::path(platform::ProgramVersion().program_folder) / kSampleCompanyFileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(beside, ec)) return beside;
    return CORVANTIX_SAMPLE_COMPANY_PATH;
}

}  // namespace qbsim
