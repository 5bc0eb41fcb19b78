#pragma once
// The table of request handlers: request element name -> the code that answers it. A handler
// reads its request element and returns the response's status (or throws RequestFailed) with the
// company records to answer with; what is not a company record it appends to the response
// element. The message set writes the response.
#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/qbsim/company.h"
#include "platform/qbsim/message_set.h"
#include "platform/qbsim/projection.h"
#include "platform/qbsim/status.h"

namespace qbsim {

// The lines of the transaction a custom-field request of this document last addressed, by
// TxnLineID, so that a batch of one request per line finds each line at once. Every change to a
// transaction's lines moves its EditSequence on, and a document never goes back to an earlier
// state of the company while it runs, so a transaction with the EditSequence the index was made
// for still has those lines.
struct LineIndex {
    pugi::xml_node txn;
    std::string edit_sequence;
    std::unordered_map<std::string, pugi::xml_node> by_id;
};

struct RequestContext {
    Company& company;
    SessionState& session;
    const MessageSetHooks& hooks;
    std::string request_name;
    LineIndex& line_index;  // shared by the requests of one document
};

struct IteratorPosition {
    std::string id;
    size_t remaining = 0;
};

struct Answer {
    Status status = OkStatus();
    std::optional<IteratorPosition> iterator;
    // Company records that go into the response after whatever the handler wrote into it
    // itself, shaped by the projection.
    Projection projection;
    std::vector<pugi::xml_node> records;
};

using Handler =
    std::function<Answer(pugi::xml_node request, pugi::xml_node response, RequestContext& ctx)>;
using HandlerTable = std::unordered_map<std::string, Handler>;

const HandlerTable& Handlers();

// The parts of the table, one per family of requests.
void AddListHandlers(HandlerTable& table);
void AddTxnHandlers(HandlerTable& table);
void AddDataExtHandlers(HandlerTable& table);

}  // namespace qbsim
