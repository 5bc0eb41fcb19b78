#include "app/widgets/strip_window.h"

#include <QLabel>
#include <QPushButton>

#include "platform/forms.h"
#include "sort/sort_command.h"

namespace app {

StripWindow::StripWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("frmMain");
    go_ = new QPushButton(this);
    go_->setObjectName("cmdGo");
    go_->setGeometry(0, 8, 81, 33);
    stop_ = new QPushButton(this);
    stop_->setObjectName("cmdStop");
    status_ = new QLabel(this);
    status_->setObjectName("lblCopyright");
    status_->setWordWrap(true);
    status_->setGeometry(0, 40, 185, 25);
    connect(go_, &QPushButton::clicked, this, [this] {
        sort::cmdGo_Click();
        SyncFromModel();
    });
    connect(stop_, &QPushButton::clicked, this, [this] {
        sort::sortCommand().StopRequested = true;
        SyncFromModel();
    });
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(193, 80);
    SyncFromModel();
}

void StripWindow::SyncFromModel() {
    platform::Form& form = platform::frmMain();
    setWindowTitle(QString::fromStdString(form.caption));
    const platform::Control& go = form.Get("cmdGo");
    go_->setText(QString::fromStdString(go.caption));
    go_->setEnabled(go.enabled);
    stop_->setVisible(form.Get("cmdStop").visible);
    status_->setText(QString::fromStdString(form.Get("lblCopyright").text));
}

}  // namespace app
