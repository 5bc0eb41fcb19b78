#pragma once
// A toolkit-free model of the forms' tagged controls: the main form frmMain and the internal
// settings form frmInternal. The controls' values are the program's configuration; the settings
// store saves them under their tags and the subsystems read and write them here. The window
// toolkit's forms bind to this model; nothing here depends on a toolkit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind { CheckBox, OptionButton, TextBox, Label, ComboBox, ListBox, CommandButton };

struct Control {
    std::string name;
    int index = -1;  // element of a control array; -1 when the control is not in one
    ControlKind kind = ControlKind::Label;
    std::string tag;    // key under which the settings store saves the value; "" for no setting
    std::string group;  // option buttons: the group of which exactly one is chosen
    std::string caption;
    int value = 0;     // check box 0/1, option button 1 when chosen
    std::string text;  // text box text, label caption, combo box text
    std::vector<std::string> items;  // combo box and list box entries
    std::vector<bool> checked;       // check-box list: one flag per entry
    int list_index = -1;             // combo box: the chosen entry
    int style = 0;                   // combo box 2: drop-down list; list box 1: check boxes
    bool visible = true;
    bool enabled = true;
    int32_t fore_color = 0;  // the text colour

    // Check-box list entries by their text.
    bool IsItemChecked(const std::string& item) const;
    void SetItemChecked(const std::string& item, bool on);
};

struct FormGeometry {
    int left = 0, top = 0, width = 0, height = 0;  // twips
};

struct Form {
    std::string name;
    std::vector<Control> controls;
    bool loaded = false;
    bool visible = false;
    bool top_most = false;
    bool busy_cursor = false;  // the hourglass is shown over the form
    int32_t back_color = 0x8000000F;  // the system's button-face colour
    std::string caption;
    FormGeometry geometry;
    std::function<void(Form&)> on_load;    // the form's load, run at its first use
    std::function<void(Form&)> on_unload;  // the form's unload handler

    // Reading or writing a control is a use of the form: an unloaded form is loaded first.
    Control& Get(const std::string& name, int index = -1);
    // Chooses an option button; the others of its group are cleared.
    void Choose(const std::string& name);
    bool IsChosen(const std::string& name);
    void Load();
    void Unload();
};

// The main form's colour and caption as its load left them; the application message box
// restores them after a box.
struct MainWindowLayout {
    int32_t MainBackColor = 0;
    std::string MainCaption;
};

// The timing labels of the main form (pauses after keys, before and after the package's steps):
// whole milliseconds from 0 to MaxDelayMs, the range the settings page accepts.
inline constexpr int MaxDelayMs = 10000;
bool IsDelayLabel(const Control& c);

Form& frmMain();
Form& frmInternal();
Form& frmSplash();  // the start-up splash form; it has no tagged controls
MainWindowLayout& mainWindowLayout();

// Puts the forms and the layout back to their design state, unloaded.
void ResetForms();

}  // namespace platform
