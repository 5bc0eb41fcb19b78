#include "platform/sdk/qbxml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/sdk/errors.h"
#include "platform/sdk/member_value.h"

namespace sdk {

using schema::Kind;

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendCharacterReference(std::string& out, char32_t code) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(code));
    out += ';';
}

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

void Indent(std::string& out, int depth) {
    static constexpr std::string_view kSpaces = "                                ";
    std::size_t width = static_cast<std::size_t>(depth) * 2;
    for (; width > kSpaces.size(); width -= kSpaces.size()) out += kSpaces;
    out.append(kSpaces.data(), width);
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

namespace {

// Whether any of the 8 bytes in `word` may need escaping: a control character (tab and line
// feed included, which the careful loop lets through), a byte beyond ASCII, or one of the five
// XML specials. Bit tricks on the whole word, since most values have nothing to escape.
bool MayNeedEscaping(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const std::uint64_t belowSpaceOrHigh = ((word - kOnes * 0x20) | word) & kHighs;
    return belowSpaceOrHigh | hasZeroByte(word ^ (kOnes * '&')) |
           hasZeroByte(word ^ (kOnes * '<')) | hasZeroByte(word ^ (kOnes * '>')) |
           hasZeroByte(word ^ (kOnes * '"')) | hasZeroByte(word ^ (kOnes * '\''));
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    // Plain characters are copied in runs; only the others are looked at one by one.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[c] = true;
        for (char c : {'&', '<', '>', '"', '\''}) plain[static_cast<unsigned char>(c)] = false;
        plain['\t'] = plain['\n'] = true;
        return plain;
    }();
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Eight bytes at a time; the last few as the last eight, which overlap bytes seen.
        const bool tail = i + 8 > text.size();
        if (!tail || text.size() >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + (tail ? text.size() - 8 : i), 8);
            if (!MayNeedEscaping(word)) {
                i = tail ? text.size() : i + 8;
                continue;
            }
        }
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if (kPlain[u]) {
            ++i;
            continue;
        }
        out.append(text.data() + run, i - run);
        if (u >= 0x80) {
            AppendCharacterReference(out, DecodeUtf8(text, i));
        } else {
            switch (u) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\'':
                    out += "&apos;";
                    break;
                case '\r':
                    out += "&#13;";
                    break;  // a raw CR would come back as LF
                default:
                    AppendCharacterReference(out, kReplacement);  // XML cannot carry it
            }
            ++i;
        }
        run = i;
    }
    out.append(text.data() + run, i - run);
}

struct ObjectIoDetail {
    static bool IsElement(const Object& o) { return o.hasContent_ && !o.spec_->attribute; }

    static void Attributes(const Object& o, std::string& out) {
        if (!o.spec_->def->hasAttributes) return;
        for (const Object* child : o.children_) {
            if (!child || !child->spec_->attribute || child->state_ != Object::State::Set) continue;
            out += ' ';
            out += child->spec_->element;
            out += "=\"";
            AppendEscaped(out, child->CurrentText());
            out += '"';
        }
    }

    // Writes the members in [from, to) of a container that are elements; whether there were any.
    static bool Children(const Object& o, std::size_t from, std::size_t to, std::string& out,
                         int depth) {
        bool any = false;
        to = std::min<std::size_t>(to, o.children_.size);
        for (std::size_t slot = from; slot < to; ++slot) {
            const Object* child = o.children_.items[slot];
            if (child && IsElement(*child)) {
                ObjectIo::Write(*child, out, depth);
                any = true;
            }
        }
        return any;
    }

    // `open` is the start tag up to its attributes ("<Name"), `close` the end tag ("</Name>\n").
    static void StartTag(const Object& o, std::string_view open, std::string_view requestId,
                         std::string& out, int depth) {
        Indent(out, depth);
        out += open;
        if (!requestId.empty()) {
            out += " requestID=\"";
            AppendEscaped(out, requestId);
            out += '"';
        }
        Attributes(o, out);
    }

    static void EndTag(std::string_view close, std::string& out, int depth) {
        Indent(out, depth);
        out += close;
    }

    // <Name attributes>members [from, to)</Name>, or <Name attributes/> when none is an element.
    static void Element(const Object& o, std::string_view open, std::string_view close,
                        std::string_view requestId, std::size_t from, std::size_t to,
                        std::string& out, int depth) {
        StartTag(o, open, requestId, out, depth);
        const std::size_t end = out.size();
        out += ">\n";
        if (!Children(o, from, to, out, depth + 1)) {
            out.resize(end);  // nothing was written after the start tag
            out += "/>\n";
            return;
        }
        EndTag(close, out, depth);
    }

    // An element of a request (or its wrapper), which has no tags made for it.
    static void NamedElement(const Object& o, std::string_view name, std::string_view requestId,
                             std::size_t from, std::size_t to, std::string& out, int depth) {
        Element(o, "<" + std::string(name), "</" + std::string(name) + ">\n", requestId, from, to,
                out, depth);
    }

