#pragma once
// A first start of the program through its own entry on a fresh Windows 7 machine for the user
// kim: the working folder with a settings file in it (the design values, with the changes a test
// asks for), the simulated package with the bundled company, and its windows on a simulated
// desktop. The splash form's progress texts are recorded as each is painted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "platform/sdk/session_manager.h"
#include "services/trace.h"
#include "startup/startup.h"
#include "test_environment.h"

class StartUpTest : public testsupport::ProgramTest {
protected:
    StartUpTest()
        : package(qbsim::Company::Load(qbsim::CompanyFilePath())),
          installed([this] { return package.simulator(); }),
          screen(package.Desktop()) {
        platform::LayOutWindowsFolders(files, environment);
        files.AddFolder(testsupport::PublicMakerFolder);
        files.AddFolder(WorkFolder);
        platform::frmSplash().on_refresh = [this](platform::Form& splash) {
            splash_texts.push_back(splash.Get("lblCopyright").text);
        };
    }

    // A table's next row starts the program afresh on the same machine.
    void ResetForTable() {
        testsupport::ResetModuleState();
        package.simulator()->ClearLog();
        if (files.FileExists(SettingsFile())) files.Delete(SettingsFile());
        if (files.FileExists(services::traceState().LogPath)) files.Delete(services::traceState().LogPath);
        platform::frmSplash().on_refresh = [this](platform::Form& splash) {
            splash_texts.push_back(splash.Get("lblCopyright").text);
        };
        splash_texts.clear();
    }

    // The design settings file with these keys of the main form's section set to new values.
    static std::string DesignSettings() {
        return testsupport::ReadFile(testsupport::SourcePath("tests/services/data/design_settings.ini"));
    }
    // Records the design file does not hold (a chosen sort field) go first in the main section.
    static std::string SettingsWith(const std::map<std::string, std::string>& changes,
                                    const std::vector<std::string>& added = {}) {
        std::string text = DesignSettings();
        for (const std::string& record : added) {
            const size_t section = text.find("[frmMain]\r\n") + 11;
            text.insert(section, record + "\r\n");
        }
        for (const auto& [key, value] : changes) {
            const size_t at = text.find("\r\n" + key + "=");
            if (at == std::string::npos) throw std::logic_error("no setting " + key);
            const size_t start = at + 2 + key.size() + 1;
            text.replace(start, text.find("\r\n", start) - start, value);
        }
        return text;
    }
    void Settings(const std::map<std::string, std::string>& changes,
                  const std::vector<std::string>& added = {}) {
        files.AddFile(SettingsFile(), SettingsWith(changes, added));
    }
    static std::string SettingsFile() { return std::string(WorkFolder) + "Corvantix.ini"; }

    // The requests the package answered, by element name, in order.
    std::vector<std::string> Requests() const {
        std::vector<std::string> names;
        for (const auto& request : package.simulator()->Requests()) names.push_back(request.name);
        return names;
    }


    qbsim::Package package;
    sdk::ScopedPackage installed;
    desktop::ScopedDesktop screen;
    std::vector<std::string> splash_texts;
};
