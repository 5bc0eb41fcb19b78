#pragma once
// Which company file the program's simulated package opens: the one named by the environment
// variable CORVANTIX_COMPANY, else the sample company bundled with the program (in the program's
// folder when it was installed, else in the source tree).
#include <filesystem>

namespace qbsim {

inline constexpr const char* kCompanyVariable = "CORVANTIX_COMPANY";
inline constexpr const char* kSampleCompanyFileName = "sample_company.xml";

std::filesystem::path CompanyFilePath();

}  // namespace qbsim
