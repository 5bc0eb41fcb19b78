#include "platform/sdk/response_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <vector>

#include "platform/sdk/qbxml.h"
#include "platform/sdk/schema.h"

namespace sdk {

namespace {

// Thrown where the document goes beyond what this reader takes.
struct NotTaken {};

constexpr int kDeepest = 64;  // deeper documents are left to the careful reader

// 1: may start a name, 2: may go on one (ASCII only; other names go to the careful reader),
// 4: whitespace.
constexpr auto kByteClass = [] {
    std::array<unsigned char, 256> of{};
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = of[c + 'a' - 'A'] = 3;
    of['_'] = of[':'] = 3;
    for (int c = '0'; c <= '9'; ++c) of[c] = 2;
    of['-'] = of['.'] = 2;
    of[' '] = of['\t'] = of['\n'] = of['\r'] = 4;
    return of;
}();

bool IsSpace(char c) {
    return kByteClass[static_cast<unsigned char>(c)] & 4;
}

bool IsNameStart(char c) {
    return kByteClass[static_cast<unsigned char>(c)] & 1;
}

bool IsNameChar(char c) {
    return kByteClass[static_cast<unsigned char>(c)] & 2;
}

// The bytes that end a run of plain text: markup, a reference, a carriage return (read as a
// line feed, as XML asks), and the NUL after the document's last byte.
constexpr auto kTextStop = [] {
    std::array<bool, 256> stop{};
    stop['<'] = stop['&'] = stop['\r'] = stop['\0'] = true;
    return stop;
}();

// Writes `code` at `to` in UTF-8 and returns the end.
char* PutUtf8(char* to, char32_t code) {
    if (code < 0x80) {
        *to++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *to++ = static_cast<char>(0xC0 | (code >> 6));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (code >> 12));
        *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (code >> 18));
        *to++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return to;
}

// A child element read in a container: its name (a view of the document) and its route.
struct SeenElement {
    std::string_view element;
    const schema::Route* route = nullptr;
};

// The child elements of a container of `def`, in the order they came.
struct Shape {
    const schema::Definition* def = nullptr;
    std::vector<SeenElement> elements;
    std::size_t count = 0;  // elements.size(), kept for the test every child makes
};

class Reader {
public:
    explicit Reader(std::shared_ptr<const std::string> document)
        : document_(std::move(document)),
          begin_(document_->data()),
          at_(begin_),
          end_(begin_ + document_->size()) {}

