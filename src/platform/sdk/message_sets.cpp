#include "platform/sdk/message_sets.h"

#include <pugixml.hpp>

#include "platform/sdk/errors.h"
#include "platform/sdk/qbxml.h"
#include "platform/sdk/response_reader.h"

namespace sdk {

namespace {

constexpr const char* kOnErrorNames[] = {"stopOnError", "continueOnError", "rollbackOnError"};

[[noreturn]] void Malformed(const std::string& why) {
    throw platform::RunTimeError(errnum::MalformedResponse,
                                 "The package's answer is not a qbXML response: " + why);
}

// `attribute(name)` gives the attribute's value, or null when the element has none of that name.
template <class AttributeOf>
int IntAttribute(std::string_view element, AttributeOf attribute, const char* name,
                 bool required) {
    const char* text = attribute(name);
    if (!text) {
        if (required) Malformed(std::string(element) + " has no " + name);
        return 0;
    }
    int value = 0;
    if (!ParseInt(text, value)) {
        Malformed(std::string(element) + " has " + name + "=\"" + text + "\"");
    }
    return value;
}

}  // namespace

RequestMsgSet::RequestMsgSet(std::string country, int major, int minor)
    : country_(std::move(country)), major_(major), minor_(minor) {
    if (country_ != "US" && country_ != "CA" && country_ != "UK") {
        throw platform::RunTimeError(errnum::InvalidProcedureCall,
                                     "Invalid procedure call or argument: no request sets for "
                                     "country '" +
                                         country_ + "'");
    }
    const int version = major * 100 + minor;
    if (major < 1 || minor < 0 || minor > 9 || version > 700) {
        throw platform::RunTimeError(errnum::SdkUnsupportedByVersion,
                                     "qbXML version " + std::to_string(major) + "." +
                                         std::to_string(minor) +
                                         " is not supported by this SDK (1.0 to 7.0)");
    }
}

std::shared_ptr<Object> RequestMsgSet::Append(std::string_view requestName) {
    const schema::Member* root = schema::FindRequest(requestName);
    if (!root) {
        throw platform::RunTimeError(errnum::MemberNotFound,
                                     "Object doesn't support this property or method: "
                                     "RequestMsgSet has no request " +
                                         std::string(requestName));
    }
    const schema::Version version = major_ * 100 + minor_;
    if (root->since > version) {
        throw platform::RunTimeError(
            errnum::SdkUnsupportedByVersion,
            std::string(requestName) + " needs qbXML " + schema::VersionText(root->since) +
                "; the request set is for qbXML " + schema::VersionText(version));
    }
    auto request = Object::MakeRoot(*root, version);
    requests_.push_back(request);
    return request;
}

void RequestMsgSet::ClearRequests() {
    requests_.clear();
}

std::shared_ptr<Object> RequestMsgSet::GetAt(int index) const {
    CheckIndex(index, Count(), "the request set", "requests");
    return requests_[static_cast<std::size_t>(index)];
}

void RequestMsgSet::SetOnError(int onError) {
    if (onError < 0 || onError > 2) {
        throw platform::RunTimeError(
            errnum::InvalidProcedureCall,
            "Invalid procedure call or argument: on-error value " + std::to_string(onError));
    }
    onError_ = onError;
}

std::string RequestMsgSet::ToXMLString() const {
    std::size_t estimate = 0;
    for (const auto& request : requests_) estimate += ObjectIo::TextEstimate(*request);
    std::string out;
    out.reserve(estimate);
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<?qbxml version=\"";
    out += std::to_string(major_) + "." + std::to_string(minor_);
    out += "\"?>\n<QBXML>\n  <QBXMLMsgsRq onError=\"";
    out += kOnErrorNames[onError_];
    out += "\">\n";
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        ObjectIo::WriteRequest(*requests_[i], std::to_string(i + 1), out, 2);
    }
    out += "  </QBXMLMsgsRq>\n</QBXML>\n";
    return out;
}

const Response& ResponseList::GetAt(int index) const {
    CheckIndex(index, Count(), "the response list", "responses");
    return responses_[static_cast<std::size_t>(index)];
}

std::shared_ptr<ResponseMsgSet> ResponseMsgSet::FromXMLString(std::string qbxml) {
    auto set = std::make_shared<ResponseMsgSet>();
    set->text_ = std::make_shared<const std::string>(std::move(qbxml));
    try {
        if (set->ReadInOnePass()) return set;
    } catch (const platform::RunTimeError&) {
        // The careful reader says whether the document or the value is at fault.
    }
    set->list_.responses_.clear();
    set->ReadCarefully();
    return set;
}

template <class AttributeOf>
void ResponseMsgSet::ReadStatus(Response& r, AttributeOf attribute) {
    const auto text = [&](const char* name) {
        const char* value = attribute(name);
        return value ? value : "";
    };
    r.statusCode_ = IntAttribute(r.name_, attribute, "statusCode", true);
    r.statusSeverity_ = text("statusSeverity");
    r.statusMessage_ = text("statusMessage");
    r.requestId_ = text("requestID");
    r.iteratorId_ = text("iteratorID");
    r.iteratorRemainingCount_ = IntAttribute(r.name_, attribute, "iteratorRemainingCount", false);
    r.retCount_ = IntAttribute(r.name_, attribute, "retCount", false);
}

bool ResponseMsgSet::ReadInOnePass() {
    std::vector<ReadResponse> read;
    if (!ReadResponsesInOnePass(text_, read)) return false;
    for (const ReadResponse& element : read) {
        Response& r = list_.responses_.emplace_back();
        r.name_ = element.name;
        ReadStatus(r, [&](const char* name) {
            const std::string* value = element.Attribute(name);
            return value ? value->c_str() : nullptr;
        });
        if (const schema::ResponseKind* kind = schema::FindResponse(r.name_)) {
            r.type_ = kind->type;
            r.envelope_ = element.envelope;
            r.detail_ = ObjectIo::FirstChild(*r.envelope_);
        }
    }
    return true;
}

void ResponseMsgSet::ReadCarefully() {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text_->data(), text_->size());
    if (!parsed) Malformed(std::string(parsed.description()));
    const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRs");
    if (!messages) Malformed("no QBXML/QBXMLMsgsRs element");
    for (pugi::xml_node element = messages.first_child(); element;
         element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        Response& r = list_.responses_.emplace_back();
        r.name_ = element.name();
        ReadStatus(r, [&](const char* name) {
            const pugi::xml_attribute attribute = element.attribute(name);
            return attribute ? attribute.value() : nullptr;
        });
        if (const schema::ResponseKind* kind = schema::FindResponse(r.name_)) {
            r.type_ = kind->type;
            r.envelope_ = ObjectIo::Read(*kind->envelope, element);
            r.detail_ = ObjectIo::FirstChild(*r.envelope_);
        }
    }
}

}  // namespace sdk
