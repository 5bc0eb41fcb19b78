#include "platform/sdk/qbxml.h"

#include <pugixml.hpp>

#include <emmintrin.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/sdk/errors.h"
#include "platform/sdk/member_value.h"

namespace sdk {

using schema::Kind;

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; advances i. Broken sequences give U+FFFD for one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t code = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    if (length == 1 || lead >= 0xF8 || i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    i += length;
    const bool valid = code >= kSmallest[length] && code <= 0x10FFFF &&
                       !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
    return valid ? code : kReplacement;
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The text being written. A request is many small pieces (indents, tags, values): each is copied
// through a cursor into room made ahead in the string, instead of a string append apiece that
// checks and may grow the string. The writers pass the cursor along and return it moved past what
// they wrote, so it stays in a register: kept in the sink, every byte stored could be the
// cursor's, which would be read back from memory before each piece. The room not written is
// given back when the sink goes.
class TextSink {
public:
    explicit TextSink(std::string& out)
        : out_(out), end_(out.data() + out.size()), written_(out.size()) {}
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;
    ~TextSink() { out_.resize(written_); }

    // Where the text ends now, before anything is written.
    char* Start() { return end_; }
    // The text ends at `to`: the room beyond it is given back when the sink goes.
    void Finish(const char* to) { written_ = static_cast<std::size_t>(to - out_.data()); }

    // Room for `count` bytes and kSlack more at `to`, the end of the text: `to`, or where the
    // text ends once the string has grown.
    char* Room(char* to, std::size_t count) {
        if (static_cast<std::size_t>(end_ - to) < count + kSlack) [[unlikely]]
            return Grow(to, count);
        return to;
    }
    // Room beyond what is asked, which a fixed-size move may write over.
    static constexpr std::size_t kSlack = 64;

private:
    // Room made at a time beyond what is asked: small enough that clearing it leaves it in the
    // nearest cache for the pieces copied into it, and that the C library clears it with vector
    // stores; from 2 KiB on it uses a string instruction, which measured a fifth slower overall.
    static constexpr std::size_t kAhead = 1024;

    // Out of line, so that the many places that make room stay small enough to be inlined.
    [[gnu::noinline]] char* Grow(char* to, std::size_t count) {
        // Within the reserved capacity, resizing only clears the new room; beyond it the string
        // grows as it would by appends. The room ahead stops at the capacity: moving the text to
        // a larger string for room that may never be written would undo the reserve of a small
        // request.
        const std::size_t at = static_cast<std::size_t>(to - out_.data());
        const std::size_t needed = at + count + kSlack;
        out_.resize(std::max(needed, std::min(needed + kAhead, out_.capacity())));
        end_ = out_.data() + out_.size();
        return out_.data() + at;
    }

    std::string& out_;
    char* end_;  // the end of the room
    std::size_t written_;
};

inline char* Put(char* to, TextSink& out, std::string_view piece) {
    to = out.Room(to, piece.size());
    std::memcpy(to, piece.data(), piece.size());
    return to + piece.size();
}

// A piece followed by bytes that may be read, copied to `to`, where room is made for it, in whole
// 16-byte moves with no call for the copy of a few bytes: the first kFirst bytes in one go (as
// many may be read from the piece's start however short it is), then 16 at a time. The room's
// slack takes what they write past its end.
template <std::size_t kFirst>
inline char* CopyPadded(char* to, std::string_view piece) {
    static_assert(kFirst % 16 == 0 && kFirst <= TextSink::kSlack);
    std::memcpy(to, piece.data(), kFirst);
    if (piece.size() > kFirst) [[unlikely]] {  // most pieces are in the first move
        for (std::size_t at = kFirst; at < piece.size(); at += 16) {
            std::memcpy(to + at, piece.data() + at, 16);
        }
    }
    return to + piece.size();
}

template <std::size_t kFirst>
inline char* PutPadded(char* to, TextSink& out, std::string_view piece) {
    return CopyPadded<kFirst>(out.Room(to, piece.size()), piece);
}

[[gnu::noinline]] char* Spaces(char* to, TextSink& out, std::size_t count) {
    static constexpr char kSpaces[TextSink::kSlack + 1] =
        "                                                                ";
    for (std::size_t left = count; left > 0;) {
        // A whole run of spaces is moved; what lies beyond `count` is room, written over next.
        const std::size_t run = std::min(left, TextSink::kSlack);
        to = out.Room(to, run);
        std::memcpy(to, kSpaces, TextSink::kSlack);
        to += run;
        left -= run;
    }
    return to;
}

// The spaces each level of elements is indented by.
constexpr std::size_t kIndentStep = 2;

std::size_t IndentOf(int depth) {
    return static_cast<std::size_t>(depth) * kIndentStep;
}

// Puts the spaces of an indent wider than a tag's padding holds, and leaves `indent` at what the
// padding gives the rest of.
inline char* IndentBeyondPadding(char* to, TextSink& out, std::size_t& indent) {
    if (indent > schema::PaddedTag::kIndent) [[unlikely]] {
        to = Spaces(to, out, indent - schema::PaddedTag::kIndent);
        indent = schema::PaddedTag::kIndent;
    }
    return to;
}

// However short, an indented tag and the slack behind it fill two blocks.
static_assert(schema::PaddedTag::kSlack >= 32);

// `tag` behind `indent` spaces, less its last `drop` bytes.
inline char* PutTag(char* to, TextSink& out, const schema::PaddedTag& tag, std::size_t indent,
                    std::size_t drop = 0) {
    to = IndentBeyondPadding(to, out, indent);
    std::string_view piece = tag.Indented(indent);
    piece.remove_suffix(drop);
    return PutPadded<32>(to, out, piece);
}

char* PutCharacterReference(char* to, TextSink& out, char32_t code) {
    to = out.Room(to, 16);  // "&#1114111;" at most
    *to++ = '&';
    *to++ = '#';
    to = std::to_chars(to, to + 8, static_cast<std::uint32_t>(code)).ptr;
    *to++ = ';';
    return to;
}

// Sixteen bytes compared at once, as the compiler's vector type over SSE2 (x86-64's baseline).
using Block = signed char __attribute__((vector_size(16)));
constexpr std::size_t kBlockSize = sizeof(Block);

// The `count` (at most 16) bytes at `at` as a block; a short block is filled up with blanks,
// which need no escaping. `readable`: all 16 bytes at `at` may be read.
Block LoadBlock(const char* at, std::size_t count, bool readable) {
    if (count == kBlockSize || readable) {
        // Straight into a register: the short copy below goes through memory.
        return reinterpret_cast<Block>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    }
    Block bytes = Block{} + ' ';
    std::memcpy(&bytes, at, count);
    return bytes;
}

// A bit for each byte of `bytes` that may need escaping, in order: a control character (tab and
// line feed included, which the careful loop lets through), a byte beyond ASCII (negative as a
// signed byte), or one of the five XML specials. Most values have none.
unsigned FlaggedBytes(Block bytes) {
    // '&' and '\'' differ in their lowest bit only, '<' and '>' in the one above: one compare
    // takes each pair.
    const Block flagged =
        (bytes < 0x20) | ((bytes | 1) == '\'') | ((bytes | 2) == '>') | (bytes == '"');
    return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(flagged)));
}

