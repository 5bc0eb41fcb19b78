#pragma once
// The platform seams on their real side under Qt: modal message boxes as Qt dialogs, one pass of
// the event loop as Qt's event processing, and a launcher that starts programs detached with an
// argument list. The program installs them once its QApplication exists.
#include <QString>

#include "platform/event_pump.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/screen.h"

namespace app {

// The box's icon and buttons follow the style number (buttons in its low three bits, the icon in
// 16, 32, 48 or 64); the answer is the number of the button pressed. A box that offers Cancel
// answers Cancel to Escape and to its close box; a Yes/No box takes neither as an answer.
class QtMessageBoxes final : public platform::MessageBoxes {
public:
    int Show(const platform::MessageBoxRequest& request) override;
};

// A pass draws the forms from the model first, so what the program changed shows while it works.
class QtEventPump final : public platform::EventPump {
public:
    void DoEvents() override;
};

// The primary screen's size in twips at its logical dpi.
class QtScreen final : public platform::Screen {
public:
    platform::ScreenSize PrimarySize() const override;
};

class QtLauncher final : public platform::Launcher {
public:
    long Start(const std::vector<std::string>& arguments) override;
};

// The orderly end leaves out the static destructors: Qt's objects still live in the event loop
// that the end is called from, and tearing them down under it can crash after the work is done.
// Streams are flushed; files the program writes are closed by its own exit path first.
class QtProcessControl final : public platform::ProcessControl {
public:
    [[noreturn]] void End(platform::EndPath path) override;
    bool DebuggerAttached() override { return real_.DebuggerAttached(); }
    void BreakIntoDebugger() override { real_.BreakIntoDebugger(); }

private:
    platform::RealProcessControl real_;
};

// The object names of a box's buttons, by answer number ("answer6" for Yes), so a test or the
// click script can press one by what it answers.
QString AnswerButtonName(int answer);

// Installs them for the rest of the process.
void InstallQtSeams();

}  // namespace app
