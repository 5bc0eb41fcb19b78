#pragma once
// The one session with the accounting package and the state every sender shares: the session
// manager, the request sets that live from an open to program end or an explicit close, the host
// and version values read at the open, the last response examined and the identifiers of the last
// record returned. QBOpen fills QBSession; the request routine and the queries fill the rest.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/message_sets.h"
#include "platform/sdk/session_manager.h"

namespace qb {

struct QBSession {
    std::shared_ptr<sdk::SessionManager> SessionManagerObj;  // created on first use, never released
    std::string AppName;
    int OpenMode = 0;
    std::string SessionFileName;  // "": the company open in the package
    bool SessionOpen = false;
    std::string FFN;  // full path of the open company file
    std::string QBTlgFileName;
    std::shared_ptr<const sdk::Object> HostRetObj;
    std::string QBProductName;
    std::string QBMajorVersion;
    std::string QBMinorVersion;
    std::optional<double> QBMaxXMLVersion;  // highest qbXML version the host supports
    std::string QBXMLMajor;
    std::string QBXMLMinor;
    std::shared_ptr<sdk::RequestMsgSet> MsgSetRq;      // the main set
    std::shared_ptr<sdk::RequestMsgSet> ListMsgSetRq;  // customer and sales tax code queries
    std::shared_ptr<sdk::RequestMsgSet> SpareMsgSetRqA;
    std::shared_ptr<sdk::RequestMsgSet> DataExtMsgSetRq;  // the custom-field batch
    std::shared_ptr<sdk::RequestMsgSet> SpareMsgSetRqB;
    std::shared_ptr<const sdk::Object> PreferencesRetObj;  // set only from a good answer
    bool PreferenceFlag = false;  // class tracking is on
    int PaySalesTax = 0;
    std::string NonTaxableCodeName;
    bool SupportLineDE = false;  // custom fields on transaction lines are supported
    std::vector<std::string> ItemIncludeList;
    std::shared_ptr<sdk::Object> InvoiceAddRq;        // the capability probe's header
    std::shared_ptr<sdk::Object> InvoiceAddLineList;  // its last line element
    std::string InvAddState;  // "L" while a probe header exists
};

struct ResponseStatus {
    std::optional<sdk::Response> ResponseObj;  // the response being examined
    int StatusCode = 0;
    std::string StatusMessage;
    std::string StatusSeverity;
    std::shared_ptr<sdk::ResponseMsgSet> MsgSetRs;
    std::shared_ptr<sdk::ResponseMsgSet> ListMsgSetRs;
    std::shared_ptr<sdk::ResponseMsgSet> DataExtMsgSetRs;
};

// Identifiers of the last record returned by a good response.
struct RecordIds {
    std::string LastTxnID;
    std::string LastEditSequence;
    std::string CustomerListID;  // the current customer
};

QBSession& session();
ResponseStatus& responseStatus();
RecordIds& recordIds();
void ResetSessionState();

}  // namespace qb

namespace qb {

// Opens the session with the company open in the package on first need; True at once while it
// is open. Connection failures ask whether to retry (No ends the program); a failure the user lets
// pass returns False.
bool QBOpen(int OpenMode = 2);
// Ends the session so the next QBOpen opens a new one; does nothing without a session.
void QBClose();

// The capability probe's invoice-add request: a header, then lines, on the main set. Blank values
// set nothing.
struct InvoiceHeaderValues {
    std::string CustomerFullName;
    std::string TxnDate;
    std::string Memo;
    std::string IsPending;
    std::string TemplateFullName;
    std::string TemplateListID;
    std::string IsToBePrinted;
};
struct InvoiceLineValues {
    std::string CustomerFullName;  // for a header of its own when none exists
    std::string ServiceDate;
    std::string ItemFullName;
    std::string Quantity;
    std::string Rate;
    std::string Amount;
    std::string Desc;
};
void UpdateQBInv(const InvoiceHeaderValues& values);
void UpdateQBInvLine(const InvoiceLineValues& values);

// "Zelqor's " + the product name, the maker's prefix left off a product name that carries it.
std::string AppNameFor(const std::string& product_name);

}  // namespace qb
