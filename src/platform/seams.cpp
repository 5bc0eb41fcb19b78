#include "platform/seams.h"

#include <cstdlib>

namespace platform {

namespace {

Seams& Current() {
    static SystemClock system_clock;
    static ConsoleMessageBoxes console_boxes;
    static NullEventPump no_events;
    static RealProcessControl real_process;
    static Seams seams{&system_clock, &console_boxes, &no_events, &real_process};
    return seams;
}

void Merge(Seams& into, const Seams& from) {
    if (from.clock) into.clock = from.clock;
    if (from.boxes) into.boxes = from.boxes;
    if (from.events) into.events = from.events;
    if (from.process) into.process = from.process;
    if (from.files) into.files = from.files;
    if (from.environment) into.environment = from.environment;
    if (from.registry) into.registry = from.registry;
}

}  // namespace

Clock& clock() { return *Current().clock; }
MessageBoxes& boxes() { return *Current().boxes; }
EventPump& events() { return *Current().events; }
ProcessControl& process() { return *Current().process; }

Environment& environment() {
    if (!Current().environment) {
        static Environment real = Environment::ForThisProcess();
        Current().environment = &real;
    }
    return *Current().environment;
}

FileSystem& files() {
    if (!Current().files) {
        static RealFileSystem real = [] {
            RealFileSystem fs = RealFileSystem::ForThisProcess();
            LayOutWindowsFolders(fs, environment());
            return fs;
        }();
        Current().files = &real;
    }
    return *Current().files;
}

Registry& registry() {
    if (!Current().registry) {
        static FileRegistry real(DataPrefix() + "/registry.reg", HostUserName());
        Current().registry = &real;
    }
    return *Current().registry;
}

void EndProcess(EndPath path) {
    process().End(path);
    std::abort();  // a process control whose End returns would let the program run on after its end
}

ScopedSeams::ScopedSeams(const Seams& seams) : previous_(Current()) { Merge(Current(), seams); }
ScopedSeams::~ScopedSeams() { Current() = previous_; }

void InstallSeams(const Seams& seams) { Merge(Current(), seams); }

}  // namespace platform
