#pragma once
// Error numbers the SDK layer raises besides the shared ones in platform/runtime_error.h. They are
// the run time's own numbers where the run time has one for the case, so callers can compare them
// the way the original's handlers compare Err.Number.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime_error.h"

namespace sdk::errnum {

using namespace platform::errnum;

// GetAt with an index outside 0 .. Count - 1.
inline constexpr int32_t SubscriptOutOfRange = 9;
// A value that does not fit the member: a text that is not the canonical text of a number, date
// or Boolean member, or a number handed to a Boolean member.
inline constexpr int32_t TypeMismatch = 13;
// Reading a member that the response does not carry (operator[] on a response object).
inline constexpr int32_t ObjectNotSet = 91;
// A response text that is not a qbXML response document.
inline constexpr int32_t MalformedResponse = static_cast<int32_t>(0x80040400u);

}  // namespace sdk::errnum

namespace sdk {

// GetAt's check: RunTimeError 9 unless 0 <= index < count. `holder` and `items` name them.
inline void CheckIndex(int index, int count, std::string_view holder, std::string_view items) {
    if (index >= 0 && index < count) return;
    throw platform::RunTimeError(errnum::SubscriptOutOfRange,
                                 "Subscript out of range: " + std::string(holder) + " holds " +
                                     std::to_string(count) + " " + std::string(items) +
                                     ", not number " + std::to_string(index));
}

}  // namespace sdk
