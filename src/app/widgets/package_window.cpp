#include "app/widgets/package_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qbsim/txn_kinds.h"

namespace app {

namespace {

constexpr int kTxnKindRole = Qt::UserRole;
constexpr int kTxnIdRole = Qt::UserRole + 1;
// How often the window looks at the simulated desktop for forms closed by keys.
constexpr int kFollowMs = 250;

QString Q(const std::string& text) { return QString::fromStdString(text); }

void AddLine(QTableWidget* table, const qbsim::LineView& line, const QString& indent) {
    const int row = table->rowCount();
    table->insertRow(row);
    const QString cells[] = {indent + Q(line.item_full_name), Q(line.desc), Q(line.quantity),
                             Q(line.rate), Q(line.amount)};
    for (int column = 0; column < 5; ++column)
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
    for (const qbsim::LineView& member : line.members) AddLine(table, member, indent + "    ");
}

}  // namespace

PackageWindow::PackageWindow(qbsim::Package& package, QWidget* parent)
    : QWidget(parent), package_(package) {
    setObjectName("packageWindow");
    list_ = new QTreeWidget;
    list_->setObjectName("transactionList");
    list_->setHeaderLabels({"Kind", "No.", "Customer", "Date"});
    list_->setRootIsDecorated(false);
    auto* open = new QPushButton("Open");
    open->setObjectName("openTransaction");
    title_ = new QLabel;
    title_->setObjectName("packageTitle");
    caption_ = new QLabel;
    caption_->setObjectName("formCaption");
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    header_ = new QLabel;
    header_->setObjectName("formHeader");
    lines_ = new QTableWidget(0, 5);
    lines_->setObjectName("formLines");
    lines_->setHorizontalHeaderLabels({"Item", "Description", "Qty", "Rate", "Amount"});
    lines_->horizontalHeader()->setStretchLastSection(true);
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Sales transactions"));
    left->addWidget(list_);
    left->addWidget(open);
    auto* right = new QVBoxLayout;
    right->addWidget(caption_);
    right->addWidget(header_);
    right->addWidget(lines_, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(title_);
    whole->addLayout(columns);

    connect(open, &QPushButton::clicked, this, [this] { OpenChosen(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenChosen(); });
    package_.SetFormShownHandler([this](desktop::Hwnd form, const qbsim::TxnView& txn) {
        shown_txns_[form] = {txn.kind, txn.txn_id};
        ShowForm();
    });
    follow_ = new QTimer(this);
    connect(follow_, &QTimer::timeout, this, [this] { ShowForm(); });
    follow_->start(kFollowMs);
    FillList();
    ShowForm();
    resize(900, 520);
}

bool PackageWindow::OpenChosen() {
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item) return false;
    const auto kind = static_cast<qbsim::TxnKind>(item->data(0, kTxnKindRole).toInt());
    package_.OpenTransaction(kind, item->data(0, kTxnIdRole).toString().toStdString());
    return true;
}

bool PackageWindow::OpenByNumber(const QString& kind, const QString& ref_number) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->text(0) == kind && item->text(1) == ref_number) {
            list_->setCurrentItem(item);
            return OpenChosen();
        }
    }
    return false;
}

void PackageWindow::Refresh() {
    FillList();
    ShowForm();
}

void PackageWindow::FillList() {
    const QString chosen = list_->currentItem() ? list_->currentItem()->data(0, kTxnIdRole).toString()
                                                : QString();
    list_->clear();
    for (const qbsim::TxnKindRow& row : qbsim::TxnKinds()) {
        for (const qbsim::TxnView& txn : package_.simulator()->company().Txns(row.kind)) {
            auto* item = new QTreeWidgetItem(list_, {Q(std::string(row.base)), Q(txn.ref_number),
                                                     Q(txn.customer_full_name), Q(txn.txn_date)});
            item->setData(0, kTxnKindRole, static_cast<int>(row.kind));
            item->setData(0, kTxnIdRole, Q(txn.txn_id));
            if (item->data(0, kTxnIdRole).toString() == chosen) list_->setCurrentItem(item);
        }
    }
    for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
}

void PackageWindow::ShowForm() {
    desktop::SimulatedDesktop& screen = package_.Desktop();
    const desktop::Hwnd main = package_.Windows().MainWindow();
    const QString title = screen.Exists(main) ? Q(screen.GetWindowTextA(main, 256)) : "";
    setWindowTitle(title);
    title_->setText(title);

    std::erase_if(shown_txns_, [&](const auto& entry) { return !screen.Exists(entry.first); });
    const desktop::Hwnd form = screen.Exists(main) ? package_.Windows().ActiveForm() : 0;
    const auto shown = shown_txns_.find(form);
    const auto txn = shown == shown_txns_.end()
                         ? std::nullopt
                         : package_.simulator()->company().FindTxn(shown->second.first,
                                                                   shown->second.second);
    const QString key = title + QString::number(form) + (txn ? Q(txn->edit_sequence) : "");
    if (key == shown_key_) return;  // drawn already: keeps the user's scrolling and choice
    shown_key_ = key;
    lines_->setRowCount(0);
    if (!txn) {
        caption_->setText("No sales form is open");
        header_->clear();
        return;
    }
    caption_->setText(Q(screen.GetWindowTextA(form, 256)));
    const desktop::SalesFormContent content = qbsim::FormContentOf(*txn);
    header_->setText(QString("Customer: %1\nTemplate: %2\nDate: %3\nNo.: %4")
                         .arg(Q(content.customer_full_name), Q(content.template_name),
                              Q(content.date_text), Q(content.ref_number)));
    for (const qbsim::LineView& line : txn->lines) AddLine(lines_, line, "");
    lines_->resizeColumnsToContents();
}

}  // namespace app
