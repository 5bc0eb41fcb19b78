#pragma once
// The environment every test of the program's behaviour runs in: a manual clock, message boxes
// answered from a script (an unexpected box fails the test), a scripted event pump, a process end
// that throws ProgramEnded, a file system in memory, a Windows 7 environment for the user "kim"
// and a registry in memory seeded as Windows 7 seeds it, and every module's state back at its
// start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/seams.h"

namespace testsupport {

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;

    platform::ManualClock clock;
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedEventPump events;
    platform::TestProcessControl process;
    platform::MemoryFileSystem files;
    platform::Environment environment = platform::Environment::Windows7("kim");
    platform::MemoryRegistry registry;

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

std::string ReadFile(const std::filesystem::path& path);
std::filesystem::path SourcePath(const std::string& relative);

}  // namespace testsupport
