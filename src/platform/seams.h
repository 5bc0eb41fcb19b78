#pragma once
// The platform services installed for this process. The program runs on the real ones; a test
// installs its own (manual clock, scripted boxes and events, a process end that throws) for the
// span of a ScopedSeams and the previous set comes back afterwards.
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/event_pump.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace platform {

struct Seams {
    Clock* clock = nullptr;
    MessageBoxes* boxes = nullptr;
    EventPump* events = nullptr;
    ProcessControl* process = nullptr;
    FileSystem* files = nullptr;
    Environment* environment = nullptr;
    Registry* registry = nullptr;
};

Clock& clock();
MessageBoxes& boxes();
EventPump& events();
ProcessControl& process();
// The real file system, environment and registry are made at their first use, so a process
// whose tests install their own never touches the data prefix.
FileSystem& files();
Environment& environment();
Registry& registry();

// Ends the process through the installed process control.
[[noreturn]] void EndProcess(EndPath path);

// Installs the given services; members left null keep the ones installed before.
class ScopedSeams {
public:
    explicit ScopedSeams(const Seams& seams);
    ~ScopedSeams();
    ScopedSeams(const ScopedSeams&) = delete;
    ScopedSeams& operator=(const ScopedSeams&) = delete;

private:
    Seams previous_;
};

// Replaces the services for the rest of the process (the program's start-up uses it).
void InstallSeams(const Seams& seams);

}  // namespace platform
