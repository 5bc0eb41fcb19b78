#pragma once
// The end of the process and the debugger, as seams: a test asserts that the program ended and
// through which path, and whether developer mode stopped in a debugger.
#include <string>

namespace platform {

enum class EndPath {
    CloseEnd,   // the orderly exit after the forms were unloaded
    Immediate,  // the few paths that end at once, without the orderly exit
};

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    [[noreturn]] virtual void End(EndPath path) = 0;
    virtual bool DebuggerAttached() = 0;
    virtual void BreakIntoDebugger() = 0;
};

class RealProcessControl final : public ProcessControl {
public:
    [[noreturn]] void End(EndPath path) override;
    bool DebuggerAttached() override;
    void BreakIntoDebugger() override;
};

// Thrown by the test process control instead of ending. It deliberately does not derive from
// std::exception, so no error handler of the program can swallow it.
struct ProgramEnded {
    EndPath path;
};

class TestProcessControl final : public ProcessControl {
public:
    [[noreturn]] void End(EndPath path) override { throw ProgramEnded{path}; }
    bool DebuggerAttached() override { return debugger_attached; }
    void BreakIntoDebugger() override { ++breaks; }

    bool debugger_attached = false;
    int breaks = 0;
};

}  // namespace platform
