#include "platform/qbsim/package.h"

#include <stdexcept>

namespace qbsim {

namespace {

desktop::FormKind FormKindOf(TxnKind kind) {
    switch (kind) {
        case TxnKind::Invoice:
            return desktop::FormKind::Invoice;
        case TxnKind::Estimate:
            return desktop::FormKind::Estimate;
        case TxnKind::SalesOrder:
            return desktop::FormKind::SalesOrder;
        case TxnKind::SalesReceipt:
            return desktop::FormKind::SalesReceipt;
    }
    throw std::logic_error("unknown transaction kind");
}

// yyyy-mm-dd as the package's forms show it: mm/dd/yyyy.
std::string ShownDate(const std::string& txn_date) {
    if (txn_date.size() != 10) return txn_date;
    return txn_date.substr(5, 2) + "/" + txn_date.substr(8, 2) + "/" + txn_date.substr(0, 4);
}

}  // namespace

desktop::SalesFormContent FormContentOf(const TxnView& txn) {
    desktop::SalesFormContent content;
    content.kind = FormKindOf(txn.kind);
    content.customer_full_name = txn.customer_full_name;
    content.template_name = txn.template_full_name;
    content.date_text = ShownDate(txn.txn_date);
    content.ref_number = txn.ref_number;
    return content;
}

Package::Package(Company company, desktop::TitleShape shape)
    : simulator_(std::make_shared<Simulator>(std::move(company))),
      windows_(desktop_, simulator_->company().CompanyName(), shape) {
    simulator_->SetDisplayHandler([this](const DisplayRequest& request) {
        if (auto txn = simulator_->company().FindTxn(request.kind, request.txn_id)) Show(*txn);
    });
}

desktop::Hwnd Package::Show(const TxnView& txn) {
    const desktop::Hwnd form = windows_.OpenSalesForm(FormContentOf(txn));
    if (on_form_shown_) on_form_shown_(form, txn);
    return form;
}

desktop::Hwnd Package::OpenTransaction(TxnKind kind, std::string_view txn_id) {
    const auto txn = simulator_->company().FindTxn(kind, txn_id);
    if (!txn) throw std::invalid_argument("no such transaction: " + std::string(txn_id));
    const desktop::Hwnd form = Show(*txn);
    desktop_.Activate(windows_.MainWindow());
    return form;
}

}  // namespace qbsim
