#pragma once
// A program at rest after start-up: working folder in a fresh temporary folder, debug level 8,
// the main form loaded with its design values.
#include <string>
#include <vector>

#include "platform/forms.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/trace.h"
#include "test_environment.h"

class ServicesTest : public testsupport::ProgramTest {
protected:
    ServicesTest() {
        services::folders().ProdPath = work.WithSeparator();
        services::errorState().DebugLevel = "8";
        platform::frmMain().Load();
    }

    // The lines of this run's trace file, without their CR LF.
    std::vector<std::string> TraceLines() const {
        std::vector<std::string> lines;
        const std::string text = testsupport::ReadFile(services::traceState().LogPath);
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        return lines;
    }

    bool Traced(const std::string& message) const {
        for (const std::string& line : TraceLines())
            if (line.find(message) != std::string::npos) return true;
        return false;
    }

    testsupport::TempFolder work;
};