    void Document(std::vector<ReadResponse>& out) {
        SkipProlog();
        if (Name() != "QBXML") throw NotTaken{};
        Attributes(nullptr);
        if (Closed()) throw NotTaken{};  // the careful reader says what is missing
        bool messagesSeen = false;
        Content("QBXML", 1, [&](int depth) {
            const std::string_view element = Name();
            if (element != "QBXMLMsgsRs" || messagesSeen) return SkipElement(element, depth);
            messagesSeen = true;
            Attributes(nullptr);
            if (Closed()) return;
            Content(element, depth + 1,
                    [&](int inner) { Response(Name(), inner, out.emplace_back()); });
        });
        if (!messagesSeen) throw NotTaken{};
        SkipSpace();
        if (at_ != end_) throw NotTaken{};
    }

private:
    // Whitespace and processing instructions (the XML declaration, first of all, and
    // <?qbxml ...?>), up to and past the '<' of the root element.
    void SkipProlog() {
        const char* const start = at_;
        for (;;) {
            SkipSpace();
            const bool first = at_ == start;
            if (!Take('<')) throw NotTaken{};
            if (!Take('?')) return;
            const std::string_view target = Name();
            const bool declaration = target.size() == 3 && (target[0] | 0x20) == 'x' &&
                                     (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l';
            if (declaration && !first) throw NotTaken{};
            at_ = Find("?>") + 2;
        }
    }

    void Response(std::string_view name, int depth, ReadResponse& response) {
        response.name = name;
        Attributes(&response.attributes);
        const schema::ResponseKind* kind = schema::FindResponse(name);
        if (!kind) {
            if (!Closed()) Skip(name, depth);
            return;
        }
        response.envelope = ObjectIo::NewEnvelope(*kind->envelope, document_);
        arena_ = &ObjectIo::ArenaOf(*response.envelope);
        if (!Closed()) Container(*response.envelope, name, depth);
    }

    void Container(Object& container, std::string_view name, int depth) {
        const schema::Definition& def = ObjectIo::ContentOf(container);
        Shape& shape = ShapeOf(def);
        std::size_t place = 0;
        SeenElement before;
        Content(name, depth + 1, [&](int inner) {
            before = ChildElement(def, shape, place++, before);
            const auto [element, route] = before;
            Object* target = route ? ObjectIo::EnterRoute(container, *route, *arena_) : nullptr;
            if (*at_ != '>') Attributes(nullptr);  // most elements have none
            if (!target) {
                if (!Closed()) Skip(element, inner);
            } else if (ObjectIo::IsValue(*target)) {
                const std::string_view text = Closed() ? std::string_view() : Value(element);
                ObjectIo::ReadValueText(*target, text, InDocument(text));
            } else if (!Closed()) {
                Container(*target, element, inner);
            }
        });
    }

    // The name of the child element at `place` in a container of `def`, and its route (null for
    // an element the schema lacks). The package writes the records of one kind alike (the lines
    // of a transaction above all) and a list's items one after the other, so the element at a
    // place is mostly the one at that place in the container of that kind read before, or the
    // one before it in this container: its name is compared, not read and looked up.
    // `shape` is the entry of `def`, found once per container; a container read inside this one
    // may have taken it for its own kind since.
    SeenElement ChildElement(const schema::Definition& def, Shape& shape, std::size_t place,
                             const SeenElement& before) {
        const bool known = shape.def == &def;
        if (known && place < shape.count && TakeName(shape.elements[place].element)) {
            return shape.elements[place];
        }
        if (TakeName(before.element)) return before;
        const std::string_view element = Name();
        const SeenElement read{element, ObjectIo::ElementRoute(def, element)};
        if (!known) {
            shape.def = &def;  // the entry held another kind's elements
            shape.elements.clear();
        }
        if (place < kShapePlaces) {
            shape.elements.resize(place);  // places not read give empty names, which never match
            shape.elements.push_back(read);
        }
        shape.count = shape.elements.size();
        return read;
    }

    Shape& ShapeOf(const schema::Definition& def) {
        return shapes_[(reinterpret_cast<std::uintptr_t>(&def) * 0x9E3779B97F4A7C15ULL) >>
                       (64 - kShapeBits)];
    }

    // An element the schema lacks, from just after its name: read for its form only.
    void SkipElement(std::string_view name, int depth) {
        Attributes(nullptr);
        if (!Closed()) Skip(name, depth);
    }

    // The content of such an element.
    void Skip(std::string_view name, int depth) {
        Content(name, depth + 1, [&](int inner) { SkipElement(Name(), inner); });
    }

    // The content of the element `name`, whose start tag has been read, up to and past its end
    // tag: `child(depth)` reads each child element from its name on. Text between elements is
    // passed over, as the careful reader passes it over.
    template <class Child>
    void Content(std::string_view name, int depth, Child&& child) {
        if (depth > kDeepest) throw NotTaken{};
        for (;;) {
            // Whatever lies before the next '<' (mostly a line break) is passed over.
            SkipSpace();
            if (*at_ != '<') {
                const char* open = static_cast<const char*>(std::memchr(at_, '<', end_ - at_));
                if (!open) throw NotTaken{};
                at_ = open;
            }
            ++at_;
            if (Take('/')) {
                EndTag(name);
                return;
            }
            if (!IsNameStart(Peek())) throw NotTaken{};  // comments, CDATA, instructions
            child(depth);
        }
    }

    // Whether `text` lies in the document (not in a buffer of decoded text).
    bool InDocument(std::string_view text) const {
        return text.data() >= begin_ && text.data() + text.size() <= end_;
    }

    // A value element's text, up to and past its end tag. Text of whitespace alone, as
    // written, reads as no text.
    std::string_view Value(std::string_view name) {
        const char* start = at_;
        SkipPlainText();
        std::string_view text(start, static_cast<std::size_t>(at_ - start));
        if (at_ < end_ && *at_ != '<') text = Decoded(start, '<', false);
        const std::string_view written(start, static_cast<std::size_t>(at_ - start));
        if (!Take('<') || !Take('/')) throw NotTaken{};  // a child element in a value
        EndTag(name);
        for (char c : written) {
            if (!IsSpace(c)) return text;
        }
        return {};
    }

    // Past text up to the next '<', '&' or CR: sixteen bytes at a time (most values fit in one
    // block), and in the block that holds one, straight to the first.
    void SkipPlainText() {
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i amp = _mm_set1_epi8('&');
        const __m128i cr = _mm_set1_epi8('\r');
        const char* at = at_;  // a local: stores through char pointers would reload a member
        while (end_ - at >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(block, lt), _mm_cmpeq_epi8(block, amp)),
                _mm_cmpeq_epi8(block, cr));
            if (const int found = _mm_movemask_epi8(stops)) {
                at_ = at + std::countr_zero(static_cast<unsigned>(found));
                return;
            }
            at += 16;
        }
        while (!kTextStop[static_cast<unsigned char>(*at)]) ++at;  // the NUL at the end stops
        at_ = at;
    }

