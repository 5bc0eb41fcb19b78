#pragma once
// The package's check of a request set before it answers any of it, against its own description
// of qbXML (request_grammar.cpp). What the package cannot parse refuses the whole set, so nothing
// changes: text that is not well-formed XML or carries characters XML cannot hold, no qbXML
// version or one above the host's highest, an onError other than stopOnError and continueOnError,
// an unknown or out-of-order element, a missing one, element content where a value belongs, an
// attribute or enumeration value the schema lacks, and an element newer than the set's version.
// A value of the wrong type or too long only fails its own request, with the package's status.
#include <pugixml.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qbsim/status.h"

namespace qbsim {

// A request set the package cannot take; `unsupported_version` tells the version refusal apart
// from a parse error.
struct RequestDocumentError : std::runtime_error {
    explicit RequestDocumentError(const std::string& what, bool version = false)
        : std::runtime_error(what), unsupported_version(version) {}
    bool unsupported_version = false;
};

// A qbXML version as major * 100 + minor (13.0 is 1300).
using QbxmlVersion = int;

struct CheckedRequestSet {
    QbxmlVersion version = 0;
    bool continue_on_error = false;
    pugi::xml_node messages;  // QBXMLMsgsRq
    // Per request element of `messages`, in order: the status that refuses it for a value it
    // cannot hold, or nullopt.
    std::vector<std::optional<Status>> refusals;
};

// Checks the parsed document; RequestDocumentError when the set cannot be taken at all.
// `highest` is the host's highest qbXML version.
CheckedRequestSet CheckRequestSet(const pugi::xml_document& doc, QbxmlVersion highest);

// Whether `text` is UTF-8 that XML can carry: no broken sequences, no control characters other
// than tab, line feed and carriage return, no U+FFFE or U+FFFF.
bool XmlCanHold(std::string_view text);

// The version text of a processing instruction ("7.0"), or nullopt when it is not one.
std::optional<QbxmlVersion> ParseQbxmlVersion(std::string_view text);

}  // namespace qbsim
