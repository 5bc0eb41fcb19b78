#pragma once
// A Qt window for one form of the forms model. The model is the one source of truth: the window
// shows each control where the model places it (twips turned into pixels at the screen's
// logical dpi) with its caption, value, font, colours and visibility, and hands every click,
// double-click, edit, choice and validation to the control's events in the model. After any
// event every form window is drawn again from the model, and so at every pass of the event
// pump, so what a handler changed (a layout, the status line during a Sort) shows at once.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/process.h"

class QEventLoop;

namespace app {

// Twips to pixels and back at the primary screen's logical dpi (15 twips a pixel at 96 dpi).
int Pixels(int32_t twips);
int32_t Twips(int pixels);

class FormWindow : public QWidget {
public:
    // close_box: what the window's close box does (the form's unload unless given).
    explicit FormWindow(platform::Form& form, std::function<void()> close_box = nullptr,
                        QWidget* parent = nullptr);
    ~FormWindow() override;

    // The widget that shows a control; nullptr when the form has no such control.
    QWidget* Widget(const std::string& name, int index = -1) const;
    void SyncFromModel();
    // Runs after every drawing of this window.
    void SetAfterSync(std::function<void()> after) { after_sync_ = std::move(after); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        size_t control;  // position in the form's controls
        QWidget* widget = nullptr;
        QWidget* page_of = nullptr;  // a tab control's pages hold their controls
        std::vector<QWidget*> pages;
    };
    platform::Control& ControlAt(size_t position) const { return form_.controls[position]; }
    QWidget* Create(size_t position);
    QWidget* ContainerOf(const platform::Control& control, bool& on_tab_page);
    void Connect(size_t position, QWidget* widget);
    void SyncControl(const Bound& bound);
    void RunModal();
    void Validate(size_t position, QWidget* widget);
    // Runs an event's handler, then draws every form again.
    void Dispatch(const std::function<void()>& handler);

    platform::Form& form_;
    std::function<void()> close_box_;
    std::vector<Bound> bound_;
    bool syncing_ = false;
    bool validating_ = false;
    QEventLoop* modal_loop_ = nullptr;
    std::function<void()> after_sync_;
};

// Draws every form window again from the model.
void SyncAllForms();

// What the main window needs after each drawing: Expand above Save Settings where the compressed
// strip overlaps them, and the focus where a handler asked for it (End answered No: Sort).
void AfterMainWindowSync(FormWindow& main);

// The end of the program met inside an event handler when a test's process control made it
// return (the real one never does); the test reads it here.
std::optional<platform::ProgramEnded>& EndedInAnEvent();

}  // namespace app
