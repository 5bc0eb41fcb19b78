#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "test_environment.h"

using namespace platform;

namespace {

std::string Text(std::string_view t) { return std::string(t) + std::string(1, '\0'); }

// The data of a value, "" when it cannot be read.
std::string Read(Registry& r, Hkey root, const char* path, const char* name, uint32_t* type = nullptr) {
    Hkey key = 0;
    if (r.OpenKey(root, path, key) != reg::ERROR_SUCCESS) return "";
    uint32_t t = 0, size = 0;
    r.QueryValue(key, name, t, size, nullptr);
    std::string data;
    const int32_t result = r.QueryValue(key, name, t, size, &data);
    r.CloseKey(key);
    if (type) *type = t;
    return result == reg::ERROR_SUCCESS ? data : "";
}

}  // namespace

TEST(Registry, KeysValuesAndReturnCodes) {
    MemoryRegistry r;
    Hkey key = 0;
    EXPECT_EQ(r.OpenKey(reg::HKEY_CURRENT_USER, "Software\\Zelqor", key), reg::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, 0);
    ASSERT_EQ(r.CreateKey(reg::HKEY_CURRENT_USER, "Software\\Zelqor\\Corvantix\\", key), reg::ERROR_SUCCESS);
    EXPECT_EQ(r.SetValue(key, "Name", reg::REG_SZ, Text("abc")), reg::ERROR_SUCCESS);
    EXPECT_EQ(r.CloseKey(key), reg::ERROR_SUCCESS);
    EXPECT_EQ(r.CloseKey(key), reg::ERROR_INVALID_HANDLE) << "a handle closes once";

    ASSERT_EQ(r.OpenKey(reg::HKEY_CURRENT_USER, "SOFTWARE\\zelqor\\CORVANTIX", key), reg::ERROR_SUCCESS)
        << "paths without regard to case";
    uint32_t type = 0, size = 0;
    EXPECT_EQ(r.QueryValue(key, "NAME", type, size, nullptr), reg::ERROR_SUCCESS);
    EXPECT_EQ(type, reg::REG_SZ);
    EXPECT_EQ(size, 4u) << "bytes, the NUL included";
    std::string data;
    size = 2;
    EXPECT_EQ(r.QueryValue(key, "Name", type, size, &data), reg::ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(r.QueryValue(key, "Name", type, size, &data), reg::ERROR_SUCCESS);
    EXPECT_EQ(data, Text("abc"));
    EXPECT_EQ(r.QueryValue(key, "Missing", type, size, &data), reg::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.DeleteValue(key, "name"), reg::ERROR_SUCCESS);
    EXPECT_EQ(r.DeleteValue(key, "name"), reg::ERROR_FILE_NOT_FOUND);
    r.CloseKey(key);

    ASSERT_EQ(r.OpenKey(reg::HKEY_CURRENT_USER, "Software", key), reg::ERROR_SUCCESS);
    EXPECT_EQ(r.DeleteKey(key, "Zelqor"), reg::ERROR_ACCESS_DENIED) << "it still has a subkey";
    EXPECT_EQ(r.DeleteKey(key, "Zelqor\\Corvantix"), reg::ERROR_SUCCESS);
    EXPECT_EQ(r.DeleteKey(key, "Zelqor\\Corvantix"), reg::ERROR_FILE_NOT_FOUND);
    r.CloseKey(key);

    EXPECT_EQ(r.SetValue(0x1234, "x", reg::REG_SZ, "x"), reg::ERROR_INVALID_HANDLE);
    EXPECT_EQ(r.CloseKey(0), reg::ERROR_INVALID_HANDLE);
}

TEST(Registry, AHandToAKeyDeletedMeanwhileFindsItMissing) {
    MemoryRegistry r;
    Hkey key = 0, parent = 0;
    r.CreateKey(reg::HKEY_CURRENT_USER, "A\\B", key);
    r.OpenKey(reg::HKEY_CURRENT_USER, "A", parent);
    r.DeleteKey(parent, "B");
    EXPECT_EQ(r.SetValue(key, "x", reg::REG_SZ, Text("x")), reg::ERROR_INVALID_HANDLE);
}

TEST(Registry, AHandWrittenRegedit4FileIsReadBack) {
    MemoryRegistry r;
    r.ImportText(
        "REGEDIT4\n"
        "\n"
        "; written by hand, LF line ends\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n"
        "\"ProductName\"=\"Windows 7 \\\"Pro\\\" C:\\\\x\"\n"
        "\"Count\"=dword:ffffffff\n"
        "\"Blob\"=hex:61,62,\\\n"
        "  63\n"
        "\"Path\"=hex(2):25,00\n"
        "@=\"default\"\n"
        "[hkey_current_user\\Control Panel\\International]\r\n"
        "\"sShortDate\"=\"dd.MM.yyyy\"\r\n");
    uint32_t type = 0;
    const char* version = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    EXPECT_EQ(Read(r, reg::HKEY_LOCAL_MACHINE, version, "ProductName"), Text("Windows 7 \"Pro\" C:\\x"));
    EXPECT_EQ(Read(r, reg::HKEY_LOCAL_MACHINE, version, "Count", &type), "\xff\xff\xff\xff");
    EXPECT_EQ(type, reg::REG_DWORD);
    EXPECT_EQ(Read(r, reg::HKEY_LOCAL_MACHINE, version, "Blob", &type), "abc");
    EXPECT_EQ(type, reg::REG_BINARY);
    EXPECT_EQ(Read(r, reg::HKEY_LOCAL_MACHINE, version, "Path", &type), std::string("%\0", 2));
    EXPECT_EQ(type, reg::REG_EXPAND_SZ);
    EXPECT_EQ(Read(r, reg::HKEY_LOCAL_MACHINE, version, ""), Text("default"));
    EXPECT_EQ(Read(r, reg::HKEY_CURRENT_USER, "Control Panel\\International", "sShortDate"), Text("dd.MM.yyyy"));

    MemoryRegistry again;  // what is written reads back the same
    again.ImportText(r.ExportText());
    EXPECT_EQ(again.ExportText(), r.ExportText());
}

TEST(Registry, TheFileRegistryIsSeededOnceAndKeepsAWrittenValueAcrossAReload) {
    testsupport::TempFolder temp;
    const std::string file = (temp.path() / "prefix" / "registry.reg").string();
    {
        FileRegistry r(file, "kim");
        EXPECT_EQ(Read(r, reg::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                       "RegisteredOwner"),
                  Text("kim"));
        Hkey key = 0;
        r.CreateKey(reg::HKEY_CURRENT_USER, "Software\\Zelqor", key);
        r.SetValue(key, "Left", reg::REG_DWORD, std::string("\x0c\0\0\0", 4));
        r.CloseKey(key);
    }
    EXPECT_EQ(testsupport::ReadFile(file).rfind("REGEDIT4\r\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(file + ".new")) << "the temporary file is renamed away";

    FileRegistry reloaded(file, "someone else");
    EXPECT_EQ(Read(reloaded, reg::HKEY_CURRENT_USER, "software\\zelqor", "left"), std::string("\x0c\0\0\0", 4));
    EXPECT_EQ(Read(reloaded, reg::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                   "RegisteredOwner"),
              Text("kim"))
        << "an existing file is not seeded again";
    EXPECT_EQ(Read(reloaded, reg::HKEY_CURRENT_USER, "Control Panel\\International", "sTimeFormat"),
              Text("h:mm:ss tt"));
}

TEST(WindowsEnvironment, Windows7ValuesAndOverrides) {
    Environment env = Environment::Windows7("kim");
    EXPECT_EQ(env.Get("APPDATA"), "C:\\Users\\kim\\AppData\\Roaming");
    EXPECT_EQ(env.Get("appdata"), env.Get("APPDATA")) << "names without regard to case";
    EXPECT_EQ(env.Get("windir"), "C:\\Windows");
    EXPECT_EQ(env.Get("ProgramFiles(x86)"), "");
    env.Set("Public", "");
    EXPECT_EQ(env.Get("Public"), "") << "an empty value unsets";

    EXPECT_EQ(OverrideName("ProgramFiles(x86)"), "CORVANTIX_WIN_PROGRAMFILES_X86_");
    ::setenv("CORVANTIX_WIN_PROGRAMFILES_X86_", "C:\\Program Files (x86)", 1);
    ::setenv("CORVANTIX_WIN_PUBLIC", "", 1);
    ::setenv("APPDATA", "/home/someone/.config", 1);  // this machine's own variable is not read
    const Environment own = Environment::ForThisProcess();
    ::unsetenv("CORVANTIX_WIN_PROGRAMFILES_X86_");
    ::unsetenv("CORVANTIX_WIN_PUBLIC");
    ::unsetenv("APPDATA");
    EXPECT_EQ(own.Get("ProgramFiles(x86)"), "C:\\Program Files (x86)");
    EXPECT_EQ(own.Get("Public"), "");
    EXPECT_EQ(own.Get("APPDATA"), "C:\\Users\\" + HostUserName() + "\\AppData\\Roaming");
}

TEST(WindowsEnvironment, AFreshMachineHasTheFoldersItsEnvironmentNames) {
    MemoryFileSystem files;
    const Environment env = Environment::Windows7("kim");
    LayOutWindowsFolders(files, env);
    for (const char* folder : {"C:\\Windows", "C:\\ProgramData", "C:\\Program Files",
                               "C:\\Users\\kim\\AppData\\Roaming", "C:\\Users\\Public\\Documents"})
        EXPECT_TRUE(files.FolderExists(folder)) << folder;
}
