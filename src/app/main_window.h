#pragma once
// The main window's commands and layouts over the forms model: the compact strip, the compressed
// strip and the expanded window with the settings pages; Expand/Collapse, Save Settings, End
// with its question, the hidden Stop, the status line's double-click, the two input checks, the
// "Internal" page's double-click, Always on top and the window's close. The handlers are
// installed on the model's controls, so the window toolkit only raises the controls' events.
// Owns MainWindowState.
#include <functional>
#include <string>

#include "platform/forms.h"

namespace app {

[[noreturn]] void NoSettingsStore();

struct MainWindowState {
    // The control that is to get the focus after a handler (End answered No: "cmdGo"); the
    // window toolkit gives it the focus and clears this.
    std::string FocusTo;
    // Writes the whole settings file (both forms' sections); the start-up installs the settings
    // store's writer. Without one a save fails rather than report a file it did not write.
    std::function<void()> WriteSettings = NoSettingsStore;
};

MainWindowState& mainWindow();
void ResetMainWindow();


// Installs every handler of the main form on the model's controls.
void InstallMainWindowHandlers();

// Lays the strip out compressed or not, by "Compressed Window"; returns True.
bool doCompressCheck();
bool DoAlwaysOnTop();

void cmdExpand_Click();
void cmdSave_Click();
void cmdEnd_Click();
void cmdStop_Click();
void lblCopyright_DblClick();
void fraBase_DblClick(int Index);
// The input checks; false (Cancel) keeps the focus in the box.
bool txtBlankLines_Validate();
bool txtDebugLevel_Validate();
// The window's close box: the program ends without a question (after a running Sort). It is the
// close box's action, not the form's unload handler: the program's end unloads the form itself.
void frmMain_CloseBox();

}  // namespace app
