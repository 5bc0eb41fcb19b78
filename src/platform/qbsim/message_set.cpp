#include "platform/qbsim/message_set.h"

#include <sstream>

#include "platform/qbsim/handlers.h"
#include "platform/qbsim/projection.h"

namespace qbsim {

namespace {

enum class OnError { Stop, Continue, Rollback };

OnError ReadOnError(pugi::xml_node msgs) {
    std::string_view value = msgs.attribute("onError").as_string("stopOnError");
    if (value == "stopOnError") return OnError::Stop;
    if (value == "continueOnError") return OnError::Continue;
    if (value == "rollbackOnError") return OnError::Rollback;
    throw RequestDocumentError("QBXMLMsgsRq has an unknown onError value \"" + std::string(value) +
                               "\"");
}

std::string ResponseName(std::string_view request_name) {
    if (request_name.size() > 2 && request_name.substr(request_name.size() - 2) == "Rq") {
        request_name.remove_suffix(2);
    }
    return std::string(request_name) + "Rs";
}

std::string RawXml(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Runs the handler; a refusal or anything unforeseen becomes the status, and whatever the handler
// had already written into the response is taken back.
Answer Run(const Handler& handler, pugi::xml_node request, pugi::xml_node response,
           RequestContext& ctx) {
    std::optional<std::string> id_counter = ctx.company.IdCounter();
    Answer answer;
    bool refused = true;
    try {
        answer = handler(request, response, ctx);
        refused = false;
    } catch (const RequestFailed& failed) {
        answer.status = failed.status;
    } catch (const std::exception& e) {
        answer.status = InternalErrorStatus(e.what());
    }
    if (refused) {
        while (response.first_child()) response.remove_child(response.first_child());
        ctx.company.RestoreIdCounter(id_counter);
        answer.records.clear();
    }
    return answer;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

void WriteAttribute(StringWriter& out, const char* name, const std::string& value) {
    out.text += ' ';
    out.text += name;
    out.text += "=\"";
    out.text += Escaped(value);
    out.text += '"';
}

// One response element: its attributes (requestID, the status, the iterator), what the handler
// wrote into it, then the company records it answers with.
void WriteResponse(StringWriter& out, pugi::xml_node response, const Answer& answer) {
    constexpr unsigned kDepth = 2;  // QBXML / QBXMLMsgsRs / the response
    WriteIndent(out, kDepth);
    out.text += '<';
    out.text += response.name();
    if (pugi::xml_attribute id = response.attribute("requestID")) {
        WriteAttribute(out, "requestID", id.value());
    }
    WriteAttribute(out, "statusCode", std::to_string(answer.status.code));
    WriteAttribute(out, "statusSeverity", answer.status.severity);
    WriteAttribute(out, "statusMessage", answer.status.message);
    if (answer.iterator) {
        WriteAttribute(out, "iteratorRemainingCount", std::to_string(answer.iterator->remaining));
        WriteAttribute(out, "iteratorID", answer.iterator->id);
    }
    if (!response.first_child() && answer.records.empty()) {
        out.text += " />\n";
        return;
    }
    out.text += ">\n";
    for (pugi::xml_node child : response.children()) {
        child.print(out, kIndent, pugi::format_indent, pugi::encoding_utf8, kDepth + 1);
    }
    for (pugi::xml_node record : answer.records) {
        PrintProjected(out, record, answer.projection, kDepth + 1);
    }
    WriteIndent(out, kDepth);
    out.text += "</";
    out.text += response.name();
    out.text += ">\n";
}

}  // namespace

std::string AnswerMessageSet(Company& company, SessionState& session,
                             const std::string& request_xml, const MessageSetHooks& hooks) {
    pugi::xml_document request_doc;
    pugi::xml_parse_result parsed = request_doc.load_string(request_xml.c_str());
    if (!parsed) {
        throw RequestDocumentError(std::string("the request is not well-formed XML: ") +
                                   parsed.description() + " at offset " +
                                   std::to_string(parsed.offset));
    }
    pugi::xml_node msgs = request_doc.child("QBXML").child("QBXMLMsgsRq");
    if (!msgs) throw RequestDocumentError("the request has no QBXML/QBXMLMsgsRq element");
    OnError on_error = ReadOnError(msgs);

    Company::Snapshot before;
    if (on_error == OnError::Rollback) company.TakeSnapshot(before);

    // Each response is written out before the next request runs, while the records it names
    // are still as it saw them.
    StringWriter out;
    LineIndex line_index;
    out.text = "<?xml version=\"1.0\"?>\n<QBXML>\n" + std::string(kIndent) + "<QBXMLMsgsRs>\n";
    for (pugi::xml_node request : msgs.children()) {
        if (request.type() != pugi::node_element) continue;
        std::string name = request.name();
        pugi::xml_document scratch;
        pugi::xml_node response = scratch.append_child(ResponseName(name).c_str());
        std::string request_id = request.attribute("requestID").as_string();
        if (request.attribute("requestID")) {
            response.append_attribute("requestID") = request_id.c_str();
        }

        Answer answer;
        std::optional<Status> fault =
            hooks.before_request ? hooks.before_request(name) : std::nullopt;
        const HandlerTable& table = Handlers();
        auto handler = table.find(name);
        if (fault) {
            answer.status = *fault;
        } else if (handler == table.end()) {
            answer.status = UnsupportedRequestStatus(name);
        } else {
            RequestContext ctx{company, session, hooks, name, line_index};
            answer = Run(handler->second, request, response, ctx);
        }
        WriteResponse(out, response, answer);
        if (hooks.after_request) {
            hooks.after_request({name, request_id, RawXml(request), answer.status});
        }

        if (answer.status.IsError() && on_error != OnError::Continue) {
            if (on_error == OnError::Rollback) company.Restore(before);
            break;
        }
    }
    out.text += std::string(kIndent) + "</QBXMLMsgsRs>\n</QBXML>\n";
    return std::move(out.text);
}

const HandlerTable& Handlers() {
    static const HandlerTable table = [] {
        HandlerTable t;
        AddListHandlers(t);
        AddTxnHandlers(t);
        AddDataExtHandlers(t);
        return t;
    }();
    return table;
}

}  // namespace qbsim
