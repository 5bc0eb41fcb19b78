#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files.h"
#include "platform/runtime_error.h"
#include "test_environment.h"

using namespace platform;

namespace {

int32_t ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& e) {
        return e.number;
    }
    return 0;
}

// The same cases run on both sides: what the program relies on must not depend on the side.
struct Side {
    std::string name;
    std::function<std::unique_ptr<FileSystem>(const std::filesystem::path& temp)> make;
};

class BothSides : public ::testing::TestWithParam<Side> {
protected:
    testsupport::TempFolder temp;
    std::unique_ptr<FileSystem> fs = GetParam().make(temp.path());
};

}  // namespace

TEST(FilePaths, AbsolutePathsAndPatterns) {
    EXPECT_EQ(AbsolutePath("c:\\Users\\kim\\"), "C:\\Users\\kim");
    EXPECT_EQ(AbsolutePath("C:/Users/./kim/../Public"), "C:\\Users\\Public");
    EXPECT_EQ(AbsolutePath("\\Windows"), "C:\\Windows");
    EXPECT_EQ(AbsolutePath("Documents\\x"), std::string(ProgramFolderPath) + "\\Documents\\x");
    EXPECT_EQ(AbsolutePath("D:\\"), "D:");

    struct Row {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Row rows[] = {
        {"Corvantix.exe", "*.*", true}, {"README", "*.*", true},   {"a.bak", "*.BAK", true},
        {"a.bak.txt", "*.bak", false},  {"abc", "a?c", true},      {"ac", "a?c", false},
        {"README", "*.txt", false},     {"x.ini", "x.*", true},    {"x", "x.*", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " ~ " + row.pattern);
        EXPECT_EQ(MatchesFilePattern(row.name, row.pattern), row.matches);
    }
}

TEST_P(BothSides, OperationsAndTheirErrorNumbers) {
    fs->CreateFolder("C:\\Work");
    auto out = fs->Open("c:\\work\\A.txt", OpenMode::Output);
    out->Write("one\r\n");
    out->Sync();
    out->Close();
    fs->Open("C:\\WORK\\a.TXT", OpenMode::Append)->Write("two");
    EXPECT_EQ(fs->ReadAll("C:\\Work\\A.txt"), "one\r\ntwo");
    EXPECT_EQ(fs->FileSize("C:\\Work\\a.txt"), 8);
    EXPECT_TRUE(fs->FileExists("C:\\work\\a.txt"));
    EXPECT_FALSE(fs->FolderExists("C:\\work\\a.txt"));
    EXPECT_TRUE(fs->FolderExists("C:\\WORK\\"));

    fs->Open("C:\\Work\\b.txt", OpenMode::Output)->Write("b");
    struct Row {
        const char* what;
        std::function<void()> action;
        int32_t number;
    };
    const Row rows[] = {
        {"read a missing file", [&] { fs->ReadAll("C:\\Work\\none"); }, fileerr::FileNotFound},
        {"size of a missing file", [&] { fs->FileSize("C:\\Work\\none"); }, fileerr::FileNotFound},
        {"delete a missing file", [&] { fs->Delete("C:\\Work\\none"); }, fileerr::FileNotFound},
        {"open in a missing folder", [&] { fs->Open("C:\\No\\x", OpenMode::Output); }, fileerr::PathNotFound},
        {"move onto a file", [&] { fs->Move("C:\\Work\\a.txt", "C:\\Work\\B.TXT"); }, fileerr::FileAlreadyExists},
        {"move a missing file", [&] { fs->Move("C:\\Work\\none", "C:\\Work\\c"); }, fileerr::FileNotFound},
        {"create an existing folder", [&] { fs->CreateFolder("C:\\work"); }, fileerr::PathFileAccess},
        {"create below a missing folder", [&] { fs->CreateFolder("C:\\No\\Deeper"); }, fileerr::PathNotFound},
        {"list a missing folder", [&] { fs->FileNames("C:\\No"); }, fileerr::PathNotFound},
        {"delete by a pattern nothing matches", [&] { DeleteMatching(*fs, "C:\\Work\\*.bak"); }, fileerr::FileNotFound},
        {"copy into a missing folder", [&] { CopyMatching(*fs, "C:\\Work\\*.*", "C:\\No\\"); }, fileerr::PathNotFound},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ErrorOf(row.action), row.number);
    }
    EXPECT_EQ(fs->ReadAll("C:\\Work\\a.txt"), "one\r\ntwo") << "a refused move changes nothing";

    fs->Move("C:\\Work\\a.txt", "C:\\Work\\c.txt");
    fs->Replace("C:\\Work\\c.txt", "C:\\Work\\b.txt");
    EXPECT_EQ(fs->FileNames("C:\\Work"), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(fs->ReadAll("C:\\Work\\b.txt"), "one\r\ntwo");
}

TEST_P(BothSides, CopyAndDeleteByPatternTakeFilesButNoSubFolders) {
    fs->CreateFolder("C:\\From");
    fs->CreateFolder("C:\\From\\Sub");
    fs->CreateFolder("C:\\To");
    for (const char* name : {"x.ini", "README", "old.bak"}) fs->Open(std::string("C:\\From\\") + name, OpenMode::Output)->Write(name);
    fs->Open("C:\\From\\Sub\\deep.txt", OpenMode::Output)->Write("deep");
    fs->Open("C:\\To\\x.ini", OpenMode::Output)->Write("older");

    CopyMatching(*fs, "C:\\From\\*.*", "C:\\To");
    EXPECT_EQ(fs->FileNames("C:\\To"), (std::vector<std::string>{"old.bak", "README", "x.ini"}));
    EXPECT_EQ(fs->ReadAll("C:\\To\\x.ini"), "x.ini") << "copies overwrite";
    EXPECT_FALSE(fs->FolderExists("C:\\To\\Sub"));

    DeleteMatching(*fs, "C:\\To\\*.BAK");
    EXPECT_EQ(fs->FileNames("C:\\To"), (std::vector<std::string>{"README", "x.ini"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BothSides,
    ::testing::Values(
        Side{"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryFileSystem>(); }},
        Side{"Real",
             [](const std::filesystem::path& temp) {
                 std::filesystem::create_directories(temp / "bin");
                 return std::make_unique<RealFileSystem>((temp / "prefix").string(),
                                                         (temp / "bin").string(), "corvantix");
             }}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(RealFiles, DrivesLiveUnderThePrefixAndTheProgramFolderIsTheExecutables) {
    testsupport::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "bin");
    std::ofstream(temp.path() / "bin" / "corvantix") << "elf";
    std::filesystem::create_directories(temp.path() / "prefix" / "drive_d" / "Data");
    RealFileSystem fs((temp.path() / "prefix").string(), (temp.path() / "bin").string(), "corvantix");

    EXPECT_EQ(fs.ProgramFile(), std::string(ProgramFolderPath) + "\\corvantix");
    EXPECT_EQ(fs.ReadAll("c:\\program files\\ZELQOR\\corvantix\\CORVANTIX"), "elf");
    EXPECT_EQ(fs.HostPath("C:\\Users\\kim"), (temp.path() / "prefix" / "drive_c" / "Users" / "kim").string());
    EXPECT_EQ(fs.HostPath("d:\\DATA\\x"), (temp.path() / "prefix" / "drive_d" / "Data" / "x").string())
        << "an existing name is found in whatever case it was made";
    EXPECT_EQ(ErrorOf([&] { fs.CreateFolder("E:\\x"); }), fileerr::PathNotFound) << "no drive E:";
}

TEST(MemoryFiles, AHeldFileRefusesEveryOperationUntilReleased) {
    MemoryFileSystem fs;
    fs.AddFile("C:\\Work\\x.ini", "old");
    fs.Hold("c:\\work\\X.INI");
    EXPECT_EQ(ErrorOf([&] { fs.ReadAll("C:\\Work\\x.ini"); }), fileerr::PermissionDenied);
    EXPECT_EQ(ErrorOf([&] { fs.Open("C:\\Work\\x.ini", OpenMode::Output); }), fileerr::PermissionDenied);
    EXPECT_EQ(ErrorOf([&] { fs.Move("C:\\Work\\x.ini", "C:\\Work\\y"); }), fileerr::PermissionDenied);
    EXPECT_EQ(ErrorOf([&] { fs.Delete("C:\\Work\\x.ini"); }), fileerr::PermissionDenied);
    fs.Hold("C:\\Work\\x.ini", false);
    EXPECT_EQ(fs.ReadAll("C:\\Work\\x.ini"), "old");
}
