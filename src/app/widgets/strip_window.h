#pragma once
// The main window's strip: Sort, Expand, Save Settings and End over the status line, bound to
// the main form of the forms model. The model holds every value; the widgets show it and hand
// their clicks to the form's handlers.
#include <QWidget>

class QLabel;
class QPushButton;

namespace app {

class StripWindow final : public QWidget {
public:
    explicit StripWindow(QWidget* parent = nullptr);
    // Shows the model's values again (after a handler ran, and at every pass of the event loop).
    void SyncFromModel();

private:
    QPushButton* go_;
    QPushButton* stop_;
    QLabel* status_;
};

}  // namespace app
