#include "app/widgets/qt_platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/widgets/form_window.h"
#include "platform/seams.h"
#include "platform/version.h"

namespace app {

namespace {

struct ButtonRow {
    int answer;
    QMessageBox::StandardButton button;
};

// The buttons of each style, left to right; the first is the default.
std::vector<ButtonRow> ButtonsOf(int style) {
    using B = QMessageBox;
    switch (style & platform::box::ButtonMask) {
        case 1: return {{1, B::Ok}, {2, B::Cancel}};
        case 2: return {{3, B::Abort}, {4, B::Retry}, {5, B::Ignore}};
        case 3: return {{6, B::Yes}, {7, B::No}, {2, B::Cancel}};
        case 4: return {{6, B::Yes}, {7, B::No}};
        case 5: return {{4, B::Retry}, {2, B::Cancel}};
        default: return {{1, B::Ok}};
    }
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x70) {
        case 16: return QMessageBox::Critical;
        case 32: return QMessageBox::Question;
        case 48: return QMessageBox::Warning;
        case 64: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Qt makes a box's only No button its escape button; a box without Cancel or a single button
// must not be answered by Escape or by its close box, so this one ignores both.
class AnswerOnlyBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool escape_answers = true;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!escape_answers && event->matches(QKeySequence::Cancel)) return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!escape_answers) return event->ignore();
        QMessageBox::closeEvent(event);
    }
};

}  // namespace

QString AnswerButtonName(int answer) { return QStringLiteral("answer%1").arg(answer); }

int QtMessageBoxes::Show(const platform::MessageBoxRequest& request) {
    AnswerOnlyBox box(IconOf(request.style),
                    QString::fromStdString(request.title.value_or(platform::ProductName)),
                    QString::fromStdString(request.prompt), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("messageBox"));
    const std::vector<ButtonRow> rows = ButtonsOf(request.style);
    for (const ButtonRow& row : rows) {
        QPushButton* button = box.addButton(row.button);
        button->setObjectName(AnswerButtonName(row.answer));
        if (&row == &rows.front()) box.setDefaultButton(button);
    }
    const auto cancel = std::find_if(rows.begin(), rows.end(), [](const ButtonRow& row) {
        return row.answer == platform::box::AnswerCancel;
    });
    if (cancel != rows.end()) box.setEscapeButton(box.button(cancel->button));
    if (rows.size() == 1) box.setEscapeButton(box.buttons().front());
    box.escape_answers = cancel != rows.end() || rows.size() == 1;
    SyncAllForms();  // the window a box belongs to shows its signal colour while the box is up
    for (;;) {
        box.exec();
        for (const ButtonRow& row : rows)
            if (box.clickedButton() == box.button(row.button)) return row.answer;
    }
}

void QtEventPump::DoEvents() {
    SyncAllForms();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

platform::ScreenSize QtScreen::PrimarySize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {Twips(screen->geometry().width()), Twips(screen->geometry().height())};
}

long QtLauncher::Start(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return 0;
    QStringList rest;
    for (auto it = arguments.begin() + 1; it != arguments.end(); ++it)
        rest << QString::fromStdString(*it);
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(arguments.front()), rest, QString(), &pid))
        return 0;
    return static_cast<long>(pid);
}

void QtProcessControl::End(platform::EndPath) {
    std::fflush(nullptr);
    std::_Exit(0);
}

void InstallQtSeams() {
    static QtMessageBoxes boxes;
    static QtEventPump events;
    static QtProcessControl process;
    static QtLauncher launcher;
    static QtScreen screen;
    platform::InstallSeams({.boxes = &boxes,
                            .events = &events,
                            .process = &process,
                            .screen = &screen,
                            .launcher = &launcher});
}

}  // namespace app
