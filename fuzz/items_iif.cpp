// The Items.iif reader: any export text fills the item cache, the side lists and the sales tax
// code names with what it can read, and reports the rest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/seams.h"
#include "qb/item_cache.h"
#include "qb/items_iif.h"
#include "qb/sales_tax_codes.h"
#include "services/errors.h"
#include "services/trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
    platform::ResetForms();
    services::ResetErrorState();
    services::ResetTraceState();
    services::traceState().LogDisabled = true;  // the trace is not what is read here
    qb::ResetItemX();
    qb::ResetItemsIIFLists();
    qb::ResetSalesTaxCodeTable();
    qb::RedimItemArrays(true, 2000, 1000);
    qb::SeedSalesTaxCodes();
    try {
        (void)qb::ReadItemsIIF(text);
    } catch (const platform::ProgramEnded&) {
    }
    return 0;
}
