#pragma once
// A program at rest after start-up: the working folder WorkFolder (empty, in the memory file
// system), debug level 8, the main form loaded with its design values, every module's record at
// its start.
#include <string>
#include <vector>

#include "platform/forms.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/trace.h"
#include "test_environment.h"

namespace testsupport {

class LoadedProgramTest : public ProgramTest {
protected:
    LoadedProgramTest() {
        files.AddFolder(WorkFolder);
        services::folders().ProdPath = WorkFolder;
        services::errorState().DebugLevel = "8";
        platform::frmMain().Load();
    }

    // The lines of this run's trace file, without their CR LF.
    std::vector<std::string> TraceLines() {
        std::vector<std::string> lines;
        const std::string text = files.ReadAll(services::traceState().LogPath);
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        return lines;
    }

    bool Traced(const std::string& message) {
        for (const std::string& line : TraceLines())
            if (line.find(message) != std::string::npos) return true;
        return false;
    }

    static constexpr const char* WorkFolder = "C:\\Users\\Public\\Documents\\Zelqor\\Corvantix\\";
};

}  // namespace testsupport
