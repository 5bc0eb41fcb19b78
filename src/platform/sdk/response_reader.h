#pragma once
// The package's answers read in one pass over their text, straight into response objects. It
// takes the documents the package writes: elements, attributes, the five entities and character
// references, processing instructions before the root element. Anything else (comments, CDATA, a
// document type, a byte order mark or another encoding, text that is not well-formed, a value
// not of its type) it leaves to the careful reader over pugixml, which also says why a document
// is refused. So a document this reader takes gives what the careful reader would give.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/object.h"

namespace sdk {

struct ReadResponse {
    std::string_view name;  // a view into the document
    std::vector<std::pair<std::string_view, std::string>> attributes;
    std::shared_ptr<Object> envelope;  // null for a response the schema lacks

    // The value of the first attribute of that name, or null.
    const std::string* Attribute(std::string_view attribute) const;
};

// The responses of the QBXML/QBXMLMsgsRs element of `document`, in order; false when the
// document is not one this reader takes (then `out` holds nothing useful). Every envelope read
// keeps the document, whose text its values view rather than copy.
bool ReadResponsesInOnePass(std::shared_ptr<const std::string> document,
                            std::vector<ReadResponse>& out);

}  // namespace sdk
