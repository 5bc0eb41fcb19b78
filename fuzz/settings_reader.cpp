// The settings file's reader: any text applies what it can to the forms and reports the rest,
// or ends the program with its message for a record it cannot read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/seams.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::ManualClock clock;
    platform::ScriptedMessageBoxes boxes([](const std::string&) {});  // every report answered
    platform::NullEventPump events;
    platform::TestProcessControl process;
    platform::MemoryFileSystem files;
    platform::ScopedSeams seams({.clock = &clock,
                                 .boxes = &boxes,
                                 .events = &events,
                                 .process = &process,
                                 .files = &files});
    // Both passes of a start: the first with its key list, then every record with the reports.
    for (const std::vector<std::string>* keys : {&services::FirstPassKeys(),
                                                 static_cast<const std::vector<std::string>*>(nullptr)}) {
        platform::ResetForms();
        services::ResetErrorState();
        services::ResetTraceState();
        services::ResetFolders();
        services::ResetIniReader();
        services::traceState().LogDisabled = true;  // the trace is not what is read here
        try {
            services::ReadIniText(text, platform::frmMain(), keys == nullptr, keys);
        } catch (const platform::ProgramEnded&) {
        }
    }
    return 0;
}
