#pragma once
// The simulated accounting package's own window, for runs on this machine: the company's sales
// transactions in a list, and the sales form that is open in the package with its header and its
// lines as the company holds them now. Opening a transaction makes it the open sales form on the
// simulated desktop, where the program reads it as it reads the package's; the form is drawn again
// whenever the package opens one (a display request after a Sort, say) and follows the keys that
// close it.
#include <QWidget>
#include <map>
#include <utility>

#include "platform/qbsim/package.h"

class QLabel;
class QTreeWidget;
class QTableWidget;
class QTimer;

namespace app {

class PackageWindow final : public QWidget {
public:
    explicit PackageWindow(qbsim::Package& package, QWidget* parent = nullptr);

    // Opens the transaction chosen in the list; false when none is chosen.
    bool OpenChosen();
    // Chooses the transaction of that kind ("Invoice") and number in the list and opens it;
    // false when the list has none such.
    bool OpenByNumber(const QString& kind, const QString& ref_number);
    // Draws the list and the open form again from the package.
    void Refresh();

private:
    void FillList();
    void ShowForm();

    qbsim::Package& package_;
    std::map<desktop::Hwnd, std::pair<qbsim::TxnKind, std::string>> shown_txns_;
    QTreeWidget* list_;
    QLabel* title_;
    QLabel* caption_;
    QLabel* header_;
    QTableWidget* lines_;
    QTimer* follow_;
    QString shown_key_;
};

}  // namespace app
