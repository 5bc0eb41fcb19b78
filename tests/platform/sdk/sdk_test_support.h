#pragma once
// What the SDK layer's tests share: the number of the run-time error an action raises.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime_error.h"

namespace sdktest {

// The number of the RunTimeError `action` raises, 0 when it raises none; its text in `message`.
inline int32_t ErrorOf(const std::function<void()>& action, std::string* message = nullptr) {
    try {
        action();
    } catch (const platform::RunTimeError& e) {
        if (message) *message = e.what();
        return e.number;
    }
    return 0;
}

}  // namespace sdktest