// Copies the bytes at the start of `text` that need no escaping to `to`, where room is made for
// all of the text; how many there were. Sixteen bytes at a time are copied whole and looked at:
// what follows the first byte to escape, or the text's end, is written over. `readable`: the
// text is followed by 16 bytes that may be read.
inline std::size_t CopyPlain(char* to, std::string_view text, bool readable) {
    for (std::size_t i = 0; i < text.size(); i += kBlockSize) {
        const std::size_t left = text.size() - i;
        const Block bytes = LoadBlock(text.data() + i, std::min(left, kBlockSize), readable);
        std::memcpy(to + i, &bytes, kBlockSize);
        // What lies past the end of a readable text may be flagged too; it is no part of it.
        if (const unsigned flagged = FlaggedBytes(bytes)) {
            return std::min(text.size(), i + static_cast<std::size_t>(std::countr_zero(flagged)));
        }
    }
    return text.size();
}

// PutEscaped from a byte that may need escaping on. `kReadable`: the text is followed by 16
// bytes that may be read; fixed for each caller, so that the copies in the loop are the plain
// ones for a text in the arena.
template <bool kReadable>
[[gnu::noinline]] char* PutEscapedRest(char* to, TextSink& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if (u >= 0x80) {
            to = PutCharacterReference(to, out, DecodeUtf8(text, i));
        } else {
            ++i;
            switch (u) {
                case '\t':
                case '\n':
                    to = Put(to, out, {text.data() + i - 1, 1});
                    break;
                case '&':
                    to = Put(to, out, "&amp;");
                    break;
                case '<':
                    to = Put(to, out, "&lt;");
                    break;
                case '>':
                    to = Put(to, out, "&gt;");
                    break;
                case '"':
                    to = Put(to, out, "&quot;");
                    break;
                case '\'':
                    to = Put(to, out, "&apos;");
                    break;
                case '\r':
                    to = Put(to, out, "&#13;");
                    break;  // a raw CR would come back as LF
                default:
                    to = PutCharacterReference(to, out, kReplacement);  // XML cannot carry it
            }
        }
        to = out.Room(to, text.size() - i);
        const std::size_t plain = CopyPlain(to, text.substr(i), kReadable);
        to += plain;
        i += plain;
    }
    return to;
}

