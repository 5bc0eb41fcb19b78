#include "app/widgets/run_here.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "platform/version.h"
#include "qb/company.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/message_box.h"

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

// The main form's load as far as the strip needs it: the session, the sort-field lists, the
// active templates, the compact geometry at the screen's right edge, the caption, the layout and
// the tabs outside developer mode. Stands in for the program's own start-up sequence until that
// sequence drives the forms.
void StartStrip() {
    services::folders().ProdPath = WorkingFolder();
    services::errorState().DebugLevel = "8";
    platform::Form& splash = platform::frmSplash();
    splash.Show();
    splash.Refresh();
    platform::Form& main = platform::frmMain();
    main.Load();
    main.Get("lblCopyright").text = platform::ProgramVersion().legal_notice;
    TakeStripLayout();
    main.Get("lblScreenLeft").text = std::to_string(main.geometry.left);
    main.Get("lblScreenTop").text = std::to_string(main.geometry.top);
    if (qb::QBOpen(2)) {
        for (int i = 0; i < 5; ++i)
            main.Get("cboSortField", i).items = {"",    "Amount", "Item Name", "Item Full Name",
                                                 "Desc", "Class",  "Qty",       "Price",
                                                 "Tax Code", "Other1", "Other2"};
        qb::ResetTemplateNames();
        qb::TemplateQuerySub();
        qb::CopyActiveTemplates();
    }
    if (main.Get("chkAlwaysOnTop").value == 1) services::SetFormTopMost(main);
    const platform::VersionInfo& v = platform::ProgramVersion();
    main.caption = std::string(platform::MainFormDesignCaption) + " B" + std::to_string(v.major) + "." +
                   std::to_string(v.minor) + "." + std::to_string(v.revision) + " for " +
                   qb::companyRecord().QBCompanyName;
    doCompressCheck();
    platform::Control& tabs = main.Get("SSTab1");
    for (size_t i = 1; i < tabs.tabs.size() && !services::errorState().DebugMode; ++i) {
        const std::string& caption = tabs.tabs[i].caption;
        if (caption.rfind("Tab ", 0) == 0 || caption.rfind("Inter", 0) == 0) tabs.tabs[i].visible = false;
    }
    platform::mainWindowLayout().MainCaption = main.caption;
    splash.Unload();
    mainWindow().FormLoaded = true;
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
    FormWindow main(platform::frmMain());
    FormWindow internal(platform::frmInternal(), frmInternal_CloseBox);
    FormWindow about(platform::frmAbout());
    FormWindow agreement(platform::frmEUA());
    FormWindow read_me(platform::frmReadMe());
    main.SetAfterSync([&main] { AfterMainWindowSync(main); });
    StartStrip();
    platform::frmMain().Show();
    SyncAllForms();

    ClickScript script(ClickScriptFromEnvironment(), &package_window);
    script.Start();
    return application.exec();
}

}  // namespace app
