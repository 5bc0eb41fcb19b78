// The settings file's reader: any text applies what it can to the forms and reports the rest,
// or ends the program with its message for a record it cannot read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "program_seams.h"
#include "services/folders.h"
#include "services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProgramSeams seams;
    // Both passes of a start: the first with its key list, then every record with the reports.
    for (const std::vector<std::string>* keys : {&services::FirstPassKeys(),
                                                 static_cast<const std::vector<std::string>*>(nullptr)}) {
        ProgramSeams::ResetProgram();
        services::ResetFolders();
        services::ResetIniReader();
        try {
            services::ReadIniText(text, platform::frmMain(), keys == nullptr, keys);
        } catch (const platform::ProgramEnded&) {
        }
    }
    return 0;
}
