// The installed program as a user starts it, in a process of its own on Qt's offscreen platform:
// it starts on the bundled company, a click script opens an invoice in the package's window,
// chooses the sort criteria, presses Sort and Save Settings, and ends with End answered Yes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e_fixture.h"
#include "test_environment.h"

extern char** environ;

namespace {

struct Finished {
    bool ended = false;  // false: still running when the time was up (and killed)
    int status = -1;
};

// Runs program with the extra environment; gives it `limit` to end by itself.
Finished RunProgram(const std::filesystem::path& program, const std::vector<std::string>& extra_env,
                    std::chrono::seconds limit) {
    std::vector<std::string> env_text(extra_env);
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, env.data()) != 0) return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return {true, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(InstalledProgram, SortsTheOpenInvoiceSavesTheSettingsAndEndsWithStatusZero) {
    const std::filesystem::path folder = CORVANTIX_INSTALLED_FOLDER;
    ASSERT_TRUE(std::filesystem::exists(folder / "corvantix.install"));
    testsupport::TempFolder work;
    const auto company = work.path() / "company.xml";
    std::filesystem::copy_file(folder / "sample_company.xml", company);
    const auto before = *qbsim::Company::Load(company).FindTxnByRefNumber(qbsim::TxnKind::Invoice, "1001");
    WriteText(work.path() / "clicks.txt",
              "choose cboSortField(0) Item Name\n"
              "choose cboSortField(1) Desc\n"
              "open Invoice 1001\n"
              "click cmdGo\n"
              "click cmdSave\n"
              "click cmdEnd\n"
              "answer 6\n");

    const Finished run = RunProgram(folder / "corvantix",
                                    {"QT_QPA_PLATFORM=offscreen",
                                     "CORVANTIX_COMPANY=" + company.string(),
                                     "CORVANTIX_CLICK_SCRIPT=" + (work.path() / "clicks.txt").string(),
                                     "XDG_DATA_HOME=" + (work.path() / "data").string(),
                                     "HOME=" + work.path().string()},
                                    std::chrono::seconds(120));
    ASSERT_TRUE(run.ended) << "the program did not end";
    EXPECT_EQ(run.status, 0);

    const auto after = *qbsim::Company::Load(company).FindTxn(qbsim::TxnKind::Invoice, before.txn_id);
    const auto expected = e2e::ExpectedLines(before.lines);
    ASSERT_EQ(after.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(after.lines[i].item_full_name, expected[i].item_full_name) << "line " << i;
        EXPECT_EQ(after.lines[i].desc, expected[i].desc) << "line " << i;
    }
    // The working folder on the simulated drive C: under the data folder, the first run's copy
    // of the program's folder in it.
    const auto working = work.path() / "data/corvantix/drive_c/Users/Public/Documents/Zelqor/Corvantix";
    EXPECT_TRUE(std::filesystem::exists(working / "sample_company.xml"));
    const auto settings = working / "Corvantix.ini";
    ASSERT_TRUE(std::filesystem::exists(settings));
    const std::string saved = testsupport::ReadFile(settings);
    EXPECT_NE(saved.find("cboSortField(0)=Item Name"), std::string::npos);
    EXPECT_NE(saved.find("cboSortField(1)=Desc"), std::string::npos);
}
