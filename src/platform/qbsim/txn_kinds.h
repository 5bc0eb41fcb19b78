#pragma once
// The four sales transaction kinds the simulated package keeps, as one table row each. Every
// element name of a kind (InvoiceRet, InvoiceLineGroupMod, InvoiceQueryRq...) is the kind's base
// name with a fixed suffix, so one implementation serves all four kinds.
#include <array>
#include <string>
#include <string_view>

namespace qbsim {

enum class TxnKind { Invoice, Estimate, SalesOrder, SalesReceipt };

struct TxnKindRow {
    TxnKind kind;
    std::string_view base;  // "Invoice": also the TxnDataExtType / TxnDisplayModType value
    std::string_view account_ref;  // the account an AccountFilter looks at; empty when none

    std::string Name(std::string_view suffix) const {
        return std::string(base) + std::string(suffix);
    }
    std::string Ret() const { return Name("Ret"); }
    std::string LineRet() const { return Name("LineRet"); }
    std::string LineGroupRet() const { return Name("LineGroupRet"); }
};

const std::array<TxnKindRow, 4>& TxnKinds();
const TxnKindRow& RowOf(TxnKind kind);
// The row whose base name is `base` (the enumeration text of the display and custom-field
// requests); nullptr for a kind the package does not keep.
const TxnKindRow* RowByBase(std::string_view base);

}  // namespace qbsim
