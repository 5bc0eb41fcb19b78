#include "platform/sdk/qbxml.h"

#include <pugixml.hpp>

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
// checks and may grow the string. The room not written is given back when the sink goes.
class TextSink {
public:
    explicit TextSink(std::string& out) : out_(out), size_(out.size()) {}
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;
    ~TextSink() { out_.resize(size_); }

    void Put(std::string_view piece) {
        std::memcpy(Room(piece.size()), piece.data(), piece.size());
        size_ += piece.size();
    }
    void Put(char c) {
        *Room(1) = c;
        ++size_;
    }
    // A piece followed by schema::PaddedTag::kSlack bytes that may be read: copied in whole
    // 16-byte moves, with no call for the copy of a few bytes; the room's slack takes what they
    // write past its end.
    void PutPadded(std::string_view piece) {
        static_assert(schema::PaddedTag::kSlack >= 16 && kSlack >= 16);
        char* to = Room(piece.size());
        for (std::size_t at = 0; at < piece.size(); at += 16) {
            std::memcpy(to + at, piece.data() + at, 16);
        }
        size_ += piece.size();
    }
    void Spaces(std::size_t count) {
        static constexpr char kSpaces[kSlack + 1] =
            "                                                                ";
        for (std::size_t left = count; left > 0;) {
            // A whole run of spaces is moved; what lies beyond `count` is room, written over next.
            const std::size_t run = std::min(left, kSlack);
            std::memcpy(Room(run), kSpaces, kSlack);
            size_ += run;
            left -= run;
        }
    }
    // Where the text ends now, and the text cut back to such an end.
    std::size_t Mark() const { return size_; }
    void CutTo(std::size_t mark) { size_ = mark; }
    // For a writer of std::string: `write` appends to the text as written so far.
    template <class Write>
    void Append(Write&& write) {
        out_.resize(size_);
        write(out_);
        size_ = out_.size();
    }

private:
    // Room beyond what is asked, which a fixed-size move may write over.
    static constexpr std::size_t kSlack = 64;
    // Room made at a time beyond what is asked: small enough that clearing it leaves it in the
    // nearest cache for the pieces copied into it.
    static constexpr std::size_t kAhead = 4096;

    char* Room(std::size_t count) {
        // Within the reserved capacity, resizing only clears the new room; beyond it the string
        // grows as it would by appends.
        if (out_.size() - size_ < count + kSlack) [[unlikely]]
            out_.resize(size_ + count + kSlack + kAhead);
        return out_.data() + size_;
    }

    std::string& out_;
    std::size_t size_;  // the end of the text written; out_ beyond it is room
};

// `tag` behind the indent of `depth`, less its last `drop` bytes.
inline void PutTag(TextSink& out, const schema::PaddedTag& tag, int depth, std::size_t drop = 0) {
    std::size_t indent = static_cast<std::size_t>(depth) * 2;
    if (indent > schema::PaddedTag::kIndent) [[unlikely]] {
        out.Spaces(indent - schema::PaddedTag::kIndent);
        indent = schema::PaddedTag::kIndent;
    }
    std::string_view piece = tag.Indented(indent);
    piece.remove_suffix(drop);
    out.PutPadded(piece);
}

void PutCharacterReference(TextSink& out, char32_t code) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(code)).ptr;
    out.Put("&#");
    out.Put({digits, static_cast<std::size_t>(end - digits)});
    out.Put(';');
}

// Sixteen bytes compared at once, as the compiler's vector type (SSE2 on x86-64, NEON on Arm).
using Block = signed char __attribute__((vector_size(16)));
constexpr std::size_t kBlockSize = sizeof(Block);

