#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/runtime_error.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/registry_access.h"
#include "services/trace.h"
#include "services/working_folders.h"
#include "test_environment.h"

using namespace services;
using platform::box::AnswerNo;
using platform::box::AnswerYes;

namespace {

constexpr const char* kInstall = "C:\\Program Files\\Zelqor\\Corvantix\\";
constexpr const char* kWork7 = "C:\\Users\\Public\\Documents\\Zelqor\\Corvantix\\";

}  // namespace

// Start-up before the main form exists, on a fresh Windows 7 machine for the user kim.
class WorkingFolders : public testsupport::ProgramTest {
protected:
    WorkingFolders() {
        platform::LayOutWindowsFolders(files, environment);
        folders().IniFileName = "Corvantix.ini";
        errorState().DebugLevel = "8";  // so the trace can be looked at
    }
    void Windows(const char* product, const char* version) {
        const char* key = "Software\\Microsoft\\Windows NT\\CurrentVersion";
        SetRegValue(platform::reg::HKEY_LOCAL_MACHINE, key, "ProductName", std::string(product), 1);
        SetRegValue(platform::reg::HKEY_LOCAL_MACHINE, key, "CurrentVersion", std::string(version), 1);
    }
    void InstallFolderWithMarker() {
        for (const char* name : {"README.txt", "old.bak", InstallMarkerFile})
            files.AddFile(std::string(kInstall) + name, name);
    }
    bool Traced(const std::string& text) {
        return files.ReadAll(traceState().LogPath).find(text) != std::string::npos;
    }
};

