// The SDK layer's reader of the package's responses: any text either gives a response set whose
// every response and record can be walked, or raises the layer's run-time error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime_error.h"
#include "platform/sdk/message_sets.h"

namespace {

// Reads a record down its lists, as the program's readers do; a value member is no list.
void Walk(const sdk::Object& object) {
    int count = 0;
    try {
        count = object.Count();
    } catch (const platform::RunTimeError&) {
        (void)object.GetAsString();
        return;
    }
    for (int i = 0; i < count; ++i) Walk(*object.GetAt(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto set = sdk::ResponseMsgSet::FromXMLString(
            std::string(reinterpret_cast<const char*>(data), size));
        const sdk::ResponseList& list = set->GetResponseList();
        for (int i = 0; i < list.Count(); ++i) {
            const sdk::Response& response = list.GetAt(i);
            if (auto detail = response.Detail()) Walk(*detail);
        }
    } catch (const platform::RunTimeError&) {
        // a malformed response is refused, which is what the reader is for
    }
    return 0;
}
