#include "platform/sdk/message_sets.h"

#include <pugixml.hpp>

#include "platform/sdk/errors.h"
#include "platform/sdk/qbxml.h"

namespace sdk {

namespace {

constexpr const char* kOnErrorNames[] = {"stopOnError", "continueOnError", "rollbackOnError"};

[[noreturn]] void Malformed(const std::string& why) {
    throw platform::RunTimeError(errnum::MalformedResponse,
                                 "The package's answer is not a qbXML response: " + why);
}

int IntAttribute(const pugi::xml_node& element, const char* name, bool required) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        if (required) Malformed(std::string(element.name()) + " has no " + name);
        return 0;
    }
    int value = 0;
    if (!ParseInt(attribute.value(), value)) {
        Malformed(std::string(element.name()) + " has " + name + "=\"" + attribute.value() + "\"");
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
    set->text_ = std::move(qbxml);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(set->text_.data(), set->text_.size());
    if (!parsed) Malformed(std::string(parsed.description()));
    const pugi::xml_node messages = document.child("QBXML").child("QBXMLMsgsRs");
    if (!messages) Malformed("no QBXML/QBXMLMsgsRs element");
    for (pugi::xml_node element = messages.first_child(); element;
         element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        Response& r = set->list_.responses_.emplace_back();
        r.name_ = element.name();
        r.statusCode_ = IntAttribute(element, "statusCode", true);
        r.statusSeverity_ = element.attribute("statusSeverity").value();
        r.statusMessage_ = element.attribute("statusMessage").value();
        r.requestId_ = element.attribute("requestID").value();
        r.iteratorId_ = element.attribute("iteratorID").value();
        r.iteratorRemainingCount_ = IntAttribute(element, "iteratorRemainingCount", false);
        r.retCount_ = IntAttribute(element, "retCount", false);
        if (const schema::ResponseKind* kind = schema::FindResponse(r.name_)) {
            r.type_ = kind->type;
            r.envelope_ = ObjectIo::Read(*kind->envelope, element);
            r.detail_ = ObjectIo::FirstChild(*r.envelope_);
        }
    }
    return set;
}

}  // namespace sdk
