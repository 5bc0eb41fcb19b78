#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/forms.h"
#include "platform/seams.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/working_folders.h"
#include "test_environment.h"

namespace fs = std::filesystem;
using namespace services;

namespace {

// Every file below a folder with its size and time, to tell what a run wrote.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Files(const fs::path& root) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) out[it->path().string()] = {it->file_size(), it->last_write_time()};
    return out;
}

}  // namespace

// The first start on this machine's own file system: nothing exists but the installed program.
class RealPrefix : public testsupport::ProgramTest {
protected:
    RealPrefix()
        : prefix(temp.path() / "prefix"),
          bin(temp.path() / "bin"),
          real(prefix.string(), bin.string(), "corvantix"),
          file_registry((prefix / "registry.reg").string(), "kim"),
          seams(platform::Seams{.files = &real, .registry = &file_registry}) {
        fs::create_directories(bin);
        for (const char* name : {"corvantix", "README.txt", InstallMarkerFile})
            std::ofstream(bin / name) << name;
        platform::LayOutWindowsFolders(real, environment);
        folders().IniFileName = "Corvantix.ini";
    }

    testsupport::TempFolder temp;
    fs::path prefix, bin;
    platform::RealFileSystem real;
    platform::FileRegistry file_registry;
    platform::ScopedSeams seams;
};

TEST_F(RealPrefix, AFirstStartAndASaveWriteOnlyInsideThePrefix) {
    const auto installed = Files(bin);
    const fs::path home_prefix = platform::DataPrefix();
    const bool home_prefix_existed = fs::exists(home_prefix);

    CommonHouseKeeper();
    EXPECT_TRUE(boxes.Shown().empty());
    const std::string work = "C:\\Users\\Public\\Documents\\Zelqor\\Corvantix\\";
    EXPECT_EQ(folders().ProdPath, work);
    EXPECT_EQ(folders().INIFFN, work + "Corvantix.ini");

    errorState().DebugLevel = "8";  // the main form's load sets it, after the folders are settled
    platform::frmMain().Load();
    platform::frmInternal().Load();
    SaveAllSettings();

    const fs::path host_work = real.HostPath(work);
    EXPECT_EQ(host_work.string().rfind(prefix.string(), 0), 0u);
    EXPECT_TRUE(fs::exists(host_work / "Corvantix.ini"));
    EXPECT_TRUE(fs::exists(host_work / "README.txt")) << "the first run's copy of the install folder";
    EXPECT_FALSE(fs::exists(host_work / "corvantix")) << "but not the program";
    EXPECT_EQ(Files(bin), installed) << "nothing is written beside the program";
    for (const auto& [path, stamp] : Files(temp.path()))
        EXPECT_TRUE(path.rfind(prefix.string(), 0) == 0 || path.rfind(bin.string(), 0) == 0) << path;
    EXPECT_EQ(fs::exists(home_prefix), home_prefix_existed) << "the user's own prefix is not touched";
}