// How many of the `count` (at most 16) bytes at `at` come before the first that may need
// escaping: a control character (tab and line feed included, which the careful loop lets
// through), a byte beyond ASCII (negative as a signed byte), or one of the five XML specials;
// `count` when none does, as with most values. `readable`: all 16 bytes at `at` may be read.
std::size_t PlainBytes(const char* at, std::size_t count, bool readable) {
    Block bytes = Block{} + ' ';  // a short block is filled up with blanks, which need nothing
    if (count == kBlockSize || readable) {
        std::memcpy(&bytes, at, kBlockSize);
    } else {
        std::memcpy(&bytes, at, count);
    }
    constexpr Block kLane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Block flagged = ((bytes < 0x20) | (bytes == '&') | (bytes == '<') | (bytes == '>') |
                           (bytes == '"') | (bytes == '\'')) &
                          (kLane < static_cast<signed char>(count));
    std::uint64_t halves[2];  // byte i of the block is byte i % 8 of halves[i / 8]
    std::memcpy(halves, &flagged, sizeof halves);
    static_assert(std::endian::native == std::endian::little);
    if (halves[0]) return static_cast<std::size_t>(std::countr_zero(halves[0])) / 8;
    if (halves[1]) return 8 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 8;
    return count;
}

// Puts `text` escaped for element content or an attribute value: the five XML specials as
// entities, a carriage return and every character beyond ASCII as character references, and
// characters XML cannot carry (other control characters, broken UTF-8) as U+FFFD. `readable`:
// the text is followed by 16 bytes that may be read.
void PutEscaped(TextSink& out, std::string_view text, bool readable) {
    // Plain characters are copied in runs, found sixteen bytes at a time.
    const auto putRun = [&](std::string_view run) {
        // A run is followed by the rest of the text.
        if (readable) {
            out.PutPadded(run);
        } else {
            out.Put(run);
        }
    };
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t count = std::min(kBlockSize, text.size() - i);
        const std::size_t plain = PlainBytes(text.data() + i, count, readable);
        i += plain;
        if (plain == count) continue;
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if (u == '\t' || u == '\n') {
            ++i;
            continue;
        }
        putRun(text.substr(run, i - run));
        if (u >= 0x80) {
            PutCharacterReference(out, DecodeUtf8(text, i));
        } else {
            switch (u) {
                case '&':
                    out.Put("&amp;");
                    break;
                case '<':
                    out.Put("&lt;");
                    break;
                case '>':
                    out.Put("&gt;");
                    break;
                case '"':
                    out.Put("&quot;");
                    break;
                case '\'':
                    out.Put("&apos;");
                    break;
                case '\r':
                    out.Put("&#13;");
                    break;  // a raw CR would come back as LF
                default:
                    PutCharacterReference(out, kReplacement);  // XML cannot carry it
            }
            ++i;
        }
        run = i;
    }
    putRun(text.substr(run));
}

}  // namespace

struct ObjectIoDetail {
    // The slots below `end` as bits.
    static std::uint32_t SlotsBelow(std::size_t end) {
        return end >= schema::kMostMembers ? ~std::uint32_t{0} : (std::uint32_t{1} << end) - 1;
    }

    static bool IsElement(const Object& o) { return o.hasContent_ && !o.spec_->attribute; }

    static void Write(const Object& o, TextSink& out, int depth) {
        const schema::Member& m = *o.spec_;
        switch (m.kind) {
            case Kind::Value:
                WriteValue(o, out, depth);
                break;
            case Kind::ValueList:
            case Kind::AggregateList:
            case Kind::ChoiceList:
                for (const Object* item : o.Items()) Write(*item, out, depth);
                break;
            case Kind::Aggregate:
                if (o.hasContent_) {
                    Element(o, m.openTag, m.closeTag, {}, 0, m.def->members.size(), out, depth);
                }
                break;
            case Kind::Choice:
                if (o.selected_ >= 0) {
                    const Object* chosen = o.MemberAt(static_cast<std::size_t>(o.selected_));
                    if (chosen && chosen->hasContent_) Write(*chosen, out, depth);
                }
                break;
            case Kind::Group:
                Children(o, 0, m.def->members.size(), out, depth);
                break;
            case Kind::Request:
                WriteRequest(o, {}, out, depth);
                break;
        }
    }

    static void WriteRequest(const Object& request, std::string_view requestId, TextSink& out,
                             int depth) {
        const schema::Definition& def = *request.spec_->def;
        if (def.wrapper.empty()) {
            NamedElement(request, def.name, requestId, 0, def.members.size(), out, depth);
            return;
        }
        // <InvoiceModRq><InvoiceMod>the wrapped members</InvoiceMod>the others</InvoiceModRq>
        const std::string name(def.name);
        StartTag(request, schema::PaddedTag("<" + name + ">"), requestId, out, depth);
        out.Put(">\n");
        NamedElement(request, def.wrapper, {}, 0, def.wrappedCount, out, depth + 1);
        Children(request, def.wrappedCount, def.members.size(), out, depth + 1);
        PutTag(out, schema::PaddedTag("</" + name + ">\n"), depth);
    }

