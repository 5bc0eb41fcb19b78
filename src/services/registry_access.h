#pragma once
// Registry access: test that a key exists, read a value, create a key and write a value, delete a
// value, delete a key. Every operation opens the key it needs and closes it again, also when a
// step fails; nothing is shown and nothing is raised but the conversion of a value written as a
// number. LastRegResult holds the return code of the last registry call (as a rule the close).
#include <cstdint>
#include <string>
#include <variant>

namespace services {

struct RegistryAccess {
    int32_t LastRegResult = 0;
};

RegistryAccess& registryAccess();
void ResetRegistryAccess();

// A value read or written: text or a 32-bit number.
using RegValue = std::variant<std::string, int32_t>;

bool RegKeyExists(int32_t Root, const std::string& KeyPath);
// Text (REG_SZ, before the first NUL when CutAtNul), a number (REG_DWORD), or empty text for a
// missing key or value and for every other type.
RegValue GetRegValue(int32_t Root, const std::string& KeyPath, const std::string& ValueName, bool CutAtNul);
// The same read as text (a number in decimal).
std::string GetRegText(int32_t Root, const std::string& KeyPath, const std::string& ValueName);
// Writes a number as REG_DWORD unless the caller asks for REG_SZ (1); text is trimmed and, but
// for REG_BINARY, ends in NUL. 0 on success, else the code of the step that failed.
int32_t SetRegValue(int32_t Root, const std::string& KeyPath, const std::string& ValueName,
                    const RegValue& Value, int32_t ValueType);
void DeleteRegValue(int32_t Root, const std::string& KeyPath, const std::string& ValueName);
bool DeleteRegKey(int32_t Root, const std::string& ParentKeyPath, const std::string& SubKeyName);

// The user's short-date format (sShortDate under HKEY_CURRENT_USER\Control Panel\International),
// M/d/yyyy when the registry has none.
std::string ShortDateFormat();

}  // namespace services
