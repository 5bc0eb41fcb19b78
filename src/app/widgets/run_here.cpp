#include "app/widgets/run_here.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/widgets/click_script.h"
#include "app/widgets/package_window.h"
#include "app/widgets/qt_platform.h"
#include "app/widgets/form_window.h"
#include "platform/desktop/desktop.h"
#include "platform/forms.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "platform/sdk/session_manager.h"
#include "services/settings.h"
#include "startup/startup.h"

namespace app {

namespace {

bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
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

    InstallMainWindowHandlers();
    InstallDialogHandlers();
    FormWindow splash(platform::frmSplash());
    FormWindow main(platform::frmMain(), frmMain_CloseBox);
    FormWindow internal(platform::frmInternal(), frmInternal_CloseBox);
    FormWindow about(platform::frmAbout());
    FormWindow agreement(platform::frmEUA());
    FormWindow read_me(platform::frmReadMe());
    main.SetAfterSync([&main] { AfterMainWindowSync(main); });
    mainWindow().WriteSettings = [] { services::SaveAllSettings(); };
    startup::Main();
    SyncAllForms();

    ClickScript script(ClickScriptFromEnvironment(), &package_window);
    script.Start();
    return application.exec();
}

}  // namespace app
