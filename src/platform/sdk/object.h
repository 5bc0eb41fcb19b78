#pragma once
// One element of a qbXML request or response, reached by the member names the SDK's objects
// have: a request, an aggregate such as "CustomerRef", a value such as "TxnID", a list such as
// "RefNumberList" or "ORInvoiceLineRetList", or an OR such as "ORRate". The schema decides what an
// element holds; the object keeps what the caller set (request side) or what the response carried.
//
// Request side (a non-const object): obj["Member"] creates the member on first use. A member the
// schema lacks raises RunTimeError 438 naming the member and its owner; a member newer than the
// request set's qbXML version raises 0x8004030B at that statement. Reaching an alternative of an
// OR selects it until some alternative receives a value; from then on the alternative that
// received a value last is the one written. Members that never receive a value are not written.
//
// Response side (objects reached through const): Find("Member") gives nullptr when the response
// does not carry the member; obj["Member"] raises RunTimeError 91 in that case. Both raise 438
// for a name the schema lacks.
//
// The objects of one request or response form a tree that is kept as a whole: every handle
// (the shared_ptr from RequestMsgSet::Append, Response::Detail or GetAt) keeps the tree alive,
// so a line taken with GetAt stays valid after its response set is gone. References (Object&)
// are valid while some handle of their tree is. A tree belongs to one thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sdk/schema.h"
#include "platform/sdk/value.h"

namespace sdk {

struct ObjectArena;

// A member name that keeps the route it was found by on the last kind of object it reached: a
// loop over many objects of one kind (the lines of a transaction) then looks the name up once,
// not once per object. obj[name] and obj.Find(name) do what they do with the plain name.
class MemberName {
public:
    explicit MemberName(std::string_view name) : name_(name) {}
    std::string_view Text() const { return name_; }

private:
    friend class Object;
    std::string_view name_;
    const schema::Member* owner_ = nullptr;  // the kind of object route_ leads from
    const schema::Route* route_ = nullptr;
    schema::Version newest_ = 0;  // the newest qbXML version among route_'s steps
    // When route_ is one step, to the member at slot_: owner_ again for Find; for obj[name] too
    // when that step needs no version check and selects no alternative of an OR, so that it
    // only finds or makes the member.
    const schema::Member* found_ = nullptr;
    const schema::Member* direct_ = nullptr;
    std::uint16_t slot_ = 0;
};

class Object {
    struct Key {};  // only the layer makes objects

public:
    // The root of a new tree (a request, or a response element read from qbXML) built against
    // `version`.
    static std::shared_ptr<Object> MakeRoot(const schema::Member& spec, schema::Version version);

    Object(Key, const schema::Member& spec, Object* parent, std::uint8_t slot);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string_view Name() const { return spec_->name; }

    Object& operator[](std::string_view member);
    const Object& operator[](std::string_view member) const;
    const Object* Find(std::string_view member) const;
    // Find for a member the object's kind may not have at all: nothing then, without raising
    // (for readers that try several kinds' members on every record).
    const Object* FindIfMember(std::string_view member) const noexcept;
    // Inline for the usual case, like Find below: a request's builder reaches every member of
    // every line this way.
    Object& operator[](MemberName& member) {
        if (member.direct_ == spec_) {
            if (Object* made = MemberAt(member.slot_)) return *made;
            return MakeMember(member.slot_);
        }
        return Reach(member);
    }
    // Inline for the usual case, a member one step down reached by the route kept for this
    // kind of object: readers call it for every member of every line.
    const Object* Find(MemberName& member) const {
        if (member.found_ == spec_) return MemberAt(member.slot_);
        return Follow(RouteTo(member));
    }

    // Value members. SetValue takes the member's own type or its canonical text (a number member
    // also takes int, double and Amount; a text member takes any value as its canonical text);
    // anything else raises RunTimeError 13, a text over the maximum length or an enumeration code
    // or name the member lacks raises 5. GetValue of a member never set gives std::monostate;
    // an enumeration gives its code, GetAsString its qbXML name.
    void SetValue(Value value);
    void SetText(std::string_view text);  // SetValue of this text, without a Value made of it
    // SetText of a text no longer in bytes than the member's maximum length, as most are; false,
    // with nothing set, for a longer one, which the caller may cut to fit in characters.
    bool SetTextIfWithin(std::string_view text);
    // A text given to SetValue (a literal, a std::string) goes to SetText: a Value made of it
    // would cost the text a copy or a move for nothing.
    template <class Text>
        requires(std::is_convertible_v<const Text&, std::string_view> &&
                 !std::is_same_v<Text, std::nullptr_t>)
    void SetValue(const Text& text) {
        SetText(text);
    }
    void SetEmpty();  // written as an empty element, which clears the field in a modify request
    Value GetValue() const;
    std::string GetAsString() const;
    // GetAsString's text without a copy, when the member keeps its value as that text (as read
    // values mostly are) or holds nothing; nullopt when it holds a value GetAsString writes out.
    // The text lives as long as the tree.
    std::optional<std::string_view> HeldTextView() const {
        RequireKind(spec_->kind == schema::Kind::Value, "GetAsString");
        if (flags_.held == Held::Nothing) return std::string_view();
        if (flags_.held == Held::Text) return HeldText();
        return std::nullopt;
    }
    int GetMaxLength() const {  // in characters; 0 for members without a limit
        RequireKind(spec_->kind == schema::Kind::Value, "GetMaxLength");
        return spec_->maxLength;
    }

    // Lists: Add for lists of values, Append for lists of aggregates and ORs. GetAt counts from 0
    // and raises RunTimeError 9 outside the list.
    Object& Add(Value value);
    Object& Append();
    int Count() const;
    std::shared_ptr<Object> GetAt(int index);
    std::shared_ptr<const Object> GetAt(int index) const;