// Puts `text` escaped for element content or an attribute value: the five XML specials as
// entities, a carriage return and every character beyond ASCII as character references, and
// characters XML cannot carry (other control characters, broken UTF-8) as U+FFFD. Most texts
// have nothing to escape and are settled here. The text may not be read past its end.
inline char* PutEscaped(char* to, TextSink& out, std::string_view text) {
    to = out.Room(to, text.size());
    const std::size_t plain = CopyPlain(to, text, false);
    if (plain == text.size()) [[likely]]
        return to + plain;
    return PutEscapedRest<false>(to + plain, out, text.substr(plain));
}

}  // namespace

struct ObjectIoDetail {
    // Members of a container chosen by slot, a bit each.
    using Slots = std::uint32_t;
    static constexpr Slots kAllSlots = ~Slots{0};
    // The slots below `end`.
    static Slots SlotsBelow(std::size_t end) {
        return end >= schema::kMostMembers ? kAllSlots : (Slots{1} << end) - 1;
    }

    static bool IsElement(const Object& o) { return o.hasContent_ && !o.spec_->attribute; }

    // The writers below put their element at `to`, the end of the text, and give the new end.
    static char* Write(const Object& o, char* to, TextSink& out, std::size_t indent) {
        switch (o.spec_->kind) {
            case Kind::Value:
            case Kind::Aggregate:
            case Kind::Choice:
                return WriteMember(o, to, out, indent);
            case Kind::ValueList:
            case Kind::AggregateList:
            case Kind::ChoiceList:
                for (const Object* item : o.Items()) to = WriteMember(*item, to, out, indent);
                return to;
            case Kind::Group:
                return Children(o, kAllSlots, to, out, indent);
            case Kind::Request:
                return WriteRequest(o, {}, to, out, indent);
        }
        return to;
    }

    // An OR is written as its alternative that received a value, if any.
    static const Object* Chosen(const Object& choice) {
        if (choice.selected_ < 0) return nullptr;
        const Object* chosen = choice.MemberAt(static_cast<std::size_t>(choice.selected_));
        return chosen && chosen->hasContent_ ? chosen : nullptr;
    }

    // The kinds most members and list items are, written where they are walked: a value with no
    // call, an aggregate with one for its members, and an OR (a line of a transaction, a rate)
    // stepped through to its alternative; the other kinds through Write.
    [[gnu::always_inline]] static char* WriteMember(const Object& member, char* to, TextSink& out,
                                                    std::size_t indent) {
        // Values, the most, are told first.
        const Object* o = &member;
        while (o->spec_->kind != Kind::Value) {
            const schema::Member& m = *o->spec_;
            if (m.kind == Kind::Choice) {
                if (!(o = Chosen(*o))) return to;
                continue;
            }
            if (m.kind != Kind::Aggregate) return Write(*o, to, out, indent);
            if (!o->hasContent_) return to;
            return Element(*o, m.openTag, m.closeTag, {}, kAllSlots, to, out, indent);
        }
        return WriteValue(*o, to, out, indent);
    }

