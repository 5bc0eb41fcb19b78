#pragma once
// One qbXML request document answered against the company: the QBXMLMsgsRq attributes
// (onError: stopOnError or continueOnError), checked as a whole first, each request dispatched through the
// handler table by its element name with its requestID echoed, and the response document built.
// The session state here is what lives between documents of one session: the open iterators.
#include <pugixml.hpp>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qbsim/company.h"
#include "platform/qbsim/request_validator.h"
#include "platform/qbsim/status.h"
#include "platform/qbsim/txn_kinds.h"

namespace qbsim {

// The highest qbXML version the package describes.
inline constexpr int kHighestKnownVersion = 1300;

struct IteratorState {
    std::string request_name;
    std::vector<std::string> remaining_ids;
    pugi::xml_document start_request;  // the Start request, whose selection and output rules hold
};

struct SessionState {
    std::map<std::string, IteratorState> iterators;
    unsigned next_iterator = 1;
};

// A transaction the package was asked to show in its own window.
struct DisplayRequest {
    TxnKind kind = TxnKind::Invoice;
    std::string txn_id;
    bool operator==(const DisplayRequest&) const = default;
};

struct AnsweredRequest {
    std::string name;        // the request element's name, e.g. "InvoiceModRq"
    std::string request_id;  // its requestID attribute, "" when it had none
    std::string xml;         // the request element as it came, when the hooks ask for it
    Status status;
};

struct MessageSetHooks {
    // Before each request: a status to answer it with instead of answering it (a test's fault).
    // It may also throw, which ends the whole document there.
    std::function<std::optional<Status>(const std::string& request_name)> before_request;
    // After a request was answered: a status to give the answer in place of its own.
    std::function<std::optional<Status>(const std::string& request_name)> status_over_answer;
    std::function<void(const AnsweredRequest&)> after_request;
    // Whether after_request is given each request's text: a 30 000-line modify is megabytes
    // that only a test reads.
    bool request_texts = false;
    std::function<void(const DisplayRequest&)> on_display;
};

// Answers a request document; RequestDocumentError, with nothing changed, when the package cannot
// take it (see request_validator.h).
std::string AnswerMessageSet(Company& company, SessionState& session,
                             std::string request_xml, const MessageSetHooks& hooks = {});

}  // namespace qbsim