    static void Attributes(const Object& o, TextSink& out) {
        if (!o.spec_->def->hasAttributes) return;
        for (std::uint32_t left = o.count_.present; left; left &= left - 1) {
            const Object* child = o.word_.table[std::countr_zero(left)];
            if (!child->spec_->attribute || child->flags_.state != Object::State::Set) continue;
            out.Put(' ');
            out.Put(child->spec_->element);
            out.Put("=\"");
            PutEscaped(out, child->CurrentText(), false);
            out.Put('"');
        }
    }

    // Writes the members in [from, to) of a container that are elements; whether there were any.
    static bool Children(const Object& o, std::size_t from, std::size_t to, TextSink& out,
                         int depth) {
        bool any = false;
        for (std::uint32_t left = o.count_.present & SlotsBelow(to) & ~SlotsBelow(from); left;
             left &= left - 1) {
            const Object* child = o.word_.table[std::countr_zero(left)];
            if (IsElement(*child)) {
                // Most members are values, written here without a call.
                if (child->spec_->kind == Kind::Value) {
                    WriteValue(*child, out, depth);
                } else {
                    Write(*child, out, depth);
                }
                any = true;
            }
        }
        return any;
    }

    // `open` is the start tag ("<Name>"), written up to its attributes; `close` the end tag
    // ("</Name>\n").
    static void StartTag(const Object& o, const schema::PaddedTag& open,
                         std::string_view requestId, TextSink& out, int depth) {
        PutTag(out, open, depth, 1);
        if (!requestId.empty()) {
            out.Put(" requestID=\"");
            PutEscaped(out, requestId, false);
            out.Put('"');
        }
        Attributes(o, out);
    }

    // <Name attributes>members [from, to)</Name>, or <Name attributes/> when none is an element.
    static void Element(const Object& o, const schema::PaddedTag& open,
                        const schema::PaddedTag& close, std::string_view requestId,
                        std::size_t from, std::size_t to, TextSink& out, int depth) {
        StartTag(o, open, requestId, out, depth);
        const std::size_t end = out.Mark();
        out.Put(">\n");
        if (!Children(o, from, to, out, depth + 1)) {
            out.CutTo(end);  // nothing was written after the start tag
            out.Put("/>\n");
            return;
        }
        PutTag(out, close, depth);
    }

    // An element of a request (or its wrapper), which has no tags made for it.
    static void NamedElement(const Object& o, std::string_view name, std::string_view requestId,
                             std::size_t from, std::size_t to, TextSink& out, int depth) {
        const std::string text(name);
        Element(o, schema::PaddedTag("<" + text + ">"), schema::PaddedTag("</" + text + ">\n"),
                requestId, from, to, out, depth);
    }

    static void WriteValue(const Object& o, TextSink& out, int depth) {
        if (o.flags_.state == Object::State::Unset) return;
        PutTag(out, o.spec_->openTag, depth);
        if (o.flags_.state == Object::State::Set) {
            if (o.flags_.held == Object::Held::Text) {
                // Text kept for a number, date or Boolean is its written form.
                const bool readable = o.flags_.inArena;
                if (IsTextMember(*o.spec_) || o.spec_->type == schema::ValueType::Enum) {
                    PutEscaped(out, o.HeldText(), readable);
                } else if (readable) {
                    out.PutPadded(o.HeldText());
                } else {
                    out.Put(o.HeldText());
                }
            } else {
                // Numbers, Booleans and enumeration names have nothing to escape.
                out.Append([&](std::string& text) {
                    AppendMemberText(text, *o.spec_, o.HeldValue());
                });
            }
        }
        out.PutPadded(o.spec_->closeTag.Tag());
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
    ObjectIoDetail::Write(o, sink, depth);
}

void ObjectIo::WriteRequest(const Object& request, std::string_view requestId, std::string& out,
                            int depth) {
    TextSink sink(out);
    ObjectIoDetail::WriteRequest(request, requestId, sink, depth);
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