    static char* WriteRequest(const Object& request, std::string_view requestId, char* to,
                              TextSink& out, std::size_t indent) {
        const schema::Definition& def = *request.spec_->def;
        if (def.wrapper.empty()) {
            return NamedElement(request, def.name, requestId, kAllSlots, to, out, indent);
        }
        // <InvoiceModRq><InvoiceMod>the wrapped members</InvoiceMod>the others</InvoiceModRq>
        const std::string name(def.name);
        to = StartTag(request, schema::PaddedTag("<" + name + ">\n"), requestId, to, out, indent);
        const Slots wrapped = SlotsBelow(def.wrappedCount);
        to = NamedElement(request, def.wrapper, {}, wrapped, to, out, indent + kIndentStep);
        to = Children(request, ~wrapped, to, out, indent + kIndentStep);
        return PutTag(to, out, schema::PaddedTag("</" + name + ">\n"), indent);
    }

    static char* Attributes(const Object& o, char* to, TextSink& out) {
        if (!o.spec_->def->hasAttributes) return to;
        for (std::uint32_t left = o.count_.present; left; left &= left - 1) {
            const Object* child = o.word_.table[std::countr_zero(left)];
            if (!child->spec_->attribute || child->flags_.state != Object::State::Set) continue;
            to = Put(to, out, " ");
            to = Put(to, out, child->spec_->element);
            to = Put(to, out, "=\"");
            to = PutEscaped(to, out, child->CurrentText());
            to = Put(to, out, "\"");
        }
        return to;
    }

    // Writes the members in `slots` of a container that are elements; the end of the text is left
    // where it was when there were none.
    static char* Children(const Object& o, Slots slots, char* to, TextSink& out,
                          std::size_t indent) {
        // Held apart from the object: the text written might be any memory, so a member of the
        // object would be read again after every piece.
        Object* const* const table = o.word_.table;
        for (Slots left = o.count_.present & slots; left; left &= left - 1) {
            const Object* child = table[std::countr_zero(left)];
            if (IsElement(*child)) to = WriteMember(*child, to, out, indent);
        }
        return to;
    }

    // `open` is the start tag's line ("<Name>\n"), written with the attributes and requestID
    // there are; `close` the end tag's ("</Name>\n"). Most elements have neither, and their start
    // tag's line is one piece.
    static char* StartTag(const Object& o, const schema::PaddedTag& open,
                          std::string_view requestId, char* to, TextSink& out, std::size_t indent) {
        if (requestId.empty() && !o.spec_->def->hasAttributes) [[likely]]
            return PutTag(to, out, open, indent);
        return StartTagWithAttributes(o, open, requestId, to, out, indent);
    }

    [[gnu::cold]] static char* StartTagWithAttributes(const Object& o,
                                                      const schema::PaddedTag& open,
                                                      std::string_view requestId, char* to,
                                                      TextSink& out, std::size_t indent) {
        to = PutTag(to, out, open, indent, 2);
        if (!requestId.empty()) {
            to = Put(to, out, " requestID=\"");
            to = PutEscaped(to, out, requestId);
            to = Put(to, out, "\"");
        }
        return Put(Attributes(o, to, out), out, ">\n");
    }

    // <Name attributes>the members in `slots`</Name>, or <Name attributes/> when none is an
    // element.
    [[gnu::always_inline]] static char* Element(const Object& o, const schema::PaddedTag& open,
                                                const schema::PaddedTag& close,
                                                std::string_view requestId, Slots slots, char* to,
                                                TextSink& out, std::size_t indent) {
        char* const children = StartTag(o, open, requestId, to, out, indent);
        char* const end = Children(o, slots, children, out, indent + kIndentStep);
        // Whatever writes makes room first, so the end is where the children began only when
        // none was written.
        if (end == children) return Put(end - 2, out, "/>\n");
        return PutTag(end, out, close, indent);
    }

