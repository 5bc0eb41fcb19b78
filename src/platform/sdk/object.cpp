#include "platform/sdk/object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/sdk/errors.h"
#include "platform/sdk/member_value.h"
#include "platform/sdk/qbxml.h"

namespace sdk {

using schema::Kind;

namespace {

// Large blocks freed by one tree are kept for the next: memory handed back to the system costs a
// page fault per page when it is taken again. The cache is shared by every thread and holds
// fewer blocks than a 30 000-line query or request takes (tens of megabytes): once let go of, the
// rest of a sort run (the package reading the modify) must be able to use most of them. Sixteen
// still spares writing such a request its page faults.
class BlockCache {
public:
    static constexpr std::size_t kBlockSize = 1 << 20;

    // Never destroyed: trees held by module-level records go after every static is gone.
    static BlockCache& Instance() {
        static BlockCache* const cache = new BlockCache;
        return *cache;
    }
    void* Take() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                void* block = free_.back();
                free_.pop_back();
                return block;
            }
        }
        return ::operator new(kBlockSize);
    }
    void Give(void* block) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (free_.size() < kKept) {
                free_.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

private:
    static constexpr std::size_t kKept = 16;
    std::mutex mutex_;
    std::vector<void*> free_;
};

}  // namespace

// Objects are many and small (a 30 000-line modify request makes over 300 000), so a tree takes
// them, their child tables and their text from one arena: bump allocation in blocks that grow
// from one kilobyte (most trees are one small request or answer, and a batch of custom fields
// makes one per field) to the cached 1 MB blocks. Nothing in
// an object needs destroying: the tree goes as a whole when its arena, shared by every handle,
// goes. Every block keeps kReadable bytes after the last piece it hands out, so that a text
// stored here may be read in whole 16-byte blocks.
struct ObjectArena : std::enable_shared_from_this<ObjectArena> {
    static constexpr std::size_t kReadable = 16;
    // Every piece is a whole number of grains and every block starts on one, so every piece
    // starts aligned for what it holds without the bump having to align it.
    static constexpr std::size_t kGrain = 8;

    ObjectArena() = default;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ~ObjectArena() {
        for (const Block& b : blocks) {
            if (b.cached) {
                BlockCache::Instance().Give(b.data);
            } else {
                ::operator delete(b.data);
            }
        }
    }

    template <class T>
    T* Allocate(std::size_t count) {
        static_assert(alignof(T) <= kGrain);
        return static_cast<T*>(Bytes((count * sizeof(T) + kGrain - 1) & ~(kGrain - 1)));
    }

    // Whether an Allocate of one T is taken from the current block, without a call.
    template <class T>
    bool HasRoomFor() const {
        static_assert(sizeof(T) % kGrain == 0);
        return static_cast<std::size_t>(end - next) >= sizeof(T);
    }

    // The bytes taken from the blocks so far. Counted when asked rather than at every allocation:
    // a counter would add a store to the arena's record, which every allocation goes through.
    std::size_t Used() const {
        std::size_t taken = 0;
        for (const Block& b : blocks) taken += b.size;
        return taken - static_cast<std::size_t>(end - next);
    }

    schema::Version version = schema::kAnyVersion;  // a request set's qbXML version
    // Some OR of the tree has had its choice moved from an alternative with content to another:
    // from then on marking content must walk up to every OR, to move its choice back.
    bool choiceMoved = false;
    std::shared_ptr<const std::string> document;  // the text a response tree's values view

private:
    struct Block {
        void* data;
        std::size_t size;
        bool cached;
    };

    // A tree's first piece is its root object, so an empty text, which fits anywhere, is never
    // given the null `next` of an arena without blocks.
    void* Bytes(std::size_t bytes) {
        if (static_cast<std::size_t>(end - next) >= bytes) [[likely]] {
            char* at = next;
            next += bytes;
            return at;
        }
        return NewBlock(bytes);
    }

    // Out of line, so that the usual allocation, a fit in the current block, is inlined.
    [[gnu::noinline]] void* NewBlock(std::size_t bytes) {
        const std::size_t needed = bytes + kReadable;
        if (needed > BlockCache::kBlockSize / 4) {
            // Too big to share a block (a long list's table): a block of its own; the current
            // block stays current.
            void* own = ::operator new(needed);
            blocks.push_back({own, needed, false});
            return own;
        }
        blockSize = blockSize == 0 ? 1024 : std::min(blockSize * 4, BlockCache::kBlockSize);
        while (blockSize < needed) blockSize *= 4;
        const bool cached = blockSize == BlockCache::kBlockSize;
        void* data = cached ? BlockCache::Instance().Take() : ::operator new(blockSize);
        blocks.push_back({data, blockSize, cached});
        next = static_cast<char*>(data);
        end = next + blockSize - kReadable;
        char* at = next;
        next += bytes;
        return at;
    }

