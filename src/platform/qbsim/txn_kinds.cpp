#include "platform/qbsim/txn_kinds.h"

namespace qbsim {

const std::array<TxnKindRow, 4>& TxnKinds() {
    static const std::array<TxnKindRow, 4> rows{{
        {TxnKind::Invoice, "Invoice", "ARAccountRef"},
        {TxnKind::Estimate, "Estimate", ""},
        {TxnKind::SalesOrder, "SalesOrder", ""},
        {TxnKind::SalesReceipt, "SalesReceipt", "DepositToAccountRef"},
    }};
    return rows;
}

const TxnKindRow& RowOf(TxnKind kind) {
    return TxnKinds()[static_cast<size_t>(kind)];
}

const TxnKindRow* RowByBase(std::string_view base) {
    for (const auto& row : TxnKinds()) {
        if (row.base == base) return &row;
    }
    return nullptr;
}

}  // namespace qbsim
