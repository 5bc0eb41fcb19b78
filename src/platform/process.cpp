#include "platform/process.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {

void RealProcessControl::End(EndPath path) {
    // The orderly path lets static destructors and stream flushes run; the immediate one does not.
    if (path == EndPath::CloseEnd) std::exit(0);
    std::_Exit(0);
}

bool RealProcessControl::DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
}

void RealProcessControl::BreakIntoDebugger() { std::raise(SIGTRAP); }

}  // namespace platform
