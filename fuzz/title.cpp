// The analysis of the package's main-window title: any title is read or found to name no edition.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/screen_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view title(reinterpret_cast<const char*>(data), size);
    if (auto read = screen::ReadMainWindowTitle(title)) (void)screen::CustomerFieldKeyFor(read->QBYear);
    (void)screen::ShowsSalesFormMaximised(title);
    return 0;
}
