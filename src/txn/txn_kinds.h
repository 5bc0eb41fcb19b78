#pragma once
// The four sales transaction kinds, one table row each: every element name, response type,
// message text and type code by which the kinds differ. The query, the modify builders, the
// display request and the custom-field writers are written once over this table; the sort run
// selects a row by the open sales form's caption and adds the columns it needs of its own.
#include <array>
#include <string_view>

namespace txn {

enum class TxnKind { Invoice, Estimate, SalesOrder, SalesReceipt };

struct TxnKindRow {
    TxnKind kind;
    std::string_view caption;  // of the package's sales form: "Create Invoices"

    // The query: request, its either-or part and filter, the answer and what it carries.
    std::string_view query_request;  // "InvoiceQueryRq"
    std::string_view query_or;       // "ORInvoiceQuery"
    std::string_view query_filter;   // "InvoiceFilter"
    int query_response_type;
    std::string_view ret;             // "InvoiceRet"
    std::string_view line_list;       // "ORInvoiceLineRetList"
    std::string_view line_ret;        // "InvoiceLineRet"
    std::string_view line_group_ret;  // "InvoiceLineGroupRet"
    bool has_account_filter;          // the filter takes ARAccountName
    bool has_ship_method;             // the record carries a ShipMethodRef

    // The query's texts: the trace name, the nothing-found message and the error words.
    std::string_view query_name;         // "Invoice Query Sub "
    std::string_view not_found;          // "No invoices were found within  range"
    std::string_view query_error_words;  // "Invoice Query sub" (then " err=")

    // The modify request and its line elements.
    std::string_view mod_request;     // "InvoiceModRq"
    std::string_view mod_line_list;   // "ORInvoiceLineModList"
    std::string_view line_mod;        // "InvoiceLineMod"
    std::string_view line_group_mod;  // "InvoiceLineGroupMod"
    std::string_view mod_label;       // "Invoice Mod": status texts and error messages
    bool mod_sets_pending;            // the builder writes IsPending

    int display_type;   // TxnDisplayModTxnType of the display request
    int data_ext_type;  // TxnDataExtType of the custom-field requests
};

const std::array<TxnKindRow, 4>& TxnKinds();
const TxnKindRow& RowOf(TxnKind kind);
// The row whose caption is exactly `caption` (case counts); nullptr for any other form.
const TxnKindRow* RowByCaption(std::string_view caption);

}  // namespace txn
