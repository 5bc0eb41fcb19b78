#pragma once
// A toolkit-free model of the program's forms and every control on them: the main form frmMain,
// the internal settings form frmInternal, the splash form and the three forms nothing opens
// (frmAbout, frmEUA, frmReadMe). Tagged controls' values are the program's configuration; the
// settings store saves them under their tags and the subsystems read and write them here. Each
// control carries its design geometry (twips, relative to its container) and font, and the
// events the window toolkit sends (click, change, validate, double-click). The toolkit's
// windows bind to this model; nothing here depends on a toolkit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind {
    CheckBox,
    OptionButton,
    TextBox,
    Label,
    ComboBox,
    ListBox,
    CommandButton,
    Frame,
    TabControl,
    Image,
    Grid
};

// Geometry in twips (1/1440 inch; 15 a pixel at 96 dpi). Held in 32 bits: a 2 560-pixel screen
// is 38 400 twips wide, beyond a 16-bit integer.
struct Geometry {
    int32_t left = 0, top = 0, width = 0, height = 0;
};
using FormGeometry = Geometry;

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
};

enum class Alignment { Left, Right, Centre };

// One page of a tab control.
struct Tab {
    std::string caption;
    bool visible = true;
};

struct Control;
using ControlEvent = std::function<void(Control&)>;
// A validate handler sets cancel to refuse the change: the focus stays in the control.
using ValidateEvent = std::function<void(Control&, bool& cancel)>;

struct Control {
    std::string name;
    int index = -1;  // element of a control array; -1 when the control is not in one
    ControlKind kind = ControlKind::Label;
    std::string tag;    // key under which the settings store saves the value; "" for no setting
    std::string group;  // option buttons: the group of which exactly one is chosen
    std::string caption;
    int value = 0;                   // check box 0/1, option button 1 when chosen
    std::string text;                // text box text, label caption, combo box text
    std::vector<std::string> items;  // combo box and list box entries
    std::vector<bool> checked;       // check-box list: one flag per entry
    int list_index = -1;             // combo box: the chosen entry
    int style = 0;                   // combo box 2: drop-down list; list box 1: check boxes
    bool visible = true;
    bool enabled = true;
    int32_t fore_color = 0;  // the text colour
    int32_t back_color = 0x8000000F;

    // Design of the control.
    Geometry geometry;  // relative to its container
    Font font;
    std::string container;     // the frame (or tab page frame) it lies on, "" for the form itself;
    int container_index = -1;  // element of the container's control array
    std::string tool_tip;
    Alignment alignment = Alignment::Left;
    bool auto_size = false;         // labels that size themselves to their caption
    bool multi_line = false;        // text boxes
    bool sorted = false;            // combo and list boxes that keep their entries sorted
    bool default_button = false;    // command button pressed by Enter
    bool cancel_button = false;     // command button pressed by Esc
    bool causes_validation = true;  // false: clicking it runs no other control's validate
    std::vector<Tab> tabs;          // tab control pages
    int current_tab = 0;            // tab control: the page shown

    // Events, installed by the code that owns the form's behaviour; the toolkit raises them.
    ControlEvent on_click;
    ControlEvent on_change;  // text or value changed
    ControlEvent on_dbl_click;
    ValidateEvent on_validate;

    // Check-box list entries by their text.
    bool IsItemChecked(const std::string& item) const;
    void SetItemChecked(const std::string& item, bool on);

    void Click();
    void DblClick();
    // Runs the validate handler; false when it refused the change.
    bool Validate();
    // A new value or text raises the change (and, for check and option buttons, the click, as a
    // check box's click follows every change of its value); setting the same one raises nothing.
    void SetValue(int new_value);
    void SetText(const std::string& new_text);
};

enum class BorderStyle { Sizable, FixedDialog };
enum class StartPosition { Manual, CentreScreen, WindowsDefault };

struct Form {
    std::string name;
    std::vector<Control> controls;
    bool loaded = false;
    bool visible = false;
    bool top_most = false;
    bool busy_cursor = false;         // the hourglass is shown over the form
    int32_t back_color = 0x8000000F;  // the system's button-face colour
    std::string caption;
    Geometry geometry;
    BorderStyle border = BorderStyle::Sizable;
    StartPosition start_position = StartPosition::Manual;
    bool control_box = true;
    bool min_button = true;
    bool max_button = true;
    bool show_in_taskbar = true;
    bool key_preview = false;                  // key presses go to the form before its controls
    bool hidden_by_load = false;  // its load hid it: the show that loaded it leaves it hidden
    std::function<void(Form&)> on_load;        // the form's load, run at its first use
    std::function<void(Form&)> on_unload;      // the form's unload handler
    std::function<void(Form&)> on_refresh;     // the toolkit repaints the form at once
    std::function<void(Form&)> on_show_modal;  // the toolkit runs the form modally until hidden

    // Reading or writing a control is a use of the form: an unloaded form is loaded first.
    Control& Get(const std::string& name, int index = -1);
    // The control as designed, without loading the form: nullptr when the form has none.
    Control* Find(const std::string& name, int index = -1);
    // Chooses an option button; the others of its group are cleared.
    void Choose(const std::string& name);
    bool IsChosen(const std::string& name);
    void Load();
    void Unload();
    // Loads the form when needed and shows it; a modal show returns when the form is hidden.
    void Show(bool modal = false);
    void Hide();
    // Repaints the form at once (the splash form's progress texts while start-up blocks).
    void Refresh();
};

// The strip's geometry as the main form's load took it, for the compact, compressed and
// expanded layouts; only StripHeight changes afterwards. The colour and caption are those the
// application message box restores after a box.
struct MainWindowLayout {
    int32_t MainBackColor = 0;
    std::string MainCaption;
    int32_t StripHeight = 0;
    int32_t CompactHeight = 0;
    int32_t CompactWidth = 0;
    int32_t CompactLeft = 0;
    int32_t EndButtonLeft = 0, EndButtonTop = 0;
    int32_t ExpandButtonLeft = 0, ExpandButtonTop = 0;
    int32_t StatusLabelLeft = 0, StatusLabelTop = 0;
    int32_t SaveButtonLeft = 0, SaveButtonTop = 0;
    int32_t SortButtonFontSize = 0;  // whole points
    Font SortButtonFont;             // as designed, to put back exactly (9.75 points, not 10)
    int32_t SortButtonWidth = 0, SortButtonHeight = 0;
    std::string SortButtonCaption;
};

// The timing labels of the main form (pauses after keys, before and after the package's steps):
// whole milliseconds from 0 to MaxDelayMs, the range the settings page accepts.
inline constexpr int MaxDelayMs = 10000;
bool IsDelayLabel(const Control& c);

// A control of a form as designed, found without loading the form (building the form or
// installing a handler is no use of it); RunTimeError 438 when the form has none.
Control& Designed(Form& form, const std::string& name, int index = -1);

Form& frmMain();
Form& frmInternal();
Form& frmSplash();  // the start-up splash form; it has no tagged controls
Form& frmAbout();
Form& frmEUA();
Form& frmReadMe();
MainWindowLayout& mainWindowLayout();

// The design caption of the main form, before the load adds build and company.
inline constexpr const char* MainFormDesignCaption = "Zelqor's Corvantix";

// Puts the forms and the layout back to their design state, unloaded.
void ResetForms();

}  // namespace platform
