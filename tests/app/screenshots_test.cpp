// A picture of every layout, settings page and form, saved under the build folder for people to
// look at (the README shows the current ones). A picture that is one flat colour, or two layouts
// that come out the same, mean the widgets no longer show the model.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "app/widgets/package_window.h"
#include "main_window_fixture.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "platform/sdk/session_manager.h"

namespace {

bool IsFlat(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

QString ScreenFolder() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QString(CORVANTIX_SCREENSHOTS) + QString("/%1x%2").arg(size.width()).arg(size.height());
}

class Screenshots : public MainWindowTest {
protected:
    Screenshots() : folder(ScreenFolder()) {
        QDir().mkpath(folder);
    }
    QImage Shot(QWidget& widget, const QString& name) {
        const QImage image = widget.grab().toImage();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        if (image.isNull()) return image;
        EXPECT_FALSE(IsFlat(image)) << name.toStdString() << " is blank";
        EXPECT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
        return image;
    }
    QImage ShotOfForm(platform::Form& form, const QString& name) {
        app::FormWindow window(form);
        form.Show();
        app::SyncAllForms();
        return Shot(window, name);
    }
    const QString folder;
};

TEST_F(Screenshots, OfEveryLayoutAndPageDifferOneFromAnother) {
    services::errorState().DebugMode = true;  // every page shows
    const QImage compact = Shot(*main, "layout-compact");
    Main("chkCompressedWindow").value = 1;
    app::doCompressCheck();
    app::SyncAllForms();
    const QImage compressed = Shot(*main, "layout-compressed");
    Click("cmdExpand");
    std::vector<QImage> pages;
    for (int page = 0; page < 8; ++page) {
        Main("SSTab1").current_tab = page;
        app::SyncAllForms();
        pages.push_back(Shot(*main, QString("layout-expanded-tab%1").arg(page)));
    }
    EXPECT_NE(compact, compressed);
    EXPECT_NE(compact.size(), pages[0].size());
    // Tabs 4 and 7 are empty pages; every other page shows its own controls.
    for (int page : {1, 2, 3, 5, 6}) EXPECT_NE(pages[0], pages[static_cast<size_t>(page)]) << "tab " << page;
}

TEST_F(Screenshots, OfTheOtherForms) {
    files.AddFile(std::string(WorkFolder) + "EUA.txt", "This agreement is between you and Zelqor.\n");
    const QImage splash = ShotOfForm(platform::frmSplash(), "form-splash");
    const QImage internal = ShotOfForm(platform::frmInternal(), "form-internal");
    const QImage about = ShotOfForm(platform::frmAbout(), "form-about");
    const QImage agreement = ShotOfForm(platform::frmEUA(), "form-agreement");
    const QImage read_me = ShotOfForm(platform::frmReadMe(), "form-readme");
    EXPECT_NE(agreement, read_me);
    EXPECT_NE(splash, about);
}

TEST_F(Screenshots, OfThePackagesWindowWithAnOpenInvoice) {
    qbsim::Package package(qbsim::Company::Load(qbsim::CompanyFilePath()));
    sdk::ScopedPackage installed([&] { return package.simulator(); });
    desktop::ScopedDesktop desktop_seam(package.Desktop());
    app::PackageWindow window(package);
    window.show();
    const QImage empty = Shot(window, "package-window");
    ASSERT_TRUE(window.OpenByNumber("Invoice", "1001"));
    EXPECT_NE(empty, Shot(window, "package-window-invoice"));
}

}  // namespace
