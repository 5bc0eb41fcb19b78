#include "app/widgets/click_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/widgets/package_window.h"
#include "app/widgets/qt_platform.h"

namespace app {

namespace {

constexpr int kStepMs = 50;
// A box or a running click waited on this long means the script cannot go on.
constexpr int kMostWaits = 20 * 60 * 5;  // five minutes of 50 ms waits

QWidget* FindWidget(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name) return top;
        if (auto* found = top->findChild<QWidget*>(name)) return found;
    }
    return nullptr;
}

void DoubleClick(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &twice);
}

}  // namespace

ClickScript::ClickScript(QStringList steps, PackageWindow* package_window)
    : steps_(std::move(steps)), package_window_(package_window) {}

void ClickScript::Start() { QTimer::singleShot(kStepMs, this, [this] { RunNext(); }); }

void ClickScript::Fail(const QString& why) {
    std::fprintf(stderr, "click script: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(3);
}

void ClickScript::RunNext() {
    if (next_ >= steps_.size()) return;
    const QString line = steps_[next_];
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    const auto wait = [this, &line] {
        if (++waits_ > kMostWaits) Fail("waited too long at: " + line);
        QTimer::singleShot(kStepMs, this, [this] { RunNext(); });
    };

    if (verb == "answer") {
        QWidget* box = QApplication::activeModalWidget();
        auto* button = box ? box->findChild<QAbstractButton*>(AnswerButtonName(words.value(1).toInt()))
                           : nullptr;
        if (!button) return wait();
        waits_ = 0;
        ++next_;
        QTimer::singleShot(kStepMs, this, [this] { RunNext(); });
        button->click();
        return;
    }
    if (click_running_) return wait();
    waits_ = 0;
    ++next_;
    // The next step is looked at while this one runs, so it can answer a box this one raises.
    QTimer::singleShot(kStepMs, this, [this] { RunNext(); });
    click_running_ = true;
    if (verb == "open") {
        if (!package_window_ || !package_window_->OpenByNumber(words.value(1), words.value(2)))
            Fail("no such transaction: " + line);
    } else if (verb == "click" || verb == "double-click") {
        QWidget* target = FindWidget(words.value(1));
        if (!target) Fail("no widget named " + words.value(1));
        auto* button = qobject_cast<QAbstractButton*>(target);
        if (verb == "click" && button) {
            button->click();
        } else if (verb == "double-click") {
            DoubleClick(target);
        } else {
            Fail("not a button: " + words.value(1));
        }
    } else if (verb == "choose") {
        auto* combo = qobject_cast<QComboBox*>(FindWidget(words.value(1)));
        const int entry = combo ? combo->findText(words.mid(2).join(' ')) : -1;
        if (entry < 0) Fail("nothing to choose at: " + line);
        combo->setCurrentIndex(entry);
    } else if (!line.trimmed().isEmpty()) {
        Fail("unknown step: " + line);
    }
    click_running_ = false;
}

QStringList ClickScriptFromEnvironment() {
    const QString path = qEnvironmentVariable("CORVANTIX_CLICK_SCRIPT");
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {"unreadable " + path};
    QStringList steps;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#')) steps << line.trimmed();
    return steps;
}

}  // namespace app
