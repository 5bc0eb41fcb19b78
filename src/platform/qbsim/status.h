#pragma once
// The status every qbXML response carries (statusCode, statusSeverity, statusMessage) and the
// package's standard statuses. A handler that refuses a request throws RequestFailed; the message
// set turns it into the response's status, so no refusal can leave a half-done change behind
// unnoticed.
#include <stdexcept>
#include <string>

namespace qbsim {

struct Status {
    int code = 0;
    std::string severity = "Info";  // "Info", "Warn" or "Error"
    std::string message = "Status OK";

    bool IsError() const { return severity == "Error"; }
};

struct RequestFailed : std::runtime_error {
    explicit RequestFailed(Status s) : std::runtime_error(s.message), status(std::move(s)) {}
    Status status;
};

Status OkStatus();
// 1: a query matched nothing.
Status NoMatchStatus();
// 500: some of the objects a query named by ListID, FullName or TxnID do not exist.
Status NotAllFoundStatus(const std::string& missing);
// 1030: a request element the package does not know.
Status UnsupportedRequestStatus(const std::string& request_name);
// 3000 / 3010 / 3070: an id or GUID that is none, a Boolean that is none, a text above the
// field's maximum length.
Status InvalidIdStatus(const std::string& value, const std::string& field);
Status InvalidBooleanStatus(const std::string& value, const std::string& field);
Status StringTooLongStatus(const std::string& value, const std::string& field, int max_length);
// 3020 / 3040 / 3210: a value that is not a date, not a number, or not one of the allowed values.
Status InvalidDateStatus(const std::string& value, const std::string& field);
Status InvalidAmountStatus(const std::string& value, const std::string& field);
Status InvalidValueStatus(const std::string& value, const std::string& field);
// 3120: the object a request names does not exist.
Status ObjectNotFoundStatus(const std::string& id);
// 3120 with the package's own text: a custom field that has no value.
Status AttributeNotFoundStatus();
// 3140: a reference to a list entry that does not exist.
Status InvalidReferenceStatus(const std::string& list, const std::string& name,
                              const std::string& where);
// 3150: a required element is missing.
Status MissingElementStatus(const std::string& element);
// 3180: a custom field that already has a value cannot be added again.
Status DataExtExistsStatus(const std::string& name);
// 3200: the EditSequence of a modify request is not the record's current one.
Status StaleEditSequenceStatus(const std::string& edit_sequence);
// 3391: a Continue or Stop of an iterator the session does not have (any more).
Status InvalidIteratorStatus(const std::string& iterator_id);
// 1000: anything the simulator did not foresee; never a crash.
Status InternalErrorStatus(const std::string& what);

[[noreturn]] inline void Refuse(Status status) {
    throw RequestFailed(std::move(status));
}

}  // namespace qbsim
