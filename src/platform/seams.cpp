#include "platform/seams.h"

#include <cstdlib>

namespace platform {

namespace {

Seams& Current() {
    static SystemClock system_clock;
    static ConsoleMessageBoxes console_boxes;
    static NullEventPump no_events;
    static RealProcessControl real_process;
    static FixedScreen no_display(1920, 1080);  // until the window toolkit installs its screen
    static NoLauncher no_launcher;
    static Seams seams{&system_clock, &console_boxes, &no_events, &real_process, &no_display,
                       &no_launcher};
    return seams;
}

void Merge(Seams& into, const Seams& from) {
    if (from.clock) into.clock = from.clock;
    if (from.boxes) into.boxes = from.boxes;
    if (from.events) into.events = from.events;
    if (from.process) into.process = from.process;
    if (from.screen) into.screen = from.screen;
    if (from.launcher) into.launcher = from.launcher;
}

}  // namespace

Clock& clock() { return *Current().clock; }
MessageBoxes& boxes() { return *Current().boxes; }
EventPump& events() { return *Current().events; }
ProcessControl& process() { return *Current().process; }
Screen& screen() { return *Current().screen; }
Launcher& launcher() { return *Current().launcher; }

void EndProcess(EndPath path) {
    process().End(path);
    std::abort();  // a process control whose End returns would let the program run on after its end
}

ScopedSeams::ScopedSeams(const Seams& seams) : previous_(Current()) { Merge(Current(), seams); }
ScopedSeams::~ScopedSeams() { Current() = previous_; }

void InstallSeams(const Seams& seams) { Merge(Current(), seams); }

}  // namespace platform