    std::vector<Block> blocks;
    char* next = nullptr;
    char* end = nullptr;
    std::size_t blockSize = 0;
};

static_assert(std::is_trivially_destructible_v<Object>,
              "objects are released with their arena, without their destructors");
static_assert(sizeof(Object) <= 32, "a 30 000-line tree holds some 300 000 objects");

namespace {

// Copies `n` bytes. Values are mostly a few bytes long (an item's full name a few dozen), and for
// those a few overlapping moves cost less than a call to memcpy; nothing outside the `n` bytes is
// read or written.
void CopyBytes(char* to, const char* from, std::size_t n) {
    const auto move = [&]<class Word>(Word, std::size_t at) {
        Word w;
        std::memcpy(&w, from + at, sizeof w);
        std::memcpy(to + at, &w, sizeof w);
    };
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n > 16) {
        move(__m128i{}, 0);
        move(__m128i{}, n - 16);
    } else if (n >= 8) {
        move(std::uint64_t{}, 0);
        move(std::uint64_t{}, n - 8);
    } else if (n >= 4) {
        move(std::uint32_t{}, 0);
        move(std::uint32_t{}, n - 4);
    } else if (n > 0) {
        // One to three bytes: the first, middle and last are all of them.
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

bool IsContainerKind(Kind kind) {
    return kind == Kind::Aggregate || kind == Kind::Choice || kind == Kind::Group ||
           kind == Kind::Request;
}

}  // namespace

Object::Object(Key, const schema::Member& spec, Object* parent, std::uint8_t slot)
    : spec_(&spec),
      up_{parent},
      word_{},  // a null payload or table, whatever the kind
      count_{},  // and a count of nothing
      slot_(slot),
      flags_{} {}

std::shared_ptr<Object> Object::MakeRoot(const schema::Member& spec, schema::Version version) {
    auto arena = std::make_shared<ObjectArena>();
    arena->version = version;
    Object* root = new (arena->Allocate<Object>(1)) Object(Key{}, spec, nullptr, 0);
    root->flags_.root = true;
    root->up_.arena = arena.get();
    return std::shared_ptr<Object>(std::move(arena), root);
}

ObjectArena& Object::Arena() const {
    if (flags_.root) return *up_.arena;
    // The parent has a table, since this object is in it.
    return ArenaBefore(up_.parent->word_.table);
}

Object** Object::NewTable(ObjectArena& arena, std::size_t slots) {
    Object** head = arena.Allocate<Object*>(slots + 1);
    new (head) ObjectArena*(&arena);
    return head + 1;
}

void Object::Hold(Value value) {
    struct Visitor {
        Object& o;
        void operator()(std::monostate) const { o.flags_.held = Held::Nothing; }
        void operator()(const std::string& text) const { o.StoreText(text); }
        void operator()(bool b) const { o.Keep(Held::Bool).flag = b; }
        void operator()(int i) const { o.Keep(Held::Int).whole = i; }
        void operator()(double d) const { o.Keep(Held::Double).number = d; }
        void operator()(const Amount& a) const { o.Keep(Held::Amount).number = a.value; }
        // Dates and date-times are kept as their written form, which GetValue reads again.
        void operator()(const Date& d) const {
            const std::string text = ToText(value);
            Date again;
            if (ParseDate(text, again) && again == d) {
                o.StoreText(text);
            } else {
                o.Keep(Held::Date).date = new (o.Arena().Allocate<Date>(1)) Date(d);
            }
        }
        void operator()(const DateTime&) const { o.StoreText(ToText(value)); }
        const Value& value;
    };
    std::visit(Visitor{*this, value}, value);
}

Object::Word& Object::Keep(Held held) {
    flags_.held = held;
    count_.textSize = 0;
    return word_;
}

Value Object::HeldValue() const {
    const Word& payload = word_;
    switch (flags_.held) {
        case Held::Nothing:
            break;
        case Held::Text:
            return std::string(HeldText());
        case Held::Bool:
            return payload.flag;
        case Held::Int:
            return payload.whole;
        case Held::Double:
            return payload.number;
        case Held::Amount:
            return Amount{payload.number};
        case Held::Date:
            return *payload.date;
    }
    return {};
}

std::shared_ptr<Object> Object::Handle(Object* object) const {
    return std::shared_ptr<Object>(Arena().shared_from_this(), object);
}

std::string_view Object::Owner() const {
    const Object* parent = Parent();
    return parent ? parent->Name() : Name();
}

void Object::RefuseOperation(std::string_view operation) const {
    throw platform::RunTimeError(errnum::MemberNotFound,
                                 "Object doesn't support this property or method: " +
                                     std::string(Name()) + " has no " + std::string(operation));
}

const schema::Definition& Object::Container(std::string_view member) const {
    if (!IsContainerKind(spec_->kind)) {
        throw platform::RunTimeError(
            errnum::MemberNotFound,
            "Object doesn't support this property or method: " + std::string(Name()) + " is a " +
                (IsList() ? "list" : "value") + " and has no member " + std::string(member));
    }
    return *spec_->def;
}

Object& Object::Child(std::size_t slot, ObjectArena& arena) {
    if (Object* made = MemberAt(slot)) return *made;
    return MakeMember(slot, arena);
}

Object& Object::MakeMember(std::size_t slot) {
    // A container that has made a member finds the arena before its own table, nearer than the
    // parent's.
    return MakeMember(slot, word_.table ? ArenaBefore(word_.table) : Arena());
}

Object& Object::MakeMember(std::size_t slot, ObjectArena& arena) {
    // A member after the container's first, in room the current block has, is made with no
    // call, so with no registers to keep for one.
    if (!word_.table || !arena.HasRoomFor<Object>())
        return MakeTableOrBlockAndMember(slot, arena);
    return PlaceMember(slot, arena.Allocate<Object>(1));
}

[[gnu::noinline]] Object& Object::MakeTableOrBlockAndMember(std::size_t slot, ObjectArena& arena) {
    if (!word_.table) word_.table = NewTable(arena, spec_->slots);
    return PlaceMember(slot, arena.Allocate<Object>(1));
}

Object& Object::PlaceMember(std::size_t slot, void* at) {
    count_.present |= std::uint32_t{1} << slot;
    return *(word_.table[slot] = new (at) Object(Key{}, spec_->members[slot], this,
                                                 static_cast<std::uint8_t>(slot)));
}

Object& Object::NewItem(ObjectArena& arena) {
    // The table has room for the items rounded up to a power of two, four at least. The test for
    // a power of two is written out: std::has_single_bit calls libgcc's popcount on the x86-64
    // baseline.
    const std::uint32_t size = count_.items;
    if (size == 0 || (size >= 4 && (size & (size - 1)) == 0)) {
        Object** table = NewTable(arena, size ? size * 2 : 4);
        std::copy(word_.table, word_.table + size, table);
        word_.table = table;  // the old table stays in the arena until the tree goes
    }
    Object* item = new (arena.Allocate<Object>(1)) Object(Key{}, *spec_->item, this, 0);
    word_.table[count_.items++] = item;
    return *item;
}

void Object::MarkContent(ObjectArena& arena) {
    for (Object* o = this;; o = o->up_.parent) {
        // Above an object with content every object has content. Only an OR's choice may still
        // have to move, once some OR of the tree has moved its choice: until then every OR with
        // content has it in one alternative only, the chosen one, so the walk stops here. From
        // then on it goes up to the root, a few objects, rather than every new object working
        // out whether an OR is above it.
        if (o->hasContent_ && !arena.choiceMoved) return;
        o->hasContent_ = true;
        if (o->flags_.root) return;
        Object* parent = o->up_.parent;
        if (parent->spec_->kind == Kind::Choice) {
            const auto slot = static_cast<std::int8_t>(o->slot_);
            if (parent->hasContent_ && parent->selected_ != slot) arena.choiceMoved = true;
            parent->selected_ = slot;
        }
    }
}

const schema::Route& Object::RouteTo(std::string_view member) const {
    const schema::Route* found = Container(member).byName.Find(member);
    if (!found) {
        throw platform::RunTimeError(
            errnum::MemberNotFound,
            "Object doesn't support this property or method: " + std::string(Name()) +
                " has no member " + std::string(member));
    }
    return *found;
}

const schema::Route& Object::RouteTo(MemberName& member) const {
    // Objects of one member of the schema have one definition and kind, so one route.
    if (member.owner_ != spec_) {
        member.route_ = &RouteTo(member.name_);
        member.newest_ = NewestOnRoute(*member.route_);
        member.owner_ = spec_;
        const bool direct = member.route_->length == 1 &&
                            member.newest_ <= schema::kOldestVersion &&
                            spec_->kind != Kind::Choice;
        member.found_ = member.route_->length == 1 ? spec_ : nullptr;
        member.direct_ = direct ? spec_ : nullptr;
        member.slot_ = member.route_->slots[0];
    }
    return *member.route_;
}

schema::Version Object::NewestOnRoute(const schema::Route& route) const {
    schema::Version newest = 0;
    const schema::Definition* stepDef = spec_->def;
    for (std::size_t i = 0; i < route.length; ++i) {
        const schema::Member& step = stepDef->members[route.slots[i]];
        newest = std::max(newest, step.since);
        stepDef = step.def;
    }
    return newest;
}

Object& Object::operator[](std::string_view member) {
    const schema::Route& route = RouteTo(member);
    return Reach(route, member, NewestOnRoute(route));
}

Object& Object::Reach(MemberName& member) {
    // A name kept one step from this kind of object, to a member no newer than the oldest
    // version, has its route at hand and needs no check: the usual case here, an alternative of
    // an OR, calls nothing on its way.
    if (member.found_ != spec_ || member.newest_ > schema::kOldestVersion) [[unlikely]] {
        const schema::Route& route = RouteTo(member);
        if (member.found_ != spec_) return Reach(route, member.name_, member.newest_);
        if (member.newest_ > schema::kOldestVersion && member.newest_ > Arena().version)
            CheckStepVersions(route, member.name_);
    }
    // One step that the inline path leaves here: an alternative of an OR, or a member newer than
    // the oldest version.
    const std::size_t slot = member.slot_;
    if (spec_->kind == Kind::Choice && !hasContent_) selected_ = static_cast<std::int8_t>(slot);
    if (Object* made = MemberAt(slot)) return *made;
    return MakeMember(slot);
}

void Object::CheckStepVersions(const schema::Route& route, std::string_view member) const {
    const schema::Definition* stepDef = spec_->def;
    for (std::size_t i = 0; i < route.length; ++i) {
        const schema::Member& step = stepDef->members[route.slots[i]];
        if (step.since > Arena().version) {
            throw platform::RunTimeError(errnum::SdkUnsupportedByVersion,
                                         std::string(member) + " of " + std::string(Name()) +
                                             " needs qbXML " + schema::VersionText(step.since) +
                                             "; the request set is for qbXML " +
                                             schema::VersionText(Arena().version));
        }
        stepDef = step.def;
    }
}

Object& Object::Reach(const schema::Route& route, std::string_view member,
                      schema::Version newest) {
    // Every step is checked before anything is made, so a refused member leaves no trace.
    if (newest > schema::kOldestVersion && newest > Arena().version) [[unlikely]]
        CheckStepVersions(route, member);
    ObjectArena* arena = nullptr;  // found once a member is to be made
    Object* current = this;
    for (std::size_t i = 0; i < route.length; ++i) {
        const std::size_t slot = route.slots[i];
        Object* next = current->MemberAt(slot);
        if (!next) {
            if (!arena) arena = &Arena();
            next = &current->MakeMember(slot, *arena);
        }
        if (current->spec_->kind == Kind::Choice && !current->hasContent_) {
            current->selected_ = static_cast<std::int8_t>(slot);
        }
        current = next;
    }
    return *current;
}

const Object* Object::Find(std::string_view member) const {
    return Follow(RouteTo(member));
}

const Object* Object::FindIfMember(std::string_view member) const noexcept {
    if (!IsContainerKind(spec_->kind)) return nullptr;
    const schema::Route* found = spec_->def->byName.Find(member);
    return found ? Follow(*found) : nullptr;
}

const Object* Object::Follow(const schema::Route& route) const {
    const Object* current = this;
    for (std::size_t i = 0; i < route.length && current; ++i) {
        current = current->MemberAt(route.slots[i]);
    }
    return current;
}

const Object& Object::operator[](std::string_view member) const {
    const Object* found = Find(member);
    if (!found) {
        throw platform::RunTimeError(
            errnum::ObjectNotSet, "Object variable or With block variable not set: " +
                                      std::string(Name()) + " carries no " + std::string(member));
    }
    return *found;
}

void Object::KeepDocument(std::shared_ptr<const std::string> document) {
    Arena().document = std::move(document);
}

void Object::StoreText(std::string_view text) {
    StoreText(text, flags_.state, Arena());
}

// Inline in SetText, whose usual end it is: the flags are written once with the state.
inline void Object::StoreText(std::string_view text, State state, ObjectArena& arena) {
    char* stored = arena.Allocate<char>(text.size());
    CopyBytes(stored, text.data(), text.size());
    word_.text = stored;
    count_.textSize = static_cast<std::uint32_t>(text.size());
    Flags flags = flags_;
    flags.state = state;
    flags.held = Held::Text;
    flags.inArena = true;
    flags_ = flags;
}

std::string Object::CurrentText() const {
    if (flags_.held == Held::Nothing) return {};
    return flags_.held == Held::Text ? std::string(HeldText()) : MemberText(*spec_, HeldValue());
}

void Object::SetValue(Value value) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
        SetText(*text);
        return;
    }
    RequireKind(spec_->kind == Kind::Value, "SetValue");
    if (IsTextMember(*spec_)) {
        StoreText(TextForMember(*spec_, std::move(value), Owner()));
    } else if (spec_->type == schema::ValueType::DateTime) {
        StoreText(ToText(ConvertForMember(*spec_, std::move(value), Owner())));
    } else {
        Hold(ConvertForMember(*spec_, std::move(value), Owner()));
    }
    flags_.state = State::Set;
    MarkContent(Arena());
}