    // An element of a request (or its wrapper), which has no tags made for it.
    static char* NamedElement(const Object& o, std::string_view name, std::string_view requestId,
                              Slots slots, char* to, TextSink& out, std::size_t indent) {
        const std::string text(name);
        return Element(o, schema::PaddedTag("<" + text + ">\n"),
                       schema::PaddedTag("</" + text + ">\n"), requestId, slots, to, out, indent);
    }

    // Text and enumeration names may hold anything; the text kept for a number, date or Boolean
    // is its written form, which has nothing to escape.
    static bool MayNeedEscaping(const schema::Member& m) {
        return IsTextMember(m) || m.type == schema::ValueType::Enum;
    }

    // A value that the one-piece way below leaves to pieces of their own: one held as a number,
    // Boolean or date, which is made in a text of its own and copied, so that the room made
    // ahead in the sink stays as it is; or a text viewed in a response's document, which may not
    // be read past its end.
    [[gnu::noinline]] static char* WriteValueByPieces(const Object& o, char* to, TextSink& out,
                                                      std::size_t indent) {
        const schema::Member& m = *o.spec_;
        to = PutTag(to, out, m.openTag, indent);
        if (o.flags_.held == Object::Held::Text) {
            to =
                MayNeedEscaping(m) ? PutEscaped(to, out, o.HeldText()) : Put(to, out, o.HeldText());
        } else {
            std::string text;
            AppendMemberText(text, m, o.HeldValue());
            to = Put(to, out, text);
        }
        return PutTag(to, out, m.closeTag, 0);
    }

    // The flags of a value set to a text in the arena, told by one compare of the flags' byte
    // whatever the bits of the value's place in the tree.
    struct FlagsPattern {
        std::uint8_t mask;
        std::uint8_t bits;
    };
    static constexpr FlagsPattern kSetInArena = {
        std::bit_cast<std::uint8_t>(Object::Flags{false, Object::State{3}, Object::Held{15}, true}),
        std::bit_cast<std::uint8_t>(
            Object::Flags{false, Object::State::Set, Object::Held::Text, true})};

    // The text of a value set empty, which may be read a block past its end as arena texts may.
    static constexpr char kNoText[kBlockSize] = {};

    // Most elements are values with a text in the tree's arena: their line, from the indent to
    // the end tag, is written in one piece with one check for room, and the text is copied in
    // whole blocks. Inlined where members are walked, which the compiler declines for its size:
    // as a call it saves and restores six registers a value.
    [[gnu::always_inline]] static char* WriteValue(const Object& o, char* to, TextSink& out,
                                                   std::size_t indent) {
        // One test of the flags for the usual case; a value set empty has nothing between its
        // tags.
        std::string_view text(kNoText, 0);
        if ((std::bit_cast<std::uint8_t>(o.flags_) & kSetInArena.mask) == kSetInArena.bits)
            [[likely]] {
            text = o.HeldText();
        } else if (o.flags_.state == Object::State::Unset) {
            return to;
        } else if (o.flags_.state == Object::State::Set) {
            return WriteValueByPieces(o, to, out, indent);
        }
        const schema::Member& m = *o.spec_;
        to = IndentBeyondPadding(to, out, indent);
        const std::string_view open = m.openTag.Indented(indent);
        const std::string_view close = m.closeTag.Tag();
        to = CopyPadded<32>(out.Room(to, open.size() + text.size() + close.size()), open);
        if (MayNeedEscaping(m)) {
            const std::size_t plain = CopyPlain(to, text, true);
            if (plain < text.size()) [[unlikely]] {
                to = PutEscapedRest<true>(to + plain, out, text.substr(plain));
                return PutTag(to, out, m.closeTag, 0);
            }
            to += plain;
        } else {
            // As many bytes as a block may be read from an arena text, however short.
            to = CopyPadded<16>(to, text);
        }
        // A value's end tag is short ("</Quantity>\n"): most fit one block.
        return CopyPadded<16>(to, close);
    }

    // A text that lies in the document the tree keeps is viewed where it lies.
    static void Keep(Object& o, std::string_view text, bool inDocument) {
        if (!inDocument) {
            o.StoreText(text);
            return;
        }
        o.word_.text = text.data();
        o.count_.textSize = static_cast<std::uint32_t>(text.size());
        o.flags_.held = Object::Held::Text;
        o.flags_.inArena = false;
    }

