#include "txn/txn_query.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>
#include <vector>

#include "platform/clock.h"
#include "platform/sdk/errors.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/registry_access.h"
#include "services/trace.h"
#include "txn/session_access.h"

namespace txn {

namespace {

constexpr int ExclamationOk = 48;
constexpr const char* StatusBoxTitle = "Message from QuickBooks";

using Element = std::shared_ptr<const sdk::Object>;

struct TxnQueryState {
    std::array<TxnCollections, 4> collections;
};

TxnQueryState& State() {
    static TxnQueryState state;
    return state;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

sdk::Date DateOf(const std::string& text) {
    const std::optional<sdk::Date> date = ReadDate(text, services::ShortDateFormat());
    if (!date)
        throw platform::RunTimeError(sdk::errnum::TypeMismatch,
                                     "Type mismatch: \"" + text + "\" is not a date");
    return *date;
}

bool Later(const sdk::Date& a, const sdk::Date& b) {
    return std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day);
}

// A range whose start lies after its end asks whether to go on with the start alone; Yes makes
// the end the start (in the caller's arguments too), No ends the program.
void SettleRange(const char* first_words, const std::string& from, std::string& to) {
    if (from.empty() || to.empty() || !Later(DateOf(from), DateOf(to))) return;
    services::ErrorState& err = services::errorState();
    err.LastMsg = first_words + from + ")> To Date (" + to +
                  "), only From Date used. Click YES to Continue NO to terminate. ";
    services::fnDebug(err.LastMsg);
    err.MsgAnswer = platform::boxes().Show(
        {err.LastMsg + services::ContinuePrompt, platform::box::YesNo, platform::ProductName});
    if (err.MsgAnswer == platform::box::AnswerNo) services::CloseEnd();
    to = from;
}

// The two date ranges of the filter, the last-modified one first.
struct DateRange {
    const char* first_words;  // of the question
    std::string TxnQueryArgs::*from;
    std::string TxnQueryArgs::*to;
    const char* filter;
    const char* from_member;
    const char* to_member;
    bool date_time;  // a date-time member, set with the package's date-only switch
};
const DateRange DateRanges[] = {
    {"Modified From Date (", &TxnQueryArgs::ModFromDate, &TxnQueryArgs::ModToDate,
     "ModifiedDateRangeFilter", "FromModifiedDate", "ToModifiedDate", true},
    {"Txn From Date (", &TxnQueryArgs::TxnFromDate, &TxnQueryArgs::TxnToDate, "TxnDateRangeFilter",
     "FromTxnDate", "ToTxnDate", false},
};

void SetDateRanges(sdk::Object& filter, TxnQueryArgs& a) {
    for (const DateRange& range : DateRanges) {
        SettleRange(range.first_words, a.*range.from, a.*range.to);
        for (auto [text, member] : {std::pair{&(a.*range.from), range.from_member},
                                    std::pair{&(a.*range.to), range.to_member}}) {
            if (text->empty()) continue;
            const sdk::Date date = DateOf(*text);
            sdk::Object& bound = filter["ORDateRangeFilter"][range.filter][member];
            if (range.date_time) {
                bound.SetValue(sdk::DateTime{.date = date});
            } else {
                bound.SetValue(date);
            }
        }
    }
}

void BuildRequest(const TxnKindRow& row, sdk::Object& rq, TxnQueryArgs& a) {
    // Reaching the filter selects it as the query's choice, so it is reached only where the
    // selection uses it.
    auto filter = [&]() -> sdk::Object& { return rq[row.query_or][row.query_filter]; };
    rq["OwnerIDList"].Add(std::string("0"));  // the public custom fields of records and lines
    if (row.has_account_filter && !a.ARAccountName.empty())
        qb::QBSetVal(filter()["AccountFilter"]["ORAccountFilter"]["FullNameWithChildren"],
                     a.ARAccountName, false, false, 0);
    if (!a.QueryTxnID.empty()) {
        qb::QBListAdd(rq[row.query_or]["TxnIDList"], a.QueryTxnID);
    } else if (a.RefNo.empty()) {
        SetDateRanges(filter(), a);
    } else if (a.RefGate1.empty() && a.RefGate2.empty()) {
        rq[row.query_or]["RefNumberList"].Add(a.RefNo);
    }
    if (a.IncludeLines) rq["IncludeLineItems"].SetValue(true);
    if (a.RefNo.empty()) {
        if (!a.CustListID.empty()) {
            qb::QBListAdd(filter()["EntityFilter"]["OREntityFilter"]["ListIDList"], a.CustListID);
        } else if (!a.CustName.empty()) {
            qb::QBListAdd(filter()["EntityFilter"]["OREntityFilter"]["FullNameList"], a.CustName);
        }
    }
}

std::string ShipMethodOf(const TxnKindRow& row, const sdk::Object& record) {
    return row.has_ship_method ? qb::GetRefFullName(record.Find("ShipMethodRef")) : "";
}

// Whether the walk keeps a record. The customer and date checks tell apart several records that
// share the number; a single record is taken as it is.
bool Keeps(const TxnKindRow& row, const sdk::Object& record, const TxnQueryArgs& a,
           int record_count) {
    if (record_count > 1 && !a.RefNo.empty()) {
        if (!a.ExpectedTxnDate.empty() &&
            !(DateOf(qb::GetQBValue(record.Find("TxnDate"))) == DateOf(a.ExpectedTxnDate)))
            return false;
        // The screen shows the customer's full name (Parent:Job), so full names are compared.
        if (!a.CustName.empty() &&
            !SameNoCase(a.CustName, qb::GetRefFullName(record.Find("CustomerRef"))))
            return false;
    }
    return a.ExcludeShipMethod.empty() ||
           !SameNoCase(ShipMethodOf(row, record), a.ExcludeShipMethod);
}

// What one call collects; it reaches the caller's collections only when the whole walk succeeded.
struct Collected {
    std::vector<Element> records;
    std::vector<Element> lines;
    std::string txn_id;
    std::string edit_sequence;
};

// Walks the records of a good answer; false when the line elements exceed the bound.
bool Walk(const TxnKindRow& row, const sdk::Response& response, const TxnQueryArgs& a,
          Collected& out) {
    if (response.Type() != row.query_response_type)
        throw platform::RunTimeError(
            sdk::errnum::TypeMismatch,
            "Type mismatch: " + response.Name() + " answers no " + std::string(row.query_request));
    const Element list = response.Detail();
    if (!list)
        throw platform::RunTimeError(sdk::errnum::ObjectNotSet,
                                     "Object variable or With block variable not set: " +
                                         response.Name() + " carries no " + std::string(row.ret));
    const int n = list->Count();
    services::fnDebug(std::string(row.query_name) + "count=" + std::to_string(n));
    for (int i = 0; i < n; ++i) {
        services::fnDebug("invndx=" + std::to_string(i));
        const Element record = list->GetAt(i);
        if (!Keeps(row, *record, a, n)) continue;
        out.records.push_back(record);
        out.txn_id = qb::GetQBValue(record->Find("TxnID"));
        out.edit_sequence = qb::GetQBValue(record->Find("EditSequence"));
        services::fnDebug("After on error stopit");
        const sdk::Object* lines = record->Find(row.line_list);
        for (int j = 0; lines && j < lines->Count(); ++j) {
            out.lines.push_back(lines->GetAt(j));
            if (static_cast<int>(out.lines.size()) > MaxLineElements) {
                services::ErrorState& err = services::errorState();
                err.LastMsg = std::string(row.query_name) + "Next Line Loop encountered";
                services::fnDebug(err.LastMsg);
                err.MsgAnswer = platform::boxes().Show(
                    {err.LastMsg, platform::box::Critical, platform::ProductName});
                return false;
            }
        }
    }
    return true;
}

void Renew(qb::SdkCollection* coll) {
    if (coll) services::ClearCollection(*coll);
}

}  // namespace

std::optional<sdk::Date> ReadDate(std::string_view text, std::string_view short_date) {
    sdk::Date date;
    if (sdk::ParseDate(text, date)) return date;
    const std::optional<platform::CalendarDate> read = platform::ReadShortDate(text, short_date);
    if (!read) return std::nullopt;
    return sdk::Date{read->year, read->month, read->day};
}

TxnCollections& txnCollections(TxnKind kind) {
    return State().collections[static_cast<size_t>(kind)];
}

void ResetTxnCollections() {
    State() = TxnQueryState{};
}

bool TxnQuerySub(TxnKind kind, TxnQueryArgs& a) {
    const TxnKindRow& row = RowOf(kind);
    services::ErrorState& err = services::errorState();
    services::fnDebug(std::string(row.query_name) + a.CustName + ", " + a.RefNo + ", " +
                      a.RefGate1 + ", " + a.RefGate2 + ", " + a.TxnFromDate + "-" + a.TxnToDate +
                      ", " + (err.DebugMode ? "True" : "False"));
    err.whereat = "CC";
    for (qb::SdkCollection* coll : {a.RetColl, a.LineColl, a.LinkedColl}) Renew(coll);
    qb::QBOpen(2);

    return services::Guarded(
        [&] {
            sdk::RequestMsgSet& set = MainMsgSet();
            set.ClearRequests();
            set.SetOnError(1);
            BuildRequest(row, *set.Append(row.query_request), a);

            // Of the answer only the records kept are held (with the text their values view), and
            // an earlier answer goes before this one is read: each is megabytes for a long
            // transaction.
            qb::ResponseStatus& status = qb::responseStatus();
            status.MsgSetRs.reset();
            const std::shared_ptr<sdk::ResponseMsgSet> answer = SendDirect(set);
            const sdk::Response& response = answer->GetResponseList().GetAt(0);
            status.ResponseObj = response;
            if (response.StatusCode() == 1) {
                err.LastMsg = std::string(row.not_found);
                services::fnDebug(std::string(row.query_name) + err.LastMsg);
                return false;
            }
            if (response.StatusCode() != 0) {
                err.LastMsg =
                    "Error occured.  Status Code = " + std::to_string(response.StatusCode()) +
                    ", Status Message = " + response.StatusMessage() +
                    ", Status Severity = " + response.StatusSeverity();
                if (!SameNoCase(response.StatusSeverity(), "warn"))
                    platform::boxes().Show({err.LastMsg, ExclamationOk, StatusBoxTitle});
                return false;
            }

            Collected collected;
            if (!Walk(row, response, a, collected)) return false;
            if (!collected.records.empty()) {
                qb::recordIds().LastTxnID = collected.txn_id;
                qb::recordIds().LastEditSequence = collected.edit_sequence;
            }
            if (a.RetColl) **a.RetColl = std::move(collected.records);
            if (a.LineColl) **a.LineColl = std::move(collected.lines);
            services::fnDebug(std::string(row.query_name) + "Exit OK");
            return true;
        },
        [&](const std::exception& e) {
            services::RecordError(e, row.query_error_words, " err=");
            services::MyMsgBox(err.LastMsg, std::nullopt, std::nullopt, services::ReportColour);
            return false;
        });
}

bool InvoiceQuerySub(TxnQueryArgs& args) {
    return TxnQuerySub(TxnKind::Invoice, args);
}
bool EstimateQuerySub(TxnQueryArgs& args) {
    return TxnQuerySub(TxnKind::Estimate, args);
}
bool SalesOrderQuerySub(TxnQueryArgs& args) {
    return TxnQuerySub(TxnKind::SalesOrder, args);
}
bool SalesReceiptQuerySub(TxnQueryArgs& args) {
    return TxnQuerySub(TxnKind::SalesReceipt, args);
}

}  // namespace txn
