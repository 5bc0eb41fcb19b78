#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/runtime_error.h"
#include "services/registry_access.h"
#include "services_fixture.h"

using namespace services;
using platform::reg::HKEY_CURRENT_USER;

namespace {

constexpr const char* kKey = "Software\\Zelqor\\Corvantix\\";

// The type and bytes stored under kKey.
std::pair<uint32_t, std::string> Stored(platform::Registry& r, const char* name) {
    platform::Hkey key = 0;
    r.OpenKey(HKEY_CURRENT_USER, kKey, key);
    uint32_t type = 0, size = 1024;
    std::string data;
    r.QueryValue(key, name, type, size, &data);
    r.CloseKey(key);
    return {type, data};
}

std::string Nul(std::string text) { return text + std::string(1, '\0'); }

}  // namespace

class RegistryAccessTest : public ServicesTest {
protected:
    ~RegistryAccessTest() override { EXPECT_EQ(registry.OpenHandles(), 0u) << "every operation closes its key"; }
};

TEST_F(RegistryAccessTest, ReadingGivesTextNumbersOrEmptyText) {
    platform::Hkey key = 0;
    registry.CreateKey(HKEY_CURRENT_USER, kKey, key);
    registry.SetValue(key, "Text", platform::reg::REG_SZ, Nul("abc"));
    registry.SetValue(key, "AllBits", platform::reg::REG_DWORD, "\xff\xff\xff\xff");
    registry.SetValue(key, "Short", platform::reg::REG_DWORD, "\x01\x02");
    registry.SetValue(key, "Expand", platform::reg::REG_EXPAND_SZ, Nul("%windir%"));
    registry.CloseKey(key);

    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "text", true), RegValue(std::string("abc")));
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "Text", false), RegValue(Nul("abc")));
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "AllBits", true), RegValue(int32_t{-1}));
    for (const char* empty : {"Short", "Expand", "Missing"})
        EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, empty, true), RegValue(std::string())) << empty;
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, "Software\\Nowhere", "Text", true), RegValue(std::string()));
    EXPECT_EQ(registryAccess().LastRegResult, platform::reg::ERROR_INVALID_HANDLE) << "the close of no key";
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "software\\zelqor\\corvantix"));
    EXPECT_EQ(registryAccess().LastRegResult, 0);
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Nowhere"));
}

TEST_F(RegistryAccessTest, WritingChoosesTheTypeAndTheBytes) {
    struct Row {
        RegValue value;
        int32_t type;
        uint32_t stored_type;
        std::string bytes;
    };
    const Row rows[] = {
        {std::string("12"), 1, platform::reg::REG_SZ, Nul("12")},
        {std::string("12"), 3, platform::reg::REG_DWORD, std::string("\x0c\0\0\0", 4)},
        {std::string("12"), 4, platform::reg::REG_DWORD, std::string("\x0c\0\0\0", 4)},
        {std::string(" ab "), 1, platform::reg::REG_SZ, Nul("ab")},
        {std::string(" ab "), 3, platform::reg::REG_BINARY, "ab"},
        {std::string("Z\xC3\xBCrich"), 1, platform::reg::REG_SZ, Nul("Z\xC3\xBCrich")},  // 7 bytes and NUL
        {std::string("x"), 7, 7, Nul("x")},
        {int32_t{-1}, 4, platform::reg::REG_DWORD, "\xff\xff\xff\xff"},
        {std::string("2.5"), 4, platform::reg::REG_DWORD, std::string("\x02\0\0\0", 4)},  // half to even
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + " bytes " + row.bytes);
        EXPECT_EQ(SetRegValue(HKEY_CURRENT_USER, kKey, "V", row.value, row.type), 0);
        EXPECT_EQ(Stored(registry, "V"), std::make_pair(row.stored_type, row.bytes));
    }
}

TEST_F(RegistryAccessTest, AValueThatIsNoNumberRaisesWithTheKeyClosed) {
    // "1e10" is a number, but not one a 32-bit value holds.
    EXPECT_THROW(SetRegValue(HKEY_CURRENT_USER, kKey, "V", std::string("1e10"), 4), platform::RunTimeError);
    EXPECT_EQ(registryAccess().LastRegResult, 0) << "the close came last";
    EXPECT_EQ(SetRegValue(123, kKey, "V", std::string("x"), 1), platform::reg::ERROR_INVALID_HANDLE);
}

TEST_F(RegistryAccessTest, DeletingValuesAndKeys) {
    SetRegValue(HKEY_CURRENT_USER, kKey, "V", std::string("x"), 1);
    SetRegValue(HKEY_CURRENT_USER, std::string(kKey) + "Child", "V", std::string("x"), 1);
    DeleteRegValue(HKEY_CURRENT_USER, kKey, "V");
    DeleteRegValue(HKEY_CURRENT_USER, kKey, "V");  // no error for a missing value
    DeleteRegValue(HKEY_CURRENT_USER, "Software\\Nowhere", "V");
    EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, kKey, "V", true), RegValue(std::string()));
    EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, "Software\\Zelqor", "Corvantix")) << "it has a subkey";
    EXPECT_TRUE(DeleteRegKey(HKEY_CURRENT_USER, kKey, "Child"));
    EXPECT_TRUE(DeleteRegKey(HKEY_CURRENT_USER, "Software\\Zelqor", "Corvantix"));
    EXPECT_FALSE(DeleteRegKey(HKEY_CURRENT_USER, "Software\\Nowhere", "Corvantix"));
}

TEST_F(RegistryAccessTest, TheShortDateFormatComesFromTheUsersSettings) {
    EXPECT_EQ(ShortDateFormat(), "M/d/yyyy");
    SetRegValue(HKEY_CURRENT_USER, "Control Panel\\International", "sShortDate", std::string("dd.MM.yyyy"), 1);
    EXPECT_EQ(ShortDateFormat(), "dd.MM.yyyy");
    DeleteRegValue(HKEY_CURRENT_USER, "Control Panel\\International", "sShortDate");
    EXPECT_EQ(ShortDateFormat(), "M/d/yyyy");
}
