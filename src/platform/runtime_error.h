#pragma once
// The run-time error every layer raises: a message with the number the error handlers compare
// (the SDK's HRESULT-style codes such as 0x8004030B, or the run time's own codes such as 5 or 429).
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

struct RunTimeError : std::runtime_error {
    RunTimeError(int32_t number, const std::string& description)
        : std::runtime_error(description), number(number) {}
    int32_t number;
};

// Numbers shared across layers.
namespace errnum {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CannotCreateComponent = 429;
inline constexpr int32_t MemberNotFound = 438;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t BadFileMode = 54;
// 0x8004030B: a member or request that the request set's qbXML version does not support.
inline constexpr int32_t SdkUnsupportedByVersion = static_cast<int32_t>(0x8004030Bu);
// Connection errors of the request processor.
inline constexpr int32_t SdkCouldNotStart = static_cast<int32_t>(0x80040414u);
inline constexpr int32_t SdkNotRunning = static_cast<int32_t>(0x80040416u);
inline constexpr int32_t SdkNoCompanyOpen = static_cast<int32_t>(0x80040417u);
inline constexpr int32_t SdkAccessDenied = static_cast<int32_t>(0x8004041Au);
}  // namespace errnum

}  // namespace platform