    // The text from `start` to the next byte `stop`, with its references read; the plain text
    // up to the reading place has been passed. A view of decoded_, valid until the next call.
    // In an attribute value, whitespace other than blanks is left to the careful reader.
    std::string_view Decoded(const char* start, char stop, bool attribute) {
        // No reference holds a '<' or a quote, and the reading stops at the first.
        const char* const last = static_cast<const char*>(std::memchr(at_, stop, end_ - at_));
        if (!last) throw NotTaken{};
        // References and line ends read as no more bytes than they are written in.
        if (decoded_.size() < static_cast<std::size_t>(last - start)) decoded_.resize(last - start);
        char* to = std::copy(start, at_, decoded_.data());
        while (at_ != last) {
            const char c = *at_;
            if (c == '<' || (attribute && c != ' ' && IsSpace(c))) throw NotTaken{};
            if (c == '&') {
                to = Reference(to);
            } else if (c == '\r') {
                *to++ = '\n';  // CR LF and a lone CR both read as LF
                ++at_;
                Take('\n');
            } else {
                const char* run = at_;
                if (attribute) {
                    while (at_ != last && !kTextStop[static_cast<unsigned char>(*at_)] &&
                           !(IsSpace(*at_) && *at_ != ' ')) {
                        ++at_;
                    }
                } else {
                    SkipPlainText();  // a value's text stops where plain text does
                }
                to = std::copy(run, at_, to);
            }
        }
        return {decoded_.data(), static_cast<std::size_t>(to - decoded_.data())};
    }

    // The reference at the reading place, written at `to`; returns the end of what it wrote.
    char* Reference(char* to) {
        ++at_;  // '&'
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
        const std::string_view rest(at_, static_cast<std::size_t>(end_ - at_));
        for (const auto& [entity, c] : kEntities) {
            if (rest.starts_with(entity)) {
                *to = c;
                at_ += entity.size();
                return to + 1;
            }
        }
        if (!Take('#')) throw NotTaken{};
        const bool hex = Take('x');
        char32_t code = 0;
        int digits = 0;
        for (; at_ < end_ && *at_ != ';'; ++at_, ++digits) {
            const char c = *at_;
            int digit = c >= '0' && c <= '9' ? c - '0' : -1;
            if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0 || digits > 7) throw NotTaken{};
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        if (!Take(';') || digits == 0 || code == 0 || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            throw NotTaken{};
        }
        return PutUtf8(to, code);
    }