[[gnu::always_inline]] inline bool Object::TakeTextIfWithin(std::string_view text) {
    const schema::Member& member = *spec_;
    RequireKind(member.kind == Kind::Value, "SetValue");
    // Only text members have a maximum length.
    if (!WithinLengthInBytes(member, text)) return false;
    // The usual text is kept as it is given: a text within its limit by its bytes alone, or the
    // written form of a number, Boolean or date.
    if (IsTextMember(member) || IsCanonicalText(member, text)) [[likely]] {
        ObjectArena& arena = Arena();
        StoreText(text, State::Set, arena);
        MarkContent(arena);
    } else {
        SetOtherText(text);
    }
    return true;
}

bool Object::SetTextIfWithin(std::string_view text) {
    return TakeTextIfWithin(text);
}

void Object::SetText(std::string_view text) {
    if (!TakeTextIfWithin(text)) SetOtherText(text);  // counted in characters
}

void Object::SetOtherText(std::string_view text) {
    const schema::Member& member = *spec_;
    // The owner is named only in a refusal: finding it costs more than the usual check.
    if (IsTextMember(member)) {
        CheckCharacterLength(member, text, Owner());
        StoreText(text);
    } else if (member.type == schema::ValueType::DateTime) {
        StoreText(ToText(ConvertTextForMember(member, text, Owner())));
    } else {
        Hold(ConvertTextForMember(member, text, Owner()));
    }
    flags_.state = State::Set;
    MarkContent(Arena());
}

