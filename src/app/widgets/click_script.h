#pragma once
// A script of clicks for unattended runs of the program (the installed program's end-to-end
// test): one step a line, run in order from the event loop once the windows are up.
//   open <kind> <ref number>   opens the transaction in the package's window ("Invoice" 1001)
//   click <object name>        clicks the button of that name in any window
//   double-click <object name> double-clicks that widget
//   choose <object name> <entry> chooses the entry of that text in the combo box of that name
//   answer <number>            presses the button of the message box that is up which gives
//                              that answer (6 Yes, 7 No, 1 OK); waits for the box to come up
// A click is not started while an earlier one is still running (a Sort lets events through);
// an answer is given while the click that raised the box is still running. A step that cannot
// be carried out ends the program with status 3, naming the step on stderr.
#include <QObject>
#include <QString>
#include <QStringList>

namespace app {

class PackageWindow;

class ClickScript final : public QObject {
public:
    ClickScript(QStringList steps, PackageWindow* package_window);
    void Start();

private:
    void RunNext();
    void Fail(const QString& why);

    QStringList steps_;
    PackageWindow* package_window_;
    int next_ = 0;
    bool click_running_ = false;
    int waits_ = 0;
};

// The steps of the file named by CORVANTIX_CLICK_SCRIPT; none when it is not set.
QStringList ClickScriptFromEnvironment();

}  // namespace app
