#include "platform/version.h"

#include <filesystem>
#include <system_error>

#include "platform/version_config.h"

namespace platform {

const VersionInfo& ProgramVersion() {
    static const VersionInfo info = [] {
        VersionInfo v;
        v.major = CORVANTIX_VERSION_MAJOR;
        v.minor = CORVANTIX_VERSION_MINOR;
        v.revision = CORVANTIX_VERSION_PATCH;
        v.legal_notice = "Copyright \xC2\xA9 2026 Corvantix. All rights reserved.";
        v.company_name = "Zelqor";
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        v.exe_name = ec ? "corvantix" : exe.stem().string();
        v.program_folder = ec ? "." : exe.parent_path().string();
        return v;
    }();
    return info;
}

}  // namespace platform
