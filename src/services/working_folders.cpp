#include "services/working_folders.h"

#include <cstdio>
#include <exception>

#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "platform/version.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/message_box.h"
#include "services/numeric.h"
#include "services/registry_access.h"
#include "services/trace.h"

namespace services {

namespace {

using platform::Upper;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kWindowsVersionKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\";

std::string Env(const char* name) { return platform::environment().Get(name); }

std::string WithBackSlash(std::string path) {
    AddBackSlash(path);
    return path;
}

// The all-users folder when the environment does not name the all-users profile: guessed from
// the application data folder's first two parts (C:\Users\kim\AppData\... gives C:\Users).
std::string AllUsersFolderFrom(const std::string& app_data) {
    const size_t first = app_data.find('\\');
    if (first == std::string::npos) return "";
    const size_t second = app_data.find('\\', first + 1);
    const std::string base = app_data.substr(0, second) + "\\";
    const std::string candidate = base + "All Users\\";
    platform::FileSystem& fs = platform::files();
    if (fs.FolderExists(candidate)) return candidate;
    if (!fs.FolderExists(base)) return candidate;
    return fs.FolderExists(base + "Public\\") ? base + "Public\\" : "";
}

std::string Hex(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(n));
    return buf;
}

void Trace(const std::string& message) { fnDebug(message, 5, false, true, true); }

}  // namespace

std::string AddBackSlash(std::string& Path) {
    if (!Path.empty() && Path.back() != '\\') Path += '\\';
    return Path;
}

bool IsVistaOrLater(const std::string& ProductName, const std::string& CurrentVersion) {
    return Upper(ProductName).find("VISTA") != std::string::npos ||
           ProductName.rfind("Windows Server (R) 2008", 0) == 0 || Val(CurrentVersion) >= 6.0 ||
           ProductName.find("Windows 7") != std::string::npos;
}

