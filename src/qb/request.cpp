#include "qb/request.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/runtime_error.h"
#include "platform/sdk/errors.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/trace.h"

namespace qb {

namespace {

// The response kinds that carry a sales transaction, by either of their type numbers, with the
// member holding the transaction's lines and group lines.
struct TxnResponseKind {
    std::array<int, 2> types;
    const char* line_list;
};
constexpr TxnResponseKind TxnResponseKinds[] = {
    {{1088, 1157}, "ORInvoiceLineRetList"},
    {{1155, 1161}, "ORSalesOrderLineRetList"},
    {{1043, 1394}, "ORSalesReceiptLineRetList"},
    {{1104, 1171}, "OREstimateLineRetList"},
};

const TxnResponseKind* TxnKindOf(int type) {
    for (const auto& kind : TxnResponseKinds)
        if (kind.types[0] == type || kind.types[1] == type) return &kind;
    return nullptr;
}

bool IsGood(const sdk::Response& response) {
    return response.StatusCode() == 0 || response.StatusSeverity() == "Info";
}

// A member's value as text, or nothing when the record lacks it; any failure counts as lacking.
std::optional<std::string> MemberText(const sdk::Object& record, const char* member,
                                      const char* inner = nullptr) {
    try {
        const sdk::Object* found = record.Find(member);
        if (found && inner) found = found->Find(inner);
        if (!found) return std::nullopt;
        return GetQBValue(found);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Takes the identifiers of a good response's record; every failure here is passed over.
void TakeIdentifiers(const sdk::Response& response, const DoRequestArgs& args) {
    const auto detail = response.Detail();
    if (!detail) return;
    RecordIds& ids = recordIds();
    if (auto v = MemberText(*detail, "EditSequence")) {
        ids.LastEditSequence = *v;
        if (args.EditSeqOut) *args.EditSeqOut = *v;
    }
    if (auto v = MemberText(*detail, "TxnID")) ids.LastTxnID = *v;
    if (auto v = MemberText(*detail, "CustomerRef", "ListID"))
        if (args.CustListIDOut) *args.CustListIDOut = *v;

    const TxnResponseKind* kind = TxnKindOf(response.Type());
    if (!kind) return;
    if (auto v = MemberText(*detail, "CustomerRef", "ListID")) ids.CustomerListID = *v;
    if (!args.CollectLines) return;
    try {
        if (const sdk::Object* lines = detail->Find(kind->line_list))
            for (int i = 0; i < lines->Count(); ++i) (*args.LineCollOut)->push_back(lines->GetAt(i));
    } catch (const std::exception&) {
    }
}

[[noreturn]] void ObjectNotSet() {
    throw platform::RunTimeError(sdk::errnum::ObjectNotSet,
                                 "Object variable or With block variable not set");
}

std::string TextOf(const std::shared_ptr<sdk::ResponseMsgSet>& set) {
    return set ? set->ToXMLString() : std::string();
}

}  // namespace

std::string StatusText(const std::string& Label, const sdk::Response& response) {
    return Label + " Status: Code = " + std::to_string(response.StatusCode()) +
           ", Message = " + response.StatusMessage() + ", Severity = " +
           response.StatusSeverity() + "\r\n";
}

bool qbDoRequest(const DoRequestArgs& args) {
    services::fnDebug("qb Do Request Entered ");
    if (args.CustListIDOut) args.CustListIDOut->clear();
    if (args.EditSeqOut) args.EditSeqOut->clear();
    if (args.ClearAddMarker) session().InvAddState.clear();
    sdk::RequestMsgSet* set = args.RqSet ? args.RqSet : session().MsgSetRq.get();
    // Renewed before the send, so a failed send leaves the caller an empty collection.
    if (args.LineCollOut) services::ClearCollection(*args.LineCollOut);

    std::shared_ptr<sdk::ResponseMsgSet> responses;
    auto request_text = [&] {
        if (args.UseXML && args.XMLText) return *args.XMLText;
        return set ? set->ToXMLString() : std::string();
    };
    return services::Guarded(
        [&] {
            if (args.CollectLines && !args.LineCollOut)
                throw platform::RunTimeError(platform::errnum::InvalidProcedureCall,
                                             "CollectLines needs a line collection");
            if (args.UseXML && args.XMLText) {
                if (args.XMLText->empty()) {
                    services::errorState().LastMsg = "QB Do Request failed, XMLstring is empty";
                    services::PromptExit("ERROR");
                    return false;
                }
                if (!session().SessionManagerObj) ObjectNotSet();
                responses = session().SessionManagerObj->DoRequestsFromXMLString(*args.XMLText);
            } else {
                if (!set || !session().SessionManagerObj) ObjectNotSet();
                responses = session().SessionManagerObj->DoRequests(*set);
            }
            if (args.RsSet) *args.RsSet = responses;

            const sdk::ResponseList& list = responses->GetResponseList();
            for (int i = 0; i < list.Count(); ++i) {
                const sdk::Response& response = list.GetAt(i);
                ResponseStatus& status = responseStatus();
                status.ResponseObj = response;
                status.StatusCode = response.StatusCode();
                status.StatusMessage = response.StatusMessage();
                const std::string text = StatusText(args.ReqLabel, response);
                if (!IsGood(response)) {
                    services::fnDebug(text);
                    services::fnDebug("ResponseXML " + responses->ToXMLString());
                    services::fnDebug("RequestXML " + request_text());
                    if (args.ShowStatus) {
                        services::DoErrorsNoReturn(text, "INFO\t" + text, services::ContinuePrompt,
                                                   platform::box::YesNo, platform::box::AnswerNo,
                                                   false, true, services::ReportColour);
                    }
                    return false;
                }
                TakeIdentifiers(response, args);
            }
            return true;
        },
        [&](const std::exception& e) {
            services::RecordError(e, "qb Do Request", " err=");
            services::ErrorState& err = services::errorState();
            err.LastMsg += " " + err.whereat;
            services::fnDebug(err.LastMsg);
            services::fnDebug(request_text());
            services::fnDebug(responses ? TextOf(responses) : "m Response MsgSet is nothing ");
            services::MyMsgBox(err.LastMsg, std::nullopt, std::nullopt, services::ReportColour);
            return false;
        });
}

std::string GetQBValue(const sdk::Object* ValueObj, bool AsString) {
    if (!ValueObj) return "";
    try {
        return AsString ? ValueObj->GetAsString() : sdk::ToText(ValueObj->GetValue());
    } catch (const std::exception&) {
        return "";
    }
}

std::string GetRefFullName(const sdk::Object* Ref) {
    if (!Ref) return "";
    try {
        return GetQBValue(Ref->Find("FullName"));
    } catch (const std::exception&) {
        return "";
    }
}

namespace {

std::string EscapeLineFeeds(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\l";
        } else {
            out += c;
        }
    }
    return out;
}

size_t Utf8SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The byte length of the longest beginning of a value whose text as set (line feeds escaped when
// asked) holds at most max characters.
size_t FittingPrefixBytes(std::string_view value, size_t max, bool escape) {
    if (!escape && value.size() <= max) return value.size();  // no character is under a byte
    size_t used = 0, i = 0;
    while (i < value.size()) {
        const size_t width = escape && value[i] == '\n' ? 2 : 1;
        if (used + width > max) break;
        used += width;
        i += Utf8SequenceLength(static_cast<unsigned char>(value[i]));
    }
    return std::min(i, value.size());
}

}  // namespace

// A value the member refused ends the program; in debug mode the caller goes on past it.
void detail::ReportRefusedValue(const std::exception& e) {
    services::RecordError(e, "QB Set Val");
    if (services::errorState().DebugMode) {
        services::BreakIfDebugging();
        return;
    }
    services::fnDebug(services::errorState().LastMsg);
    platform::boxes().Show(
        {services::errorState().LastMsg, platform::box::Critical, platform::ProductName});
    services::CloseEnd();
}

namespace {

// SetFitting of a value that may need cutting or escaping.
size_t SetCut(sdk::Object& ValueObj, std::string_view Value, bool escape) {
    int max_length = 0;
    try {
        max_length = ValueObj.GetMaxLength();
    } catch (const std::exception&) {
    }
    // The cut is measured on the text as set, escapes included, so it never exceeds the maximum.
    const size_t fitting =
        max_length > 0 ? FittingPrefixBytes(Value, static_cast<size_t>(max_length), escape)
                       : Value.size();
    const std::string_view set = Value.substr(0, fitting);
    try {
        if (set.empty()) {
            ValueObj.SetEmpty();
        } else if (escape) {
            ValueObj.SetText(EscapeLineFeeds(set));
        } else {
            ValueObj.SetText(set);
        }
    } catch (const std::exception& e) {
        detail::ReportRefusedValue(e);
    }
    return fitting;
}

// Sets ValueObj to the longest beginning of Value that fits the member (line feeds escaped when
// asked) and gives that beginning's byte length; an empty beginning empties the member. A
// failure to set ends the program.
size_t SetFitting(sdk::Object& ValueObj, std::string_view Value, bool escape) {
    // The usual value fits as it is (no character is under a byte) and is set in one call; the
    // rest is measured apart.
    if (!escape && !Value.empty()) return QBSetText(ValueObj, Value).size();
    return SetCut(ValueObj, Value, escape);
}

}  // namespace

std::string_view detail::SetCutText(sdk::Object& ValueObj, std::string_view Value) {
    return Value.substr(0, SetCut(ValueObj, Value, false));
}

void QBSetVal(sdk::Object& ValueObj, std::string& Value, bool AllowBlank, bool SetEmptyIfBlank,
              int16_t EscapeNewlines) {
    (void)SetEmptyIfBlank;  // a blank that gets this far is emptied either way
    if (Value.empty() && !AllowBlank) return;
    // The caller's value keeps what was set.
    Value.resize(SetFitting(ValueObj, Value, EscapeNewlines != 0));
}

void QBListAdd(sdk::Object& ListObj, const std::string& Value) {
    if (!Value.empty()) ListObj.Add(Value);
}

}  // namespace qb
