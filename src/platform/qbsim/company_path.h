#pragma once
// Which company file the program's simulated package opens: the one named by the environment
// variable CORVANTIX_COMPANY, else the sample company bundled with the program.
#include <filesystem>

namespace qbsim {

inline constexpr const char* kCompanyVariable = "CORVANTIX_COMPANY";

std::filesystem::path CompanyFilePath();

}  // namespace qbsim
