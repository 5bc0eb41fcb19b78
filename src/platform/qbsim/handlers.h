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

struct RequestContext {
    Company& company;
    SessionState& session;
    const MessageSetHooks& hooks;
    std::string request_name;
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
