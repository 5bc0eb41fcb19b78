#pragma once
// The program's version information and names.
#include <string>

namespace platform {

inline constexpr const char* ProductName = "Corvantix";

struct VersionInfo {
    int major = 0;
    int minor = 0;
    int revision = 0;
    std::string legal_notice;    // the status line's resting text
    std::string company_name;    // the maker
    std::string exe_name;        // the program file's name without extension
    std::string program_folder;  // where the program runs from, without a trailing separator
};

const VersionInfo& ProgramVersion();

}  // namespace platform
