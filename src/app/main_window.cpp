#include "app/main_window.h"

#include <algorithm>
#include <cmath>

#include "platform/forms.h"
#include "platform/seams.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "platform/version.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/numeric.h"
#include "sort/sort_command.h"
#include "startup/main_form_load.h"

namespace app {

namespace {

MainWindowState& State() {
    static MainWindowState state;
    return state;
}

platform::Control& Main(const char* name, int index = -1) { return platform::frmMain().Get(name, index); }

// A position label's number: its leading number, 0 for text that is not one (a settings file
// edited by hand), held to what a window position can be.
int32_t PositionOf(const platform::Control& label) {
    const double value = services::Val(label.text);
    return static_cast<int32_t>(std::clamp(value, -1e9, 1e9));
}

// The saved text of a position held to its limits: outside them the file gets "0" (the load's
// default place); the label keeps the strip's real place.
std::string Limited(const platform::Control& label, int32_t highest) {
    const double value = services::Val(label.text);
    return value < 0 || value > highest ? "0" : label.text;
}

constexpr int32_t kHighestSavedLeft = 16000;
constexpr int32_t kHighestSavedTop = 1000;

}  // namespace

MainWindowState& mainWindow() { return State(); }
void ResetMainWindow() { State() = MainWindowState{}; }

void NoSettingsStore() {
    throw platform::RunTimeError(platform::errnum::InvalidProcedureCall, "no settings store installed");
}

bool doCompressCheck() { return startup::DoCompressCheck(); }

bool DoAlwaysOnTop() {
    if (Main("chkAlwaysOnTop").value == 1)
        services::SetFormTopMost(platform::frmMain());
    else
        services::SetFormNotTopMost(platform::frmMain());
    return true;
}

void cmdExpand_Click() {
    sort::sortCommand().StopRequested = true;
    platform::Form& f = platform::frmMain();
    const platform::MainWindowLayout& layout = platform::mainWindowLayout();
    platform::Control& expand = Main("cmdExpand");
    const platform::ScreenSize screen = platform::screen().PrimarySize();
    if (expand.caption == "Expand") {
        Main("lblScreenLeft").text = std::to_string(f.geometry.left);
        Main("lblScreenTop").text = std::to_string(f.geometry.top);
        f.geometry.top = 0;
        expand.caption = "Collapse";
        // A screen lower or narrower than the window keeps the window whole and on the screen.
        f.geometry.height = std::max(screen.height - layout.StripHeight, layout.StripHeight);
        f.geometry.width = layout.CompactWidth * 4 + 1000;
        f.geometry.left = std::max(0, screen.width - f.geometry.width - 600);
        return;
    }
    f.geometry.width = layout.CompactWidth;
    f.geometry.height = layout.StripHeight;
    expand.caption = "Expand";
    f.geometry.left = PositionOf(Main("lblScreenLeft"));
    f.geometry.top = PositionOf(Main("lblScreenTop"));
    doCompressCheck();
}

void cmdSave_Click() {
    platform::Form& f = platform::frmMain();
    if (!Main("cmdGo").enabled) sort::sortCommand().StopRequested = true;
    platform::Control& left = Main("lblScreenLeft");
    platform::Control& top = Main("lblScreenTop");
    if (Main("cmdExpand").caption == "Expand") {
        left.text = std::to_string(f.geometry.left);
        top.text = std::to_string(f.geometry.top);
    }
    // The labels are where Collapse puts the strip back: only the file gets the limited text.
    const std::string kept_left = left.text, kept_top = top.text;
    left.text = Limited(left, kHighestSavedLeft);
    top.text = Limited(top, kHighestSavedTop);
    State().WriteSettings();
    left.text = kept_left;
    top.text = kept_top;
    Main("lblCopyright").text = "Settings Saved";
}

void cmdEnd_Click() {
    if (services::errorState().DebugMode) return sort::RequestProgramEnd();
    const int answer = platform::boxes().Show(
        {"Are you sure you want to exit?", platform::box::YesNo, std::string(platform::ProductName)});
    services::errorState().MsgAnswer = answer;
    if (answer == platform::box::AnswerNo) {
        State().FocusTo = "cmdGo";
        return;
    }
    sort::RequestProgramEnd();
}

void cmdStop_Click() {
    sort::sortCommand().StopRequested = true;
    Main("cmdStop").caption = "Stopping";
}

void lblCopyright_DblClick() {
    platform::Control& go = Main("cmdGo");
    if (Main("chkMsgIsCmd").value == 1 && go.enabled) go.Click();
}

void fraBase_DblClick(int Index) {
    if (Index != 3) return;
    platform::Form& main = platform::frmMain();
    services::SetFormNotTopMost(main);
    platform::frmInternal().Show(true);
    if (Main("chkAlwaysOnTop").value == 1) services::SetFormTopMost(main);
}

bool txtBlankLines_Validate() {
    platform::Control& box = Main("txtBlankLines");
    box.text = platform::TrimBlanks(box.text);
    if (box.text.empty() || !startup::mainFormState().FormLoaded) return true;
    std::string value = box.text;
    std::string reason;
    if (services::ItemParseEDI(value, 0, 9, false, false, false, &reason)) return true;
    platform::boxes().Show({"Invalid number. Must be between 0-9 " + reason, platform::box::OkOnly,
                            std::string(platform::ProductName)});
    return false;
}

bool txtDebugLevel_Validate() {
    platform::Control& box = Main("txtDebugLevel");
    box.text = platform::TrimBlanks(box.text);
    bool accepted = true;
    const auto refuse = [&] {
        platform::boxes().Show({"Invalid ", platform::box::OkOnly, std::nullopt});
        accepted = false;
    };
    if (box.text.empty() || !services::IsNumericText(box.text)) refuse();
    if (services::Val(box.text) < 0) refuse();
    return accepted;
}

void frmMain_CloseBox() { sort::RequestProgramEnd(); }

void InstallMainWindowHandlers() {
    platform::Form& f = platform::frmMain();
    const auto on_click = [&](const char* name, void (*handler)()) {
        Designed(f, name).on_click = [handler](platform::Control&) { handler(); };
    };
    on_click("cmdGo", sort::cmdGo_Click);
    on_click("cmdExpand", cmdExpand_Click);
    on_click("cmdSave", cmdSave_Click);
    on_click("cmdEnd", cmdEnd_Click);
    on_click("cmdStop", cmdStop_Click);
    Designed(f, "chkAlwaysOnTop").on_click = [](platform::Control&) { DoAlwaysOnTop(); };
    Designed(f, "lblCopyright").on_dbl_click = [](platform::Control&) { lblCopyright_DblClick(); };
    for (int i = 0; i < 8; ++i)
        Designed(f, "fraBase", i).on_dbl_click = [i](platform::Control&) { fraBase_DblClick(i); };
    Designed(f, "txtBlankLines").on_validate = [](platform::Control&, bool& cancel) {
        cancel = !txtBlankLines_Validate();
    };
    Designed(f, "txtDebugLevel").on_validate = [](platform::Control&, bool& cancel) {
        cancel = !txtDebugLevel_Validate();
    };
}

}  // namespace app
