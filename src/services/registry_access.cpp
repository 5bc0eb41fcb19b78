#include "services/registry_access.h"

#include <cmath>
#include <limits>

#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "services/numeric.h"

namespace services {

namespace {

RegistryAccess& State() {
    static RegistryAccess state;
    return state;
}

// Every registry call goes through here, so LastRegResult always holds the last code.
int32_t Call(int32_t code) {
    State().LastRegResult = code;
    return code;
}

platform::Hkey Open(int32_t root, const std::string& path) {
    platform::Hkey key = 0;
    Call(platform::registry().OpenKey(root, path, key));
    return key;
}

void Close(platform::Hkey key) { Call(platform::registry().CloseKey(key)); }

bool IsNumber(const RegValue& value) {
    return std::holds_alternative<int32_t>(value) || IsNumericText(std::get<std::string>(value));
}

std::string AsText(const RegValue& value) {
    if (const auto* n = std::get_if<int32_t>(&value)) return std::to_string(*n);
    return std::get<std::string>(value);
}

// The number as a 32-bit integer, rounded half to even as the run time converts.
int32_t ToLong(const RegValue& value) {
    if (const auto* n = std::get_if<int32_t>(&value)) return *n;
    const std::string& text = std::get<std::string>(value);
    if (!IsNumericText(text)) throw platform::RunTimeError(13, "Type mismatch");
    const double rounded = std::nearbyint(Val(text));
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
        throw platform::RunTimeError(platform::errnum::Overflow, "Overflow");
    return static_cast<int32_t>(rounded);
}

}  // namespace

RegistryAccess& registryAccess() { return State(); }
void ResetRegistryAccess() { State() = RegistryAccess{}; }

bool RegKeyExists(int32_t Root, const std::string& KeyPath) {
    const platform::Hkey key = Open(Root, KeyPath);
    Close(key);  // also without a handle, as the code of the last call tells the caller
    return key != 0;
}

RegValue GetRegValue(int32_t Root, const std::string& KeyPath, const std::string& ValueName, bool CutAtNul) {
    platform::Registry& reg = platform::registry();
    RegValue result = std::string();
    const platform::Hkey key = Open(Root, KeyPath);
    if (key != 0) {
        uint32_t type = platform::reg::REG_NONE, size = 0;
        Call(reg.QueryValue(key, ValueName, type, size, nullptr));  // a missing value leaves type 0
        std::string data;
        if (type == platform::reg::REG_SZ) {
            data.assign(size, ' ');
            if (Call(reg.QueryValue(key, ValueName, type, size, &data)) == 0) {
                const size_t nul = data.find('\0');
                result = CutAtNul && nul != std::string::npos ? data.substr(0, nul) : data;
            }
        } else if (type == platform::reg::REG_DWORD) {
            size = 4;
            if (Call(reg.QueryValue(key, ValueName, type, size, &data)) == 0 && data.size() == 4) {
                result = static_cast<int32_t>(platform::reg::DwordOf(data));
            }
        }
    }
    Close(key);
    return result;
}

std::string GetRegText(int32_t Root, const std::string& KeyPath, const std::string& ValueName) {
    return AsText(GetRegValue(Root, KeyPath, ValueName, true));
}

int32_t SetRegValue(int32_t Root, const std::string& KeyPath, const std::string& ValueName,
                    const RegValue& Value, int32_t ValueType) {
    using namespace platform::reg;
    const int32_t type = ValueType != static_cast<int32_t>(REG_SZ) && IsNumber(Value)
                             ? static_cast<int32_t>(REG_DWORD)
                             : ValueType;
    platform::Registry& reg = platform::registry();
    platform::Hkey key = 0;
    if (const int32_t created = Call(reg.CreateKey(Root, KeyPath, key)); created != 0) return created;
    std::string data;
    try {
        if (type == static_cast<int32_t>(REG_DWORD))
            data = platform::reg::DwordData(static_cast<uint32_t>(ToLong(Value)));
        else if (type == static_cast<int32_t>(REG_BINARY))
            data = platform::TrimBlanks(AsText(Value));
        else
            data = platform::TrimBlanks(AsText(Value)) + std::string(1, '\0');  // length in bytes
    } catch (...) {
        Close(key);  // the conversion's error goes to the caller, the key closed
        throw;
    }
    const int32_t written = Call(reg.SetValue(key, ValueName, static_cast<uint32_t>(type), data));
    Close(key);
    return written;
}

void DeleteRegValue(int32_t Root, const std::string& KeyPath, const std::string& ValueName) {
    if (!RegKeyExists(Root, KeyPath)) return;
    const platform::Hkey key = Open(Root, KeyPath);
    Call(platform::registry().DeleteValue(key, ValueName));
    Close(key);
}

bool DeleteRegKey(int32_t Root, const std::string& ParentKeyPath, const std::string& SubKeyName) {
    if (!RegKeyExists(Root, ParentKeyPath)) return false;
    const platform::Hkey key = Open(Root, ParentKeyPath);
    const bool deleted = Call(platform::registry().DeleteKey(key, SubKeyName)) == 0;
    Close(key);
    return deleted;
}

std::string ShortDateFormat() {
    const std::string format =
        GetRegText(platform::reg::HKEY_CURRENT_USER, "Control Panel\\International", "sShortDate");
    return format.empty() ? platform::DefaultShortDate : format;
}

}  // namespace services