    static void ReadValue(Object& o, std::string_view text, bool inDocument) {
        const schema::Member& m = *o.spec_;
        o.flags_.state = Object::State::Set;
        if (IsTextMember(m) || IsCanonicalText(m, text)) {
            Keep(o, text, inDocument);
            return;
        }
        text = Trimmed(text);
        sdk::Value read;
        if (ValueFromText(m, text, read)) {
            o.Hold(std::move(read));  // a date-time in its canonical form
            return;
        }
        if (m.type != schema::ValueType::Enum) {
            throw platform::RunTimeError(errnum::MalformedResponse,
                                         "The response's " + std::string(m.element) + " holds '" +
                                             std::string(text) +
                                             "', which is not a value of its type");
        }
        Keep(o, text, inDocument);  // a name newer than the table: kept as its text
    }

    // Marks `o`, a child of `parent`, as present (and an OR's alternative as chosen).
    static void Present(Object& parent, Object& o) {
        o.hasContent_ = true;
        if (parent.spec_->kind == Kind::Choice) {
            parent.selected_ = static_cast<std::int8_t>(o.slot_);
        }
    }

    static Object* Enter(Object& container, std::string_view element, ObjectArena& arena) {
        const schema::Route* found = container.spec_->def->byElement.Find(element);
        if (!found) return nullptr;  // an element newer than the table
        return Enter(container, *found, arena);
    }

    static Object* Enter(Object& container, const schema::Route& route, ObjectArena& arena) {
        // The container already counts as present; what is made below it is marked as it is
        // made, so no walk back up is needed.
        Object* current = &container;
        for (std::size_t i = 0; i < route.length; ++i) {
            Object& next = current->Child(route.slots[i], arena);
            Present(*current, next);
            current = &next;
            if (next.IsList()) {
                current = &next.NewItem(arena);
                Present(next, *current);
            }
        }
        return current;
    }

    static void Fill(Object& container, const pugi::xml_node& element, ObjectArena& arena) {
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Object* target = Enter(container, child.name(), arena);
            if (!target) continue;
            if (target->spec_->kind == Kind::Value) {
                ReadValue(*target, child.text().get(), false);
            } else {
                Fill(*target, child, arena);
            }
        }
    }
};

void ObjectIo::Write(const Object& o, std::string& out, int depth) {
    TextSink sink(out);
    sink.Finish(ObjectIoDetail::Write(o, sink.Start(), sink, IndentOf(depth)));
}

void ObjectIo::WriteRequest(const Object& request, std::string_view requestId, std::string& out,
                            int depth) {
    TextSink sink(out);
    sink.Finish(
        ObjectIoDetail::WriteRequest(request, requestId, sink.Start(), sink, IndentOf(depth)));
}

std::shared_ptr<Object> ObjectIo::NewEnvelope(const schema::Member& envelope,
                                              std::shared_ptr<const std::string> document) {
    auto root = Object::MakeRoot(envelope, schema::kAnyVersion);
    root->hasContent_ = true;
    if (document) root->KeepDocument(std::move(document));
    return root;
}

std::shared_ptr<Object> ObjectIo::Read(const schema::Member& envelope,
                                       const pugi::xml_node& element) {
    auto root = NewEnvelope(envelope, nullptr);
    ObjectIoDetail::Fill(*root, element, root->Arena());
    return root;
}

ObjectArena& ObjectIo::ArenaOf(const Object& object) {
    return object.Arena();
}

Object* ObjectIo::EnterRoute(Object& container, const schema::Route& route, ObjectArena& arena) {
    return ObjectIoDetail::Enter(container, route, arena);
}

void ObjectIo::ReadValueText(Object& value, std::string_view text, bool inDocument) {
    ObjectIoDetail::ReadValue(value, text, inDocument);
}

std::shared_ptr<const Object> ObjectIo::FirstChild(const Object& envelope) {
    Object* first = envelope.MemberAt(0);
    return first ? envelope.Handle(first) : nullptr;
}

}  // namespace sdk