    static void WriteValue(const Object& o, std::string& out, int depth) {
        if (o.state_ == Object::State::Unset) return;
        Indent(out, depth);
        out += o.spec_->openTag;
        if (o.state_ == Object::State::Set) {
            if (o.held_ == Object::Held::Text) {
                // Text kept for a number, date or Boolean is its written form.
                if (IsTextMember(*o.spec_) || o.spec_->type == schema::ValueType::Enum) {
                    AppendEscaped(out, o.HeldText());
                } else {
                    out += o.HeldText();
                }
            } else {
                // Numbers, Booleans and enumeration names have nothing to escape.
                AppendMemberText(out, *o.spec_, o.HeldValue());
            }
        }
        out += o.spec_->closeTag;
    }

    // A text that lies in the document the tree keeps is viewed where it lies.
    static void Keep(Object& o, std::string_view text, bool inDocument) {
        if (!inDocument) {
            o.StoreText(text);
            return;
        }
        o.payload_.text = text.data();
        o.textSize_ = static_cast<std::uint32_t>(text.size());
        o.held_ = Object::Held::Text;
    }

    static void ReadValue(Object& o, std::string_view text, bool inDocument) {
        const schema::Member& m = *o.spec_;
        o.state_ = Object::State::Set;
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
            parent.selected_ = static_cast<std::int16_t>(o.slot_);
        }
    }

    static Object* Enter(Object& container, std::string_view element) {
        const schema::Route* found = container.spec_->def->byElement.Find(element);
        if (!found) return nullptr;  // an element newer than the table
        return Enter(container, *found);
    }

    static Object* Enter(Object& container, const schema::Route& route) {
        // The container already counts as present; what is made below it is marked as it is
        // made, so no walk back up is needed.
        Object* current = &container;
        for (std::size_t i = 0; i < route.length; ++i) {
            Object& next = current->Child(route.slots[i]);
            Present(*current, next);
            current = &next;
            if (next.IsList()) {
                current = &next.NewItem();
                Present(next, *current);
            }
        }
        return current;
    }

    static void Fill(Object& container, const pugi::xml_node& element) {
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Object* target = Enter(container, child.name());
            if (!target) continue;
            if (target->spec_->kind == Kind::Value) {
                ReadValue(*target, child.text().get(), false);
            } else {
                Fill(*target, child);
            }
        }
    }
};

void ObjectIo::Write(const Object& o, std::string& out, int depth) {
    const schema::Member& m = *o.spec_;
    switch (m.kind) {
        case Kind::Value:
            ObjectIoDetail::WriteValue(o, out, depth);
            break;
        case Kind::ValueList:
        case Kind::AggregateList:
        case Kind::ChoiceList:
            for (const Object* item : o.children_) Write(*item, out, depth);
            break;
        case Kind::Aggregate:
            if (o.hasContent_) {
                const std::string_view open(m.openTag.data(), m.openTag.size() - 1);  // no '>'
                ObjectIoDetail::Element(o, open, m.closeTag, {}, 0, m.def->members.size(), out,
                                        depth);
            }
            break;
        case Kind::Choice:
            if (o.selected_ >= 0) {
                const Object* chosen = o.children_.At(static_cast<std::size_t>(o.selected_));
                if (chosen && chosen->hasContent_) Write(*chosen, out, depth);
            }
            break;
        case Kind::Group:
            ObjectIoDetail::Children(o, 0, m.def->members.size(), out, depth);
            break;
        case Kind::Request:
            WriteRequest(o, {}, out, depth);
            break;
    }
}

void ObjectIo::WriteRequest(const Object& request, std::string_view requestId, std::string& out,
                            int depth) {
    const schema::Definition& def = *request.spec_->def;
    if (def.wrapper.empty()) {
        ObjectIoDetail::NamedElement(request, def.name, requestId, 0, def.members.size(), out,
                                     depth);
        return;
    }
    // <InvoiceModRq><InvoiceMod>the wrapped members</InvoiceMod>the others</InvoiceModRq>
    const std::string name(def.name);
    ObjectIoDetail::StartTag(request, "<" + name, requestId, out, depth);
    out += ">\n";
    ObjectIoDetail::NamedElement(request, def.wrapper, {}, 0, def.wrappedCount, out, depth + 1);
    ObjectIoDetail::Children(request, def.wrappedCount, def.members.size(), out, depth + 1);
    ObjectIoDetail::EndTag("</" + name + ">\n", out, depth);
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
    ObjectIoDetail::Fill(*root, element);
    return root;
}

Object* ObjectIo::EnterRoute(Object& container, const schema::Route& route) {
    return ObjectIoDetail::Enter(container, route);
}

void ObjectIo::ReadValueText(Object& value, std::string_view text, bool inDocument) {
    ObjectIoDetail::ReadValue(value, text, inDocument);
}

std::shared_ptr<const Object> ObjectIo::FirstChild(const Object& envelope) {
    Object* first = envelope.children_.At(0);
    return first ? envelope.Handle(first) : nullptr;
}

}  // namespace sdk
