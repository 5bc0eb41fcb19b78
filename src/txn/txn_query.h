#pragma once
// The transaction query: fetches sales transactions of one kind with their lines and custom
// fields and hands the records and their line elements back in the caller's collections. One
// implementation serves the four kinds; the named entry points are thin calls into it. Owns the
// record and line collections of each kind (InvoiceRetColl, InvoiceLineColl, ...), which the sort
// run passes to the query of the open kind.
//
// The query either succeeds whole or hands back nothing: when it fails after it has begun to
// collect (an error mid-walk, too many line elements) the result is False and the collections
// are empty, so a caller can never rewrite a transaction from a partial line list.
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/value.h"
#include "platform/text.h"
#include "qb/request.h"
#include "txn/txn_kinds.h"

namespace txn {

// The query's arguments, empty by default. The query writes back into the caller's struct:
// ModToDate and TxnToDate after a range question answered Yes, ARAccountName when it is cut to
// the filter's maximum length.
struct TxnQueryArgs {
    std::string CustName;           // entity filter by full name (no RefNo); customer check
    std::string RefNo;              // reference number
    bool IncludeLines = false;      // ask for the line items
    std::string ExcludeShipMethod;  // records with this ship method (any case) are skipped
    std::string QueryTxnID;         // one TxnID to fetch; RefNo and date ranges are not used
    std::string TxnFromDate;        // transaction-date range (no RefNo and no TxnID)
    std::string TxnToDate;
    std::string ARAccountName;  // invoices and sales receipts: account, with sub-accounts
    std::string CustListID;     // entity filter by ListID instead of by name
    std::string ModFromDate;    // last-modified range (no RefNo and no TxnID)
    std::string ModToDate;
    std::string RefGate1;  // either non-empty: the reference number is not sent
    std::string RefGate2;
    qb::SdkCollection* RetColl = nullptr;     // renewed; receives the records kept
    qb::SdkCollection* LineColl = nullptr;    // renewed; receives their line elements in order
    qb::SdkCollection* LinkedColl = nullptr;  // renewed; never filled
    std::string ExpectedTxnDate;              // several records share RefNo: only this date is kept
};

// More line elements than this in one call fail the query.
inline constexpr int MaxLineElements = 30000;

// True when the package answered with status 0 and every record was walked (also when the
// checks kept none); False for nothing found, a failing status or any failure.
bool TxnQuerySub(TxnKind kind, TxnQueryArgs& args);

bool InvoiceQuerySub(TxnQueryArgs& args);
bool EstimateQuerySub(TxnQueryArgs& args);
bool SalesOrderQuerySub(TxnQueryArgs& args);
bool SalesReceiptQuerySub(TxnQueryArgs& args);

// The record and line collections of one kind.
struct TxnCollections {
    qb::SdkCollection RetColl;
    qb::SdkCollection LineColl;
};
TxnCollections& txnCollections(TxnKind kind);
void ResetTxnCollections();

// A date as the program's texts hold one: yyyy-mm-dd, or as the user's short-date format writes
// it (see platform::ReadShortDate); nothing when the text is not an existing date.
std::optional<sdk::Date> ReadDate(std::string_view text,
                                  std::string_view short_date = platform::DefaultShortDate);

}  // namespace txn
