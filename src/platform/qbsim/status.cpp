#include "platform/qbsim/status.h"

namespace qbsim {

namespace {
Status Error(int code, std::string message) {
    return {code, "Error", std::move(message)};
}
std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}
}  // namespace

Status OkStatus() {
    return {};
}

Status NoMatchStatus() {
    return {1, "Info", "A query request did not find a matching object in QuickBooks"};
}

Status NotAllFoundStatus(const std::string& missing) {
    return {500, "Warn",
            "The query request has not been fully completed. There was a required element (" +
                Quoted(missing) + ") that could not be found in QuickBooks."};
}

Status UnsupportedRequestStatus(const std::string& request_name) {
    return Error(1030, "The request " + Quoted(request_name) +
                           " is not supported by this QuickBooks implementation.");
}

Status InvalidIdStatus(const std::string& value, const std::string& field) {
    return Error(3000, "The given object ID " + Quoted(value) + " in the field " + Quoted(field) +
                           " is invalid.");
}

Status InvalidBooleanStatus(const std::string& value, const std::string& field) {
    return Error(3010, "There was an error when converting the boolean value " + Quoted(value) +
                           " in the field " + Quoted(field) + ".");
}

Status StringTooLongStatus(const std::string& value, const std::string& field, int max_length) {
    return Error(3070, "The string " + Quoted(value) + " in the field " + Quoted(field) +
                           " is too long; it may hold " + std::to_string(max_length) +
                           " characters.");
}

Status InvalidDateStatus(const std::string& value, const std::string& field) {
    return Error(3020, "There was an error when converting the date value " + Quoted(value) +
                           " in the field " + Quoted(field) + ".");
}

Status InvalidAmountStatus(const std::string& value, const std::string& field) {
    return Error(3040, "There was an error when converting the amount " + Quoted(value) +
                           " in the field " + Quoted(field) + ".");
}

Status InvalidValueStatus(const std::string& value, const std::string& field) {
    return Error(3210,
                 "The " + Quoted(field) + " field has an invalid value " + Quoted(value) + ".");
}

Status ObjectNotFoundStatus(const std::string& id) {
    return Error(3120, "Object " + Quoted(id) + " specified in the request cannot be found.");
}

Status AttributeNotFoundStatus() {
    return Error(3120, "Attribute with specified name cannot be found.");
}

Status InvalidReferenceStatus(const std::string& list, const std::string& name,
                              const std::string& where) {
    return Error(3140, "There is an invalid reference to QuickBooks " + list + " " + Quoted(name) +
                           " in the " + where +
                           ". QuickBooks error message: Invalid argument. The specified record "
                           "does not exist in the list.");
}

Status MissingElementStatus(const std::string& element) {
    return Error(3150, "There is a missing element: " + Quoted(element) + ".");
}

Status DataExtExistsStatus(const std::string& name) {
    return Error(3180, "There was an error when saving a data extension named " + Quoted(name) +
                           ". QuickBooks error message: The field already has a value.");
}

Status StaleEditSequenceStatus(const std::string& edit_sequence) {
    return Error(3200, "The provided edit sequence " + Quoted(edit_sequence) + " is out-of-date.");
}

Status InvalidIteratorStatus(const std::string& iterator_id) {
    return Error(3391, "The iteratorID " + Quoted(iterator_id) + " is not valid.");
}

Status InternalErrorStatus(const std::string& what) {
    return Error(1000, "There was an internal error when processing the request: " + what);
}

}  // namespace qbsim
