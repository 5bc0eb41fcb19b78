#include "app/widgets/run_here.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/widgets/click_script.h"
#include "app/widgets/package_window.h"
#include "app/widgets/qt_platform.h"
#include "app/widgets/strip_window.h"
#include "platform/desktop/desktop.h"
#include "platform/forms.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "platform/sdk/session_manager.h"
#include "qb/item_query.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "services/errors.h"
#include "services/folders.h"

namespace app {

namespace {

bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The working folder until the start-up works it out from the platform's folders.
std::string WorkingFolder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = data_home && *data_home ? std::filesystem::path(data_home)
                                       : home && *home ? std::filesystem::path(home) / ".local/share"
                                                       : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / "Corvantix";
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

// What the start-up loads before the strip is shown: the session and the active templates.
// Stands in for the program's own start-up sequence until that sequence drives the forms.
void StartStrip() {
    services::folders().ProdPath = WorkingFolder();
    services::errorState().DebugLevel = "8";
    platform::frmMain().Load();
    if (!qb::QBOpen(2)) return;
    qb::ResetTemplateNames();
    qb::TemplateQuerySub();
    qb::CopyActiveTemplates();
}

}  // namespace

int RunOnThisMachine(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "corvantix: no display to open windows on (set DISPLAY, or run with "
                     "QT_QPA_PLATFORM=offscreen)\n");
        return 2;
    }
    QApplication application(argc, argv);
    InstallQtSeams();

    qbsim::Package package(qbsim::Company::Load(qbsim::CompanyFilePath()));
    package.simulator()->SetSaveEachChange(true);
    sdk::InstallPackage([&package] { return package.simulator(); });
    desktop::Install(package.Desktop());

    PackageWindow package_window(package);
    package_window.move(40, 80);
    package_window.show();

    StartStrip();
    StripWindow strip;
    strip.show();

    ClickScript script(ClickScriptFromEnvironment(), &package_window);
    script.Start();
    return application.exec();
}

}  // namespace app