    // ORs: the position of the present alternative in qbXML order (ORItemRet: 0 service item
    // ... 11 group item), -1 when none is present.
    int OrType() const;

    // 594 for the custom-field definition list of a response; 0 for other objects.
    int ObjectType() const { return spec_->objectType; }

    // The qbXML text of this element (a request without its requestID).
    std::string ToXMLString() const;

private:
    friend struct ObjectIo;
    friend struct ObjectIoDetail;
    enum class State : std::uint8_t { Unset, Set, Empty };

    // What a value member holds: nothing, text in the arena (text members, the written form of
    // other values, date-times, enumeration names newer than the schema), or a number, Boolean
    // or date of its own. Nothing in it needs destroying.
    enum class Held : std::uint8_t { Nothing, Text, Bool, Int, Double, Amount, Date };
    // The one word an object keeps: a value's payload (flags_.held says which), or in the tree's
    // arena the table of a list's items in order or of a container's members by slot.
    union Word {
        const char* text;
        bool flag;
        int whole;
        double number;
        const Date* date;  // a date that its written form would not give back, in the arena
        Object** table;
    };
    // And the count beside it: the bytes of a value's held text, a list's items, or a bit for
    // each slot of a container whose member is made (a definition has at most
    // schema::kMostMembers), so a member table needs no clearing and the writer visits only the
    // members there are.
    union Tally {
        std::uint32_t textSize;
        std::uint32_t items;
        std::uint32_t present;
    };
    // Kept in one byte, which a new object's constructor writes whole: setting its bits one by
    // one would first read memory not yet in the cache.
    struct Flags {
        bool root : 1;
        State state : 2;
        // One bit more than it needs: a byte with no padding bit is compared whole by the writer.
        Held held : 4;
        // A held text lies in the arena, which may be read up to 16 bytes past it; texts viewed
        // in a response's document may not.
        bool inArena : 1;
    };
    // The parent; the root, which has none, keeps the tree's arena there instead.
    union Up {
        Object* parent;
        ObjectArena* arena;
    };
    void Hold(Value value);  // a value read or converted for this member
    Word& Keep(Held held);
    Value HeldValue() const;
    std::string_view HeldText() const { return {word_.text, count_.textSize}; }
    Object* MemberAt(std::size_t slot) const {
        return (count_.present >> slot) & 1 ? word_.table[slot] : nullptr;
    }
    std::span<Object* const> Items() const { return {word_.table, count_.items}; }
    Object* Parent() const { return flags_.root ? nullptr : up_.parent; }
    // Kept by the root, and before every child table: objects are many, so they do not keep it.
    ObjectArena& Arena() const;
    // A child table of `slots` entries, not cleared, with the arena before it.
    static Object** NewTable(ObjectArena& arena, std::size_t slots);
    static ObjectArena& ArenaBefore(Object* const* table) {
        return *reinterpret_cast<ObjectArena* const*>(table)[-1];
    }

    const schema::Definition& Container(std::string_view member) const;
    const schema::Route& RouteTo(std::string_view member) const;
    const schema::Route& RouteTo(MemberName& member) const;
    // The newest qbXML version among the steps of a route from this object.
    schema::Version NewestOnRoute(const schema::Route& route) const;
    // The object at the end of the route, made where missing; `newest` is NewestOnRoute's.
    Object& Reach(const schema::Route& route, std::string_view member, schema::Version newest);
    Object& Reach(MemberName& member);
    // Raises 0x8004030B for the first step of the route newer than the request set.
    void CheckStepVersions(const schema::Route& route, std::string_view member) const;
    const Object* Follow(const schema::Route& route) const;
    bool IsList() const {
        return spec_->kind == schema::Kind::ValueList ||
               spec_->kind == schema::Kind::AggregateList ||
               spec_->kind == schema::Kind::ChoiceList;
    }
    std::shared_ptr<Object> Handle(Object* object) const;
    // The member at `slot` of a container, made in `arena` (the tree's) when missing.
    Object& Child(std::size_t slot, ObjectArena& arena);
    // The member at `slot` of a container, which has not made it yet.
    Object& MakeMember(std::size_t slot);
    Object& MakeMember(std::size_t slot, ObjectArena& arena);
    // MakeMember's other case: the container's first member, or one that needs a new block.
    Object& MakeTableOrBlockAndMember(std::size_t slot, ObjectArena& arena);
    // Makes the member at `slot` in the piece `at` of the arena.
    Object& PlaceMember(std::size_t slot, void* at);
    Object& NewItem(ObjectArena& arena);
    void MarkContent(ObjectArena& arena);  // the tree's
    // Keeps `document` as long as the tree lives, so that values read from it may view its text.
    void KeepDocument(std::shared_ptr<const std::string> document);
    void StoreText(std::string_view text);
    // And the state, in the same store, with the text in `arena` (the tree's).
    void StoreText(std::string_view text, State state, ObjectArena& arena);
    // SetTextIfWithin, inline in it and in SetText: every value a request is given passes it.
    bool TakeTextIfWithin(std::string_view text);
    // SetText of a text not kept as it is given: measured in characters, or converted.
    void SetOtherText(std::string_view text);
    std::string CurrentText() const;
    std::string_view Owner() const;
    void RequireKind(bool ok, std::string_view operation) const {
        if (!ok) [[unlikely]]
            RefuseOperation(operation);
    }
    [[noreturn]] void RefuseOperation(std::string_view operation) const;

    const schema::Member* spec_;
    Up up_;
    Word word_;
    Tally count_;
    std::uint8_t slot_;  // among the parent's members; 0 for a list's items
    std::int8_t selected_ = -1;  // ORs: the slot of the alternative written
    bool hasContent_ = false;
    Flags flags_;
};

}  // namespace sdk
