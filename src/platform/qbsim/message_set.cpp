#include "platform/qbsim/message_set.h"

#include <algorithm>
#include <sstream>

#include "platform/qbsim/handlers.h"
#include "platform/qbsim/projection.h"
#include "platform/qbsim/request_validator.h"

namespace qbsim {

namespace {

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

// The highest qbXML version the host supports; a host that lists none takes every version the
// package describes.
static QbxmlVersion HighestVersion(const HostFacts& host) {
    QbxmlVersion highest = 0;
    for (const std::string& text : host.supported_versions) {
        highest = std::max(highest, ParseQbxmlVersion(text).value_or(0));
    }
    return highest > 0 ? highest : kHighestKnownVersion;
}

std::string AnswerMessageSet(Company& company, SessionState& session,
                             std::string request_xml, const MessageSetHooks& hooks) {
    // Read in place: the document lives on the request's own text, which goes with it.
    pugi::xml_document request_doc;
    pugi::xml_parse_result parsed =
        request_doc.load_buffer_inplace(request_xml.data(), request_xml.size(),
                                        pugi::parse_default | pugi::parse_pi, pugi::encoding_utf8);
    if (!parsed) {
        throw RequestDocumentError(
            std::string("QuickBooks found an error when parsing the provided XML text stream: ") +
            parsed.description() + " at offset " + std::to_string(parsed.offset));
    }
    // Nothing is answered before the whole set has passed the package's check.
    CheckedRequestSet checked = CheckRequestSet(request_doc, HighestVersion(company.Host()));

    // Each response is written out before the next request runs, while the records it names
    // are still as it saw them.
    StringWriter out;
    LineIndex line_index;
    out.text = "<?xml version=\"1.0\"?>\n<QBXML>\n" + std::string(kIndent) + "<QBXMLMsgsRs>\n";
    std::size_t index = 0;
    for (pugi::xml_node request : checked.messages.children()) {
        if (request.type() != pugi::node_element) continue;
        const std::optional<Status>& refusal = checked.refusals[index++];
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
        } else if (refusal) {
            answer.status = *refusal;
        } else if (handler == table.end()) {
            answer.status = UnsupportedRequestStatus(name);
        } else {
            RequestContext ctx{company, session, hooks, name, line_index};
            answer = Run(handler->second, request, response, ctx);
            if (hooks.status_over_answer) {
                if (std::optional<Status> over = hooks.status_over_answer(name)) answer.status = *over;
            }
        }
        WriteResponse(out, response, answer);
        if (hooks.after_request) {
            hooks.after_request(
                {name, request_id, hooks.request_texts ? RawXml(request) : "", answer.status});
        }
        if (answer.status.IsError() && !checked.continue_on_error) break;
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
