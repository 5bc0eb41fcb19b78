#pragma once
// The platform services a reader of the program's own files runs on under the fuzzer: a manual
// clock, every report answered, no events, a process end that throws, files in memory; the trace
// is switched off, since it is not what is read.
#include <string>

#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/seams.h"
#include "services/errors.h"
#include "services/trace.h"

struct ProgramSeams {
    platform::ManualClock clock;
    platform::ScriptedMessageBoxes boxes{[](const std::string&) {}};
    platform::NullEventPump events;
    platform::TestProcessControl process;
    platform::MemoryFileSystem files;
    platform::ScopedSeams seams{{.clock = &clock,
                                 .boxes = &boxes,
                                 .events = &events,
                                 .process = &process,
                                 .files = &files}};

    // The forms at their design values and the error state and trace as at a start.
    static void ResetProgram() {
        platform::ResetForms();
        services::ResetErrorState();
        services::ResetTraceState();
        services::traceState().LogDisabled = true;
    }
};