    // The attributes of a start tag up to its '>' or "/>"; kept when `into` is given. Values
    // with whitespace other than blanks are left to the careful reader, which normalises them.
    void Attributes(std::vector<std::pair<std::string_view, std::string>>* into) {
        for (;;) {
            const bool spaced = SkipSpace();
            const char c = Peek();
            if (c == '>' || c == '/') return;
            if (!spaced || !IsNameStart(c)) throw NotTaken{};
            const std::string_view name = Name();
            SkipSpace();
            if (!Take('=')) throw NotTaken{};
            SkipSpace();
            const char quote = Peek();
            if (quote != '"' && quote != '\'') throw NotTaken{};
            ++at_;
            const char* start = at_;
            while (at_ < end_ && *at_ != quote && *at_ != '&' && *at_ != '<' &&
                   (*at_ == ' ' || !IsSpace(*at_))) {
                ++at_;
            }
            std::string value(at_ < end_ && *at_ == '&' ? Decoded(start, quote, true)
                                                        : std::string_view(start, at_ - start));
            if (!Take(quote)) throw NotTaken{};
            if (into) into->emplace_back(name, std::move(value));
        }
    }

    // Whether the start tag just read ends in "/>" (an empty element); past its end either way.
    bool Closed() {
        if (Take('>')) return false;
        if (Take('/') && Take('>')) return true;
        throw NotTaken{};
    }

    // After "</": the name, which must be `name`, and '>'. Inlined: every element ends here, and
    // the call cost more than the test.
    [[gnu::always_inline]] void EndTag(std::string_view name) {
        if (static_cast<std::size_t>(end_ - at_) <= name.size() ||
            !schema::SameBytes(at_, name.data(), name.size())) {
            throw NotTaken{};
        }
        at_ += name.size();
        if (*at_ != '>') {
            if (IsNameChar(*at_)) throw NotTaken{};  // a longer name
            SkipSpace();
            if (!Take('>')) throw NotTaken{};
            return;
        }
        ++at_;
    }

    // Whether the name at the reading place is `name`, a name read before, and no longer; past
    // it if so.
    bool TakeName(std::string_view name) {
        if (name.empty() || static_cast<std::size_t>(end_ - at_) <= name.size() ||
            !schema::SameBytes(at_, name.data(), name.size()) || IsNameChar(at_[name.size()])) {
            return false;
        }
        at_ += name.size();
        return true;
    }

    std::string_view Name() {
        const char* const start = at_;
        if (start == end_ || !IsNameStart(*start)) throw NotTaken{};
        const char* at = start + 1;
        while (IsNameChar(*at)) ++at;  // the NUL at the end stops it
        at_ = at;
        return {start, static_cast<std::size_t>(at - start)};
    }

    const char* Find(std::string_view what) {
        const std::string_view rest(at_, static_cast<std::size_t>(end_ - at_));
        const std::size_t found = rest.find(what);
        if (found == std::string_view::npos) throw NotTaken{};
        return at_ + found;
    }

    bool SkipSpace() {
        const char* const start = at_;
        const char* at = start;
        while (IsSpace(*at)) ++at;  // the NUL at the end stops it
        at_ = at;
        return at != start;
    }

    char Peek() const { return *at_; }  // the NUL after the document at its end

    bool Take(char c) {
        if (*at_ != c) return false;  // never a NUL: at the end of the document, false
        ++at_;
        return true;
    }

    // Kept by every envelope read from it. Its last byte is followed by a NUL (a std::string's),
    // and it holds no other NUL, so scans of names, blanks and text stop at its end unchecked.
    const std::shared_ptr<const std::string> document_;
    const char* const begin_;
    const char* at_;
    const char* end_;
    std::vector<char> decoded_;  // a text with its references read; grows, is never shrunk
    ObjectArena* arena_ = nullptr;  // the tree of the response being read
    // The first child elements of the container of each kind read last (kinds whose place is
    // the same take it from each other).
    static constexpr int kShapeBits = 5;
    static constexpr std::size_t kShapePlaces = 64;
    std::array<Shape, 1 << kShapeBits> shapes_;
};

}  // namespace

const std::string* ReadResponse::Attribute(std::string_view attribute) const {
    for (const auto& [name, value] : attributes) {
        if (name == attribute) return &value;
    }
    return nullptr;
}

bool ReadResponsesInOnePass(std::shared_ptr<const std::string> document,
                            std::vector<ReadResponse>& out) {
    out.clear();
    // A NUL byte ends the text for the careful reader, which then reads it differently.
    if (std::memchr(document->data(), '\0', document->size())) return false;
    try {
        Reader(std::move(document)).Document(out);
        return true;
    } catch (const NotTaken&) {
        return false;
    }
}

}  // namespace sdk