void Object::SetEmpty() {
    RequireKind(spec_->kind == Kind::Value, "SetEmpty");
    flags_.held = Held::Nothing;
    count_.textSize = 0;
    flags_.state = State::Empty;
    MarkContent(Arena());
}

Value Object::GetValue() const {
    RequireKind(spec_->kind == Kind::Value, "GetValue");
    if (flags_.held == Held::Text && !IsTextMember(*spec_)) {
        // The written form of a value, or an enumeration name newer than the schema, which is
        // given as its text.
        Value read;
        if (ValueFromText(*spec_, HeldText(), read)) return read;
    }
    return HeldValue();
}

std::string Object::GetAsString() const {
    RequireKind(spec_->kind == Kind::Value, "GetAsString");
    return CurrentText();
}

Object& Object::Add(Value value) {
    RequireKind(spec_->kind == Kind::ValueList, "Add");
    Object& item = NewItem(Arena());
    try {
        item.SetValue(std::move(value));
    } catch (...) {
        --count_.items;  // a refused value adds no item
        throw;
    }
    return item;
}

Object& Object::Append() {
    RequireKind(spec_->kind == Kind::AggregateList || spec_->kind == Kind::ChoiceList, "Append");
    return NewItem(Arena());
}

int Object::Count() const {
    RequireKind(IsList(), "Count");
    return static_cast<int>(count_.items);
}

std::shared_ptr<Object> Object::GetAt(int index) {
    RequireKind(IsList(), "GetAt");
    CheckIndex(index, static_cast<int>(count_.items), Name(), "items");
    return Handle(word_.table[index]);
}

std::shared_ptr<const Object> Object::GetAt(int index) const {
    return const_cast<Object*>(this)->GetAt(index);
}

int Object::OrType() const {
    RequireKind(spec_->kind == Kind::Choice, "OrType");
    return selected_;
}

std::size_t ObjectIo::TextEstimate(const Object& object) {
    return 256 + object.Arena().Used();
}

std::string Object::ToXMLString() const {
    std::string out;
    out.reserve(ObjectIo::TextEstimate(*this));
    ObjectIo::Write(*this, out, 0);
    return out;
}

}  // namespace sdk
