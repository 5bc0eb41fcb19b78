#pragma once
// qbXML text of objects: the writer of request elements (schema order, escaped values, only the
// members that received a value) and the reader that builds response objects from an element.
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/object.h"

namespace pugi {
class xml_node;
}

namespace sdk {

struct ObjectIo {
    // Appends `object` as qbXML, indented by `depth` levels.
    static void Write(const Object& object, std::string& out, int depth);
    // Appends a request element with its requestID attribute.
    static void WriteRequest(const Object& request, std::string_view requestId, std::string& out,
                             int depth);
    // The object `envelope` describes, filled from `element`; elements the schema lacks are
    // passed over. Raises RunTimeError MalformedResponse for a value that is not in its type's
    // canonical text.
    static std::shared_ptr<Object> Read(const schema::Member& envelope,
                                        const pugi::xml_node& element);
    // The steps of Read, for a reader that walks the text itself: the empty envelope, which keeps
    // `document` (may be null) as long as it lives; what a container's child elements are read
    // by, the route of one (null for an element the schema lacks) and the object it fills (made
    // and marked present); and a value element's text read into its value object, with the same
    // refusal as Read's. A text that `inDocument` says lies in the envelope's document is kept as
    // a view of it, not copied.
    static std::shared_ptr<Object> NewEnvelope(const schema::Member& envelope,
                                               std::shared_ptr<const std::string> document);
    static const schema::Definition& ContentOf(const Object& container) {
        return *container.spec_->def;
    }
    static const schema::Route* ElementRoute(const schema::Definition& content,
                                             std::string_view element) {
        return content.byElement.Find(element);
    }
    // `arena` is the container's tree's (ArenaOf), which a reader finds once.
    static ObjectArena& ArenaOf(const Object& object);
    static Object* EnterRoute(Object& container, const schema::Route& route, ObjectArena& arena);
    static bool IsValue(const Object& object) { return object.spec_->kind == schema::Kind::Value; }
    static void ReadValueText(Object& value, std::string_view text, bool inDocument);
    // Room enough for the text of the tree `object` belongs to, as a rule: a tree's objects,
    // tables and text take more room than their qbXML. Reserved room that is not written costs
    // nothing.
    static std::size_t TextEstimate(const Object& object);
    // The first member of an envelope read by Read (the response's record or record list).
    static std::shared_ptr<const Object> FirstChild(const Object& envelope);
};

}  // namespace sdk
