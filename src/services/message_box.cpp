#include "services/message_box.h"

#include "platform/message_box.h"
#include "platform/seams.h"
#include "services/errors.h"

namespace services {

namespace {

// Puts the coloured form back when the box is done, also when showing it failed.
class ColourRestore {
public:
    explicit ColourRestore(platform::Form& form)
        : form_(form), back_color_(form.back_color), caption_(form.caption) {}
    ~ColourRestore() {
        if (&form_ == &platform::frmMain()) {
            const platform::MainWindowLayout& layout = platform::mainWindowLayout();
            form_.back_color = layout.MainBackColor;
            if (!layout.MainCaption.empty()) form_.caption = layout.MainCaption;
        } else {
            form_.back_color = back_color_;
            form_.caption = caption_;
        }
    }

private:
    platform::Form& form_;
    int32_t back_color_;
    std::string caption_;
};

void PlaceTopMost(platform::Form& form, bool top_most) {
    const platform::FormGeometry kept = form.geometry;
    form.top_most = top_most;
    form.visible = true;  // the window manager's call also activates the window
    form.geometry = kept;
}

}  // namespace

std::optional<int> MyMsgBox(const std::string& Prompt, std::optional<int> Buttons,
                            std::optional<std::string> Title, int32_t BackColour,
                            std::optional<std::string> Caption, platform::Form* Frm) {
    platform::Form& target = Frm ? *Frm : platform::frmMain();
    const int style = Buttons.value_or(platform::box::Critical);
    try {
        // A box asked for before the main form exists is a plain box: colouring the form would
        // load it, and its load needs start-up tables that do not exist yet.
        if (!target.loaded) return platform::boxes().Show({Prompt, style, Title});
        ColourRestore restore(target);
        if (Caption) target.caption = *Caption;
        target.back_color = BackColour;
        return platform::boxes().Show({Prompt, style, Title});
    } catch (const std::exception& e) {
        RecordError(e, "My Msg Box");
        if (errorState().DebugMode) {
            BreakIfDebugging();
            return std::nullopt;
        }
        FatalExit();
        return std::nullopt;
    }
}

int Notice(const std::string& Message, std::optional<int> Buttons,
           std::optional<std::string> Title) {
    ErrorState& err = errorState();
    err.LastMsg = Message;
    err.MsgAnswer = MyMsgBox(Message, Buttons, std::move(Title), ReportColour).value_or(0);
    return err.MsgAnswer;
}

void SetFormTopMost(platform::Form& Frm) { PlaceTopMost(Frm, true); }
void SetFormNotTopMost(platform::Form& Frm) { PlaceTopMost(Frm, false); }

int16_t QueryUnloadHide(platform::Form& Frm, int UnloadMode, int16_t& Cancel) {
    switch (UnloadMode) {
        case 0:  // the user closed the window
        case 2:  // the system is shutting down or the user logs off
        case 3:  // the task manager closes the program
            Cancel = 1;
            Frm.visible = false;
            break;
        case 1:  // the program unloads the form
        case 5:  // the owner form is closing
            Cancel = 0;
            break;
        default:
            break;
    }
    return Cancel;
}

}  // namespace services
