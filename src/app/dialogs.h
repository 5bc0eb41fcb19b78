#pragma once
// The handlers of the splash form's frame, the internal settings form's buttons and the three forms nothing opens
// (about, agreement, read-me), over the forms model.
#include <string>

namespace app {

// The product's web page, opened by a click on the splash's frame.
inline constexpr const char* kProductWebAddress = "https://www.corvantix.example/";

struct DialogsState {
    bool ReadMeAccepted = false;  // the read-me form's answer; nothing reads it
};
DialogsState& dialogs();
void ResetDialogs();

// Installs the handlers of frmSplash, frmInternal, frmAbout, frmEUA and frmReadMe (the loads of
// the splash and internal settings forms are the start-up's).
void InstallDialogHandlers();

void Frame1_Click();
void frmInternal_cmdClose_Click();
void frmInternal_cmdReturn_Click();
// The close box of the internal settings form: it hides, as Return does, and keeps its edits.
void frmInternal_CloseBox();

void frmAbout_Load();
void StartSysInfo();
void frmEUA_Load();

}  // namespace app
