#pragma once
// The request routine for requests whose answer is a record to take identifiers from (modify
// requests, the custom-field batch), and the helpers that guard every access to an SDK value:
// reads give "" when the object is missing or the read fails; QBSetVal skips blanks, cuts to the
// member's maximum length and escapes line feeds; a failure to set ends the program.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/message_sets.h"
#include "services/numeric.h"

namespace qb {

// Collections of response elements (records, line elements) handed between the subsystems.
using SdkCollection = services::Collection<std::shared_ptr<const sdk::Object>>;

struct DoRequestArgs {
    std::string ReqLabel;          // put in front of the status text
    bool CollectLines = false;     // collect the lines of returned sales transactions
    sdk::RequestMsgSet* RqSet = nullptr;  // nothing: the main set
    std::shared_ptr<sdk::ResponseMsgSet>* RsSet = nullptr;  // receives the response set
    bool ClearAddMarker = false;
    bool ShowStatus = false;       // report a failing response (else it is only traced)
    SdkCollection* LineCollOut = nullptr;  // renewed at the start; receives the line elements
    std::string* CustListIDOut = nullptr;
    std::string* EditSeqOut = nullptr;
    bool UseXML = false;           // send XMLText instead of a set
    const std::string* XMLText = nullptr;
};

// True when every response examined was good (status code 0 or severity "Info").
bool qbDoRequest(const DoRequestArgs& args);

std::string GetQBValue(const sdk::Object* ValueObj, bool AsString = false);
std::string GetRefFullName(const sdk::Object* Ref);
// Sets ValueObj from Value; Value is shortened in place when it exceeds the member's maximum.
void QBSetVal(sdk::Object& ValueObj, std::string& Value, bool AllowBlank, bool SetEmptyIfBlank,
              int16_t EscapeNewlines);
namespace detail {
// QBSetText's rare ends, out of line: a refused value reported (which ends the program unless in
// debug mode), and a value longer in bytes than its member's maximum, cut to fit and set.
[[gnu::cold]] void ReportRefusedValue(const std::exception& e);
std::string_view SetCutText(sdk::Object& ValueObj, std::string_view Value);
}  // namespace detail

// QBSetVal of a non-blank value without a copy of it (no escapes): gives the beginning of Value
// that was set; a blank sets nothing. Inline: a request's builder gives every value this way, and
// a call would keep the value across the member's own call.
inline std::string_view QBSetText(sdk::Object& ValueObj, std::string_view Value) {
    if (Value.empty()) return Value;
    bool within = true;  // a refused value has been reported, and counts as set
    try {
        within = ValueObj.SetTextIfWithin(Value);
    } catch (const std::exception& e) {
        detail::ReportRefusedValue(e);
    }
    return within ? Value : detail::SetCutText(ValueObj, Value);
}
void QBListAdd(sdk::Object& ListObj, const std::string& Value);

// The status text of a response: Label Status: Code = n, Message = m, Severity = s CR LF.
std::string StatusText(const std::string& Label, const sdk::Response& response);

}  // namespace qb
