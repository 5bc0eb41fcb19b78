#pragma once
// The environment every test of the program's behaviour runs in: a manual clock, message boxes
// answered from a script (an unexpected box fails the test), a scripted event pump, a process end
// that throws ProgramEnded, a file system in memory, a Windows 7 environment for the user "kim",
// a registry in memory seeded as Windows 7 seeds it, a 1 920 x 1 080 screen, a launcher that
// records what it was asked to start, and every module's state back at its start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/seams.h"

namespace testsupport {

// The program's working folder, and its maker's folder above it, in the public documents of the
// Windows 7 environment these tests run in.
inline constexpr const char* PublicMakerFolder = "C:\\Users\\Public\\Documents\\Zelqor\\";
inline constexpr const char* PublicWorkFolder = "C:\\Users\\Public\\Documents\\Zelqor\\Corvantix\\";

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;

    static constexpr const char* WorkFolder = PublicWorkFolder;

    // The lines of this run's trace file, without their CR LF.
    std::vector<std::string> TraceLines();
    bool Traced(const std::string& message);

    platform::ManualClock clock;
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedEventPump events;
    platform::TestProcessControl process;
    platform::MemoryFileSystem files;
    platform::Environment environment = platform::Environment::Windows7("kim");
    platform::MemoryRegistry registry;
    platform::FixedScreen display{1920, 1080};
    platform::RecordingLauncher launcher;

private:
    platform::ScopedSeams seams_;
};

// A fresh, empty folder under the system's temporary folder, removed at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    // The folder as the program keeps folder values: with a trailing separator.
    std::string WithSeparator() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

// Every module's record back at its start, as a fresh program has it.
void ResetModuleState();

std::string ReadFile(const std::filesystem::path& path);
std::filesystem::path SourcePath(const std::string& relative);

}  // namespace testsupport
