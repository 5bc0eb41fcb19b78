#include "platform/event_pump.h"

namespace platform {

void ScriptedEventPump::DoEvents() {
    const int pass = ++passes_;
    if (auto it = at_pass_.find(pass); it != at_pass_.end()) {
        auto events = std::move(it->second);
        at_pass_.erase(it);
        for (auto& event : events) event();
    }
    for (auto& event : every_pass_) event();
}

}  // namespace platform
