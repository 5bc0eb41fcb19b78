#pragma once
// The Windows environment variables the program reads, with the values a Windows 7 machine gives
// the current user. On the real side each can be overridden by a variable of this machine's
// environment named CORVANTIX_WIN_ + the name in capitals with every other character than a
// letter or digit as "_" (ProgramFiles(x86) is CORVANTIX_WIN_PROGRAMFILES_X86_); an empty
// override unsets it. This machine's own variables of those names (such as APPDATA) are never
// read. Names are compared without regard to case, as Windows does.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class FileSystem;

class Environment {
public:
    // A Windows 7 machine's variables for the given user.
    static Environment Windows7(const std::string& user);
    // Windows 7's values for this machine's user, with the overrides of this process.
    static Environment ForThisProcess();

    // The value, empty text when the variable is not set.
    std::string Get(std::string_view name) const;
    void Set(std::string_view name, std::string value);  // an empty value unsets it
    void Unset(std::string_view name) { Set(name, ""); }

private:
    std::map<std::string, std::pair<std::string, std::string>> values_;  // by capitals: name, value
};

// The override variable of a Windows variable name.
std::string OverrideName(std::string_view name);
// This machine's user name (LOGNAME/USER, else the account name).
std::string HostUserName();
// Creates the folders the environment names (windir, ALLUSERSPROFILE, ProgramFiles, APPDATA,
// Public with its Documents), as a fresh installation of Windows has them.
void LayOutWindowsFolders(FileSystem& files, const Environment& env);

}  // namespace platform