std::string ProgramPath() {
    std::string folder = platform::FolderOf(platform::files().ProgramFile());
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

bool DoEnviron() {
    Folders& f = folders();
    try {
        f.RegisteredOwner = GetRegText(platform::reg::HKEY_LOCAL_MACHINE, kWindowsVersionKey, "RegisteredOwner");
        f.RegisteredOrganization =
            GetRegText(platform::reg::HKEY_LOCAL_MACHINE, kWindowsVersionKey, "RegisteredOrganization");
        f.WinProductName = GetRegText(platform::reg::HKEY_LOCAL_MACHINE, kWindowsVersionKey, "ProductName");
        f.WinCurrentVersion = GetRegText(platform::reg::HKEY_LOCAL_MACHINE, kWindowsVersionKey, "CurrentVersion");
        if (IsVistaOrLater(f.WinProductName, f.WinCurrentVersion)) f.IsVistaOrLater = true;

        f.WindowsDir = Env("windir");
        const std::string all_users_profile = WithBackSlash(Env("ALLUSERSPROFILE"));
        std::string program_files = Env("ProgramFiles");
        if (program_files.empty() || program_files.back() != '\\') program_files += '\\';  // "" gives "\"
        // ProgramFiles(x86) would replace the programs folder from here on, but nothing below
        // uses it: developer mode's program folder stays under ProgramFiles.
        f.ProgramFolder = errorState().DebugMode
                              ? program_files + MakerFolderName + "\\" + platform::ProductName + "\\"
                              : WithBackSlash(std::string(ProgramPath()));
        const std::string app_data = WithBackSlash(Env("APPDATA"));
        const std::string all_users = !all_users_profile.empty() ? all_users_profile : AllUsersFolderFrom(app_data);
        const std::string public_env = WithBackSlash(Env("Public"));
        const std::string public_folder = public_env.empty() ? all_users : public_env;
        const std::string shared_documents =
            (f.IsVistaOrLater ? public_folder : all_users_profile) + "Documents\\";

        f.SharedMakerFolder = shared_documents + MakerFolderName + "\\";
        f.ProdPath = f.SharedMakerFolder + platform::ProductName + "\\";
        f.InstallFolderCopy = f.ProgramFolder;
        f.ProgramProductFolder = f.ProgramFolder;
        f.SharedProdPath = f.SharedMakerFolder + platform::ProductName + "\\";
        return true;
    } catch (const std::exception& e) {
        ErrorState& err = errorState();
        err.ErrNum = ErrorNumber(e);
        err.ErrDesc = e.what();
        err.LastMsg = "Do environ err=" + std::to_string(err.ErrNum) + " hex(" + Hex(err.ErrNum) + ") " +
                      err.ErrDesc + " " + err.whereat;
        platform::boxes().Show({err.LastMsg, platform::box::OkOnly, std::nullopt});
        return false;
    }
}

void CommonHouseKeeper() {
    Folders& f = folders();
    ErrorState& err = errorState();
    std::string folder;  // the folder being tested or created, for the report
    const std::string program_folder = ProgramPath();
    for (int attempts = 0;;) {
        try {
            f.DefaultBase = std::string("C:\\Program Files\\") + MakerFolderName + "\\";
            f.ProdPath = f.DefaultBase + platform::ProductName + "\\";
            if (Upper(program_folder).find("\\" + Upper(DeveloperFolderName) + "\\CODE\\") != std::string::npos)
                err.DebugMode = true;
            if (!err.DebugMode && !program_folder.empty()) f.DefaultBase[0] = program_folder[0];
            Trace("Common House Keeper ProdPath=" + f.ProdPath + " OS=" + f.WinProductName + " " +
                  f.WinCurrentVersion + " Vista=" + (f.IsVistaOrLater ? "True" : "False"));
            DoEnviron();
            f.SharedProdPath = f.SharedMakerFolder;
            if (!err.DebugMode && !f.SharedProdPath.empty() && !program_folder.empty() &&
                Upper(f.SharedProdPath.substr(0, 1)) != Upper(program_folder.substr(0, 1)))
                f.SharedProdPath[0] = program_folder[0];
            f.FolderCreated = false;
            f.ProdPath = f.SharedMakerFolder + platform::ProductName;
            AddBackSlash(f.ProdPath);

            platform::FileSystem& fs = platform::files();
            folder = f.SharedMakerFolder;
            if (!fs.FolderExists(folder)) fs.CreateFolder(folder);
            folder = f.ProdPath;
            if (!fs.FolderExists(folder)) {
                fs.CreateFolder(folder);
                f.FolderCreated = true;
            }
            GetINIFFN("CM", f.FolderCreated);
            if (f.IsVistaOrLater) {
                folder = f.ProdPath;
                if (!fs.FolderExists(folder)) {
                    fs.CreateFolder(folder);
                    f.FolderCreated = true;
                }
            } else {
                f.ProdPath = f.SharedProdPath + platform::ProductName + "\\";
            }
            Trace("Common House Keeper - Prod Path=" + f.ProdPath);
            return;
        } catch (const std::exception& e) {
            if (RetryInDebugger(attempts)) continue;
            RecordError(e, "Common HouseKeeper", " ErrX=");
            err.LastMsg += " Folder=" + folder;
            // The trace, the error log and the settings need a folder that exists: the
            // program's own, as when the first-run copy fails.
            f.ProdPath = WithBackSlash(std::string(program_folder));
            MyMsgBox(err.LastMsg, std::nullopt, std::nullopt, ReportColour);
            return;
        }
    }
}

std::string GetINIFFN(const std::string& /*Mode: "CM", the only one*/, bool& FolderCreated) {
    Folders& f = folders();
    platform::FileSystem& fs = platform::files();
    f.INIFFN = f.SharedProdPath + platform::ProductName + "\\" + f.IniFileName;
    const std::string working_ini = f.ProdPath + f.IniFileName;
    const std::string source = f.ProgramFolder + "*.*";
    const std::string target = f.ProdPath;
    Trace("VistaMsg: checking " + std::string(kCrLf) + f.INIFFN + kCrLf + "AllUsersPr=" + working_ini);
    if (FolderCreated) {
        for (int attempts = 0;;) {
            try {
                Trace("VistaMsg: copying " + std::string(kCrLf) + source + kCrLf + target);
                if (!fs.FileExists(f.ProgramFolder + InstallMarkerFile)) {
                    Trace("VistaMsg: not copying: " + f.ProgramFolder + " holds no " + InstallMarkerFile +
                          ", so it is not an install folder");
                    break;
                }
                platform::CopyMatching(fs, source, target);
                Trace("VistaMsg: copying done");
                // From here on a step that fails is passed over.
                try {
                    fs.Delete(target + platform::NameOf(fs.ProgramFile()));
                } catch (const std::exception&) {
                }
                try {
                    platform::DeleteMatching(fs, f.ProdPath + "*.bak");
                } catch (const std::exception&) {
                }
                break;
            } catch (const std::exception& e) {
                if (RetryInDebugger(attempts)) continue;
                RecordError(e, "Get INI FFn", " err=");
                ErrorState& err = errorState();
                err.LastMsg = "Could not create/copy program files data to Shared Docs. Using Program Files." +
                              std::string(kCrLf) + err.LastMsg;
                f.ProdPath = f.ProgramFolder;
                const std::string last = err.LastMsg;
                DoErrorsNoReturn(last, "CRIT\t" + last, ContinuePrompt, platform::box::YesNo,
                                 platform::box::AnswerNo, false, true, ReportColour);
                return "";
            }
        }
    }
    f.INIFFN = working_ini;
    Trace("VistaMsg: INIFFN=" + f.INIFFN);
    Trace("Get INI FFN Exit " + f.INIFFN);
    return "";
}

}  // namespace services
