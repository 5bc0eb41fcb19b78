#pragma once
// One pass of the event loop (DoEvents): long steps let pending window events run through it.
#include <functional>
#include <map>
#include <vector>

namespace platform {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void DoEvents() = 0;
};

// Used until a window toolkit installs its own pump: there are no window events to run.
class NullEventPump final : public EventPump {
public:
    void DoEvents() override {}
};

// A pump for tests: counts passes and runs injected events (a click on Stop, say) at a given
// pass or at every pass.
class ScriptedEventPump final : public EventPump {
public:
    void DoEvents() override;
    void OnPass(int pass, std::function<void()> event) { at_pass_[pass].push_back(std::move(event)); }
    void EveryPass(std::function<void()> event) { every_pass_.push_back(std::move(event)); }
    int Passes() const { return passes_; }

private:
    int passes_ = 0;
    std::map<int, std::vector<std::function<void()>>> at_pass_;
    std::vector<std::function<void()>> every_pass_;
};

}  // namespace platform
