// The parser of key strings in the send-keys notation: any text gives key events or is refused
// with the run-time error of a bad key string.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/desktop/keys.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view keys(reinterpret_cast<const char*>(data), size);
    try {
        for (const desktop::KeyEvent& event : desktop::ParseKeys(keys)) (void)desktop::Describe(event);
    } catch (const platform::RunTimeError&) {
    }
    (void)desktop::ParseKeys(desktop::LiteralKeys(keys));  // literal text always parses
    return 0;
}
