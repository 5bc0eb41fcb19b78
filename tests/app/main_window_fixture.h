#pragma once
// The main window on real widgets over the loaded forms model, on the offscreen platform's
// screen (its size is the test run's): the strip laid out as the load leaves it, every handler
// installed, and a settings writer that records what each save would write.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/widgets/form_window.h"
#include "app/widgets/qt_platform.h"
#include "loaded_program.h"
#include "platform/forms.h"
#include "sort/sort_command.h"
#include "startup/main_form_load.h"

// What one save wrote of the values the tests look at.
struct SavedSettings {
    std::string screen_left, screen_top;
    int internal_eua_accepted = 0;
};

class MainWindowTest : public testsupport::LoadedProgramTest {
protected:
    MainWindowTest() {
        app::InstallMainWindowHandlers();
        app::InstallDialogHandlers();
        app::mainWindow().WriteSettings = [this] {
            saves.push_back({Main("lblScreenLeft").text, Main("lblScreenTop").text,
                             platform::frmInternal().Get("chkEUAAccepted").value});
        };
        LoadStrip();
        main = std::make_unique<app::FormWindow>(platform::frmMain(), app::frmMain_CloseBox);
        internal = std::make_unique<app::FormWindow>(platform::frmInternal(), app::frmInternal_CloseBox);
        main->SetAfterSync([this] { app::AfterMainWindowSync(*main); });
        platform::frmMain().Show();
        app::SyncAllForms();
    }
    ~MainWindowTest() override {
        internal.reset();
        main.reset();
        app::EndedInAnEvent().reset();
    }

    // The load's part that the layouts rest on: the compact strip at the screen's right edge,
    // its position recorded, the layout chosen by "Compressed Window".
    void LoadStrip() {
        startup::TakeStripLayout(platform::frmMain());
        startup::PlaceAtRightEdge(platform::frmMain());
        Main("lblScreenLeft").text = std::to_string(platform::frmMain().geometry.left);
        Main("lblScreenTop").text = std::to_string(platform::frmMain().geometry.top);
        app::doCompressCheck();
        startup::mainFormState().FormLoaded = true;
    }

    static platform::Control& Main(const char* name, int index = -1) {
        return platform::frmMain().Get(name, index);
    }
    template <class W = QWidget>
    W* Widget(const char* name, int index = -1) const {
        return qobject_cast<W*>(main->Widget(name, index));
    }
    // The screen in twips as the program sees it.
    static platform::ScreenSize Screen() { return platform::screen().PrimarySize(); }
    void Click(const char* name) { QTest::mouseClick(Widget(name), Qt::LeftButton); }

    app::QtScreen qt_screen;
    platform::ScopedSeams screen_seam{platform::Seams{.screen = &qt_screen}};
    std::vector<SavedSettings> saves;
    std::unique_ptr<app::FormWindow> main;
    std::unique_ptr<app::FormWindow> internal;
};