TEST_F(WorkingFolders, AddBackSlashAndTheWindowsGenerations) {
    std::string empty, root = "C:\\", tools = "C:\\Tools";
    EXPECT_EQ(AddBackSlash(empty), "");
    EXPECT_EQ(AddBackSlash(root), "C:\\");
    EXPECT_EQ(AddBackSlash(tools), "C:\\Tools\\");
    EXPECT_EQ(tools, "C:\\Tools\\");

    struct Row {
        const char* product;
        const char* version;
        bool vista;
    };
    const Row rows[] = {
        {"Microsoft Windows XP", "5.1", false},         {"Windows Vista (TM) Business", "6.0", true},
        {"windows VISTA", "5.0", true},                 {"Windows 7 Professional", "6.1", true},
        {"windows 7 home", "5.2", false},               {"windows 7 home", "6.1", true},
        {"Windows 10 Pro", "6.3", true},                {"Windows 10 Pro", "10.0", true},
        {"Windows Server (R) 2008 Standard", "5.2", true}, {"windows server (r) 2008", "5.2", false},
        {"Microsoft Windows Server 2003", "5.2", false}, {"", "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsVistaOrLater(row.product, row.version), row.vista) << row.product << " " << row.version;
}

TEST_F(WorkingFolders, DoEnvironWorksOutTheFoldersFromWindowsAndTheEnvironment) {
    struct Row {
        const char* what;
        const char* product;
        const char* version;
        std::vector<std::pair<const char*, const char*>> env;  // "" unsets
        std::vector<const char*> folders;                      // that exist besides the usual ones
        bool vista;
        const char* prod_path;
    };
    const Row rows[] = {
        {"XP", "Microsoft Windows XP", "5.1",
         {{"ALLUSERSPROFILE", "C:\\Documents and Settings\\All Users"}, {"Public", ""}}, {}, false,
         "C:\\Documents and Settings\\All Users\\Documents\\Zelqor\\Corvantix\\"},
        {"Vista", "Windows Vista (TM) Business", "6.0", {}, {}, true, kWork7},
        {"7", "Windows 7 Professional", "6.1", {}, {}, true, kWork7},
        {"10", "Windows 10 Pro", "6.3", {{"ProgramFiles(x86)", "C:\\Program Files (x86)"}}, {}, true, kWork7},
        {"before Vista without the all-users profile", "Microsoft Windows XP", "5.1",
         {{"ALLUSERSPROFILE", ""}}, {}, false, "Documents\\Zelqor\\Corvantix\\"},
        {"Vista or later without Public", "Windows 7 Professional", "6.1", {{"Public", ""}}, {}, true,
         "C:\\ProgramData\\Documents\\Zelqor\\Corvantix\\"},
        {"all users beside the user's folder", "Windows 7 Professional", "6.1",
         {{"Public", ""}, {"ALLUSERSPROFILE", ""}}, {"C:\\Users\\All Users"}, true,
         "C:\\Users\\All Users\\Documents\\Zelqor\\Corvantix\\"},
        {"else the public folder there", "Windows 7 Professional", "6.1",
         {{"Public", ""}, {"ALLUSERSPROFILE", ""}}, {}, true, kWork7},
        {"a user folder that does not exist", "Windows 7 Professional", "6.1",
         {{"Public", ""}, {"ALLUSERSPROFILE", ""}, {"APPDATA", "E:\\Profiles\\kim\\AppData"}}, {}, true,
         "E:\\Profiles\\All Users\\Documents\\Zelqor\\Corvantix\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetFolders();
        environment = platform::Environment::Windows7("kim");
        files = platform::MemoryFileSystem();
        platform::LayOutWindowsFolders(files, environment);
        for (const auto& [name, value] : row.env) environment.Set(name, value);
        for (const char* folder : row.folders) files.AddFolder(folder);
        Windows(row.product, row.version);
        EXPECT_TRUE(DoEnviron());
        const Folders& f = folders();
        EXPECT_EQ(f.IsVistaOrLater, row.vista);
        EXPECT_EQ(f.ProdPath, row.prod_path);
        EXPECT_EQ(f.SharedProdPath, f.ProdPath);
        EXPECT_EQ(f.SharedMakerFolder + "Corvantix\\", f.ProdPath);
        EXPECT_EQ(f.ProgramFolder, kInstall);
        EXPECT_EQ(f.InstallFolderCopy, kInstall);
        EXPECT_EQ(f.WinProductName, row.product);
        EXPECT_EQ(f.RegisteredOwner, "kim");
        EXPECT_EQ(f.WindowsDir, "C:\\Windows");
    }
}

TEST_F(WorkingFolders, APublicFolderMissingBesideTheUsersLeavesTheSharedFolderRelative) {
    environment.Unset("Public");
    environment.Unset("ALLUSERSPROFILE");
    platform::MemoryFileSystem bare;  // C:\Users exists, with neither All Users nor Public
    bare.AddFolder("C:\\Users\\kim");
    platform::ScopedSeams seams(platform::Seams{.files = &bare});
    DoEnviron();
    EXPECT_EQ(folders().ProdPath, "Documents\\Zelqor\\Corvantix\\");
}

TEST_F(WorkingFolders, DeveloperModeKeepsTheDriveAndTheProgramsFolderUnderProgramFiles) {
    files.PlaceProgram("D:\\Dev\\Code\\Corvantix\\Corvantix.exe");
    environment.Set("ProgramFiles(x86)", "C:\\Program Files (x86)");
    CommonHouseKeeper();
    EXPECT_TRUE(errorState().DebugMode);
    EXPECT_EQ(folders().DefaultBase, "C:\\Program Files\\Zelqor\\");
    EXPECT_EQ(folders().ProgramFolder, kInstall);
    EXPECT_EQ(folders().SharedProdPath, "C:\\Users\\Public\\Documents\\Zelqor\\");
}

TEST_F(WorkingFolders, TheFirstRunCreatesTheWorkingFolderAndCopiesTheInstallFolder) {
    InstallFolderWithMarker();
    CommonHouseKeeper();
    const Folders& f = folders();
    EXPECT_FALSE(errorState().DebugMode);
    EXPECT_TRUE(f.FolderCreated);
    EXPECT_EQ(f.ProdPath, kWork7);
    EXPECT_EQ(f.INIFFN, std::string(kWork7) + "Corvantix.ini");
    EXPECT_EQ(f.DefaultBase, "C:\\Program Files\\Zelqor\\");
    std::vector<std::string> copied;
    for (const std::string& name : files.FileNames(kWork7))
        if (name.rfind("Debug", 0) != 0) copied.push_back(name);  // the trace opened in the install folder
    EXPECT_EQ(copied, (std::vector<std::string>{InstallMarkerFile, "README.txt"}))
        << "neither the program file nor a .bak file is kept";
    EXPECT_TRUE(Traced("VistaMsg: copying done"));

    const auto after_first = files.Snapshot();
    ResetFolders();
    folders().IniFileName = "Corvantix.ini";
    CommonHouseKeeper();
    EXPECT_FALSE(folders().FolderCreated);
    EXPECT_EQ(folders().INIFFN, std::string(kWork7) + "Corvantix.ini");
    auto after_second = files.Snapshot();
    after_second.erase(traceState().LogPath);
    auto first_without_trace = after_first;
    first_without_trace.erase(traceState().LogPath);
    EXPECT_EQ(after_second, first_without_trace) << "a second run changes nothing";
}

TEST_F(WorkingFolders, OnlyAnInstallFolderIsCopied) {
    files.AddFile(std::string(kInstall) + "CMakeCache.txt", "a build tree");
    CommonHouseKeeper();
    EXPECT_TRUE(folders().FolderCreated);
    EXPECT_TRUE(files.FileNames(kWork7).empty());
    EXPECT_TRUE(Traced("holds no corvantix.install, so it is not an install folder"));
    EXPECT_EQ(folders().INIFFN, std::string(kWork7) + "Corvantix.ini");
}

TEST_F(WorkingFolders, TheProgramOnAnotherDrive) {
    files.PlaceProgram("D:\\Apps\\Corvantix\\Corvantix.exe");
    CommonHouseKeeper();
    EXPECT_EQ(folders().DefaultBase, "D:\\Program Files\\Zelqor\\");
    EXPECT_EQ(folders().SharedProdPath, "D:\\Users\\Public\\Documents\\Zelqor\\");
    EXPECT_EQ(folders().ProdPath, kWork7);
    EXPECT_TRUE(files.FolderExists(kWork7));

    // Before Vista the working folder follows the program's drive, and nothing creates it there.
    ResetFolders();
    folders().IniFileName = "Corvantix.ini";
    Windows("Microsoft Windows XP", "5.1");
    environment.Set("ALLUSERSPROFILE", "C:\\ProgramData");
    files.AddFolder("C:\\ProgramData\\Documents");
    CommonHouseKeeper();
    EXPECT_EQ(folders().ProdPath, "D:\\ProgramData\\Documents\\Zelqor\\Corvantix\\");
    EXPECT_FALSE(files.FolderExists(folders().ProdPath));
}

TEST_F(WorkingFolders, AFailedCopyAnsweredYesWorksInTheInstallFolderAndNoEnds) {
    for (int answer : {AnswerYes, AnswerNo}) {
        SCOPED_TRACE(answer == AnswerYes ? "Yes" : "No");
        ResetFolders();
        folders().IniFileName = "Corvantix.ini";
        files = platform::MemoryFileSystem();
        platform::LayOutWindowsFolders(files, environment);
        InstallFolderWithMarker();
        files.before = [](platform::MemoryFileSystem::Op op, const std::string& path) {
            if (op == platform::MemoryFileSystem::Op::Copy && path.ends_with("README.txt"))
                throw platform::RunTimeError(platform::fileerr::PermissionDenied, "Permission denied");
        };
        boxes.Expect(answer, "Could not create/copy program files data to Shared Docs. Using Program Files.");
        if (answer == AnswerNo) {
            EXPECT_THROW(CommonHouseKeeper(), platform::ProgramEnded);
            continue;
        }
        CommonHouseKeeper();
        EXPECT_EQ(folders().ProdPath, kInstall);
        EXPECT_EQ(folders().INIFFN, std::string(kWork7) + "Corvantix.ini");
        EXPECT_NE(boxes.Shown().back().prompt.find("Get INI FFn err=70 Permission denied"), std::string::npos);
    }
}

TEST_F(WorkingFolders, AMissingSharedFolderIsReportedAndLeavesAWorkingFolderThatExists) {
    platform::MemoryFileSystem bare;  // no public documents folder
    platform::ScopedSeams seams(platform::Seams{.files = &bare});
    boxes.Expect(platform::box::AnswerOk,
                 "Common HouseKeeper ErrX=76 Path not found: C:\\Users\\Public\\Documents\\Zelqor\\ "
                 "Folder=C:\\Users\\Public\\Documents\\Zelqor\\");
    CommonHouseKeeper();
    EXPECT_EQ(boxes.Shown().at(0).style, platform::box::Critical);
    EXPECT_EQ(folders().ProdPath, kInstall);
    EXPECT_TRUE(bare.FolderExists(folders().ProdPath));
}
