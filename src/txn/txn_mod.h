#pragma once
// The modify-request builders: each begins the modify request of its kind on the main request
// set with TxnID, EditSequence and, when given, the ship method (and, for invoices and sales
// receipts, the pending flag), keeps it for the line rewrite and, when asked, sends it. Owns the
// kept requests (InvoiceModRq, ...), one per kind, each the request its builder appended last.
// Between a builder and the send of the set nothing may clear the main set.
#include <memory>
#include <string>

#include "platform/sdk/object.h"
#include "txn/txn_kinds.h"

namespace txn {

// The builders' arguments. ShipMethod and Pending come back cut to their member's maximum length.
struct TxnModArgs {
    std::string TxnID;
    std::string EditSequence;  // the one the transaction had when it was read
    std::string ShipMethod;    // full name of a ship method to set; empty: left as it is
    std::string Pending;       // invoices and sales receipts: "true"/"false"; empty: left as it is
    bool DoSend = false;       // send the main set at once
};

// True when the request was begun (and, with DoSend, answered well). A failure is reported where
// it happens (the "INFO" prompt; No ends the program) and gives False.
bool TxnModSub(TxnKind kind, TxnModArgs& args);

bool InvoiceMod(TxnModArgs& args);
bool EstimateMod(TxnModArgs& args);
bool SalesOrderMod(TxnModArgs& args);
bool SalesReceiptMod(TxnModArgs& args);

// Sets the header every kind shares on a modify request of any kind and sends the main set when
// asked, with ReqLabel in front of its status text.
bool SalesCommonModSub(sdk::Object& ModRq, const std::string& TxnID,
                       const std::string& EditSequence, const std::string& ReqLabel,
                       std::string& ShipMethod, bool DoSend);

// The kept request of a kind; empty before its builder's first call.
std::shared_ptr<sdk::Object>& keptModRq(TxnKind kind);
void ResetKeptModRqs();

}  // namespace txn
