#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

namespace {

// The variables of a Windows 7 (32-bit) session; "%USER%" stands for the user's name.
constexpr std::pair<const char*, const char*> kWindows7[] = {
    {"windir", "C:\\Windows"},
    {"SystemRoot", "C:\\Windows"},
    {"SystemDrive", "C:"},
    {"ALLUSERSPROFILE", "C:\\ProgramData"},
    {"ProgramData", "C:\\ProgramData"},
    {"ProgramFiles", "C:\\Program Files"},
    {"CommonProgramFiles", "C:\\Program Files\\Common Files"},
    {"Public", "C:\\Users\\Public"},
    {"USERPROFILE", "C:\\Users\\%USER%"},
    {"APPDATA", "C:\\Users\\%USER%\\AppData\\Roaming"},
    {"LOCALAPPDATA", "C:\\Users\\%USER%\\AppData\\Local"},
    {"TEMP", "C:\\Users\\%USER%\\AppData\\Local\\Temp"},
    {"TMP", "C:\\Users\\%USER%\\AppData\\Local\\Temp"},
    {"USERNAME", "%USER%"},
    {"HOMEDRIVE", "C:"},
    {"HOMEPATH", "\\Users\\%USER%"},
    {"COMPUTERNAME", "CORVANTIX-PC"},
    {"OS", "Windows_NT"},
};

// Names a 64-bit Windows sets and this 32-bit one does not; they can be set by an override.
constexpr const char* kWithoutValue[] = {"ProgramFiles(x86)", "CommonProgramFiles(x86)", "ProgramW6432"};

std::string WithUser(std::string value, const std::string& user) {
    for (size_t at; (at = value.find("%USER%")) != std::string::npos;) value.replace(at, 6, user);
    return value;
}

}  // namespace

Environment Environment::Windows7(const std::string& user) {
    Environment env;
    for (const auto& [name, value] : kWindows7) env.Set(name, WithUser(value, user));
    return env;
}

Environment Environment::ForThisProcess() {
    Environment env = Windows7(HostUserName());
    // Every name of the table can be overridden, and so can a name the table does not have.
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view line = *entry;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || line.substr(0, 14) != "CORVANTIX_WIN_") continue;
        const std::string override_name(line.substr(0, eq));
        std::string name = override_name.substr(14);
        for (const auto& [known, value] : kWindows7)
            if (OverrideName(known) == override_name) name = known;
        for (const char* known : kWithoutValue)
            if (OverrideName(known) == override_name) name = known;
        env.Set(name, std::string(line.substr(eq + 1)));
    }
    return env;
}

std::string Environment::Get(std::string_view name) const {
    auto it = values_.find(Upper(name));
    return it == values_.end() ? "" : it->second.second;
}

void Environment::Set(std::string_view name, std::string value) {
    if (value.empty())
        values_.erase(Upper(name));
    else
        values_[Upper(name)] = {std::string(name), std::move(value)};
}

std::string OverrideName(std::string_view name) {
    std::string out = "CORVANTIX_WIN_";
    for (char c : Upper(name)) out += ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? c : '_';
    return out;
}

std::string HostUserName() {
    for (const char* var : {"LOGNAME", "USER"})
        if (const char* v = std::getenv(var); v && *v) return v;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
    return "User";
}

void LayOutWindowsFolders(FileSystem& files, const Environment& env) {
    const std::string public_folder = env.Get("Public");
    for (const std::string& folder :
         {env.Get("windir"), env.Get("ALLUSERSPROFILE"), env.Get("ProgramFiles"), env.Get("APPDATA"),
          public_folder, public_folder.empty() ? std::string() : public_folder + "\\Documents"}) {
        if (folder.empty()) continue;
        // Each level in turn, as a folder can only be made inside one that exists.
        std::string path = AbsolutePath(folder);
        for (size_t at = path.find('\\'); ; at = path.find('\\', at + 1)) {
            const std::string level = at == std::string::npos ? path : path.substr(0, at);
            if (level.size() > 2 && !files.FolderExists(level)) {
                try {
                    files.CreateFolder(level);
                } catch (const std::exception&) {
                    break;  // a drive that does not exist, or no rights: the folder stays missing
                }
            }
            if (at == std::string::npos) break;
        }
    }
}

}  // namespace platform
