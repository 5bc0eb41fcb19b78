#include "platform/qbsim/request_validator.h"

#include <charconv>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string_view>

#include "platform/qbsim/qbxml.h"

namespace qbsim {

extern const std::string_view kRequestGrammar;

namespace {

[[noreturn]] void ParseError(const std::string& what) {
    throw RequestDocumentError("QuickBooks found an error when parsing the provided XML text "
                               "stream: " +
                               what);
}

[[noreturn]] void GrammarError(const std::string& what) {
    throw std::logic_error("request grammar: " + what);
}

enum class Leaf { None, Text, Id, Guid, Bool, Int, Amount, Number, Date, DateTime, Enum };

struct Definition;

struct Particle {
    enum class Kind { Element, Choice, Sequence } kind = Kind::Sequence;
    std::string name;  // elements
    Leaf leaf = Leaf::None;
    int max_length = 0;
    std::vector<std::string> values;  // enumerations
    const Definition* def = nullptr;  // elements with content
    std::string def_name;
    int min = 1;
    int max = 1;  // -1: any number
    QbxmlVersion since = 0;
    std::vector<Particle> parts;  // choices: alternatives; sequences: members
};

struct Attribute {
    std::string name;
    Leaf leaf = Leaf::Text;
    std::vector<std::string> values;
    QbxmlVersion since = 0;
};

struct Definition {
    std::string name;
    QbxmlVersion since = 0;
    Particle content;
    std::vector<Attribute> attributes;
};

struct Grammar {
    std::map<std::string, Definition, std::less<>> defs;
    std::deque<Definition> refs;  // the reference shapes, by the length of their FullName
    std::map<int, const Definition*> refs_by_length;

    const Definition* RefOfLength(int length) {
        if (auto found = refs_by_length.find(length); found != refs_by_length.end()) {
            return found->second;
        }
        Definition& d = refs.emplace_back();
        d.name = "ref";
        Particle id{Particle::Kind::Element, "ListID", Leaf::Id, 0, {}, nullptr, {}, 0, 1};
        Particle name{Particle::Kind::Element, "FullName", Leaf::Text, length, {}, nullptr, {},
                      0, 1};
        d.content.parts = {id, name};
        return refs_by_length[length] = &d;
    }
};

// ---- reading the grammar --------------------------------------------------------------------

QbxmlVersion VersionOrFail(std::string_view text) {
    std::optional<QbxmlVersion> v = ParseQbxmlVersion(text);
    if (!v) GrammarError("bad version " + std::string(text));
    return *v;
}

int Number(std::string_view text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) {
        GrammarError("bad number " + std::string(text));
    }
    return n;
}

std::vector<std::string> SplitValues(std::string_view list) {
    std::vector<std::string> values;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        values.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return values;
}

void ReadType(std::string_view type, Leaf& leaf, int& max_length, std::vector<std::string>& values,
              Grammar& grammar, const Definition*& def) {
    static const std::pair<std::string_view, Leaf> kLeaves[] = {
        {"str", Leaf::Text},        {"id", Leaf::Id},          {"guid", Leaf::Guid},
        {"bool", Leaf::Bool},       {"int", Leaf::Int},        {"amt", Leaf::Amount},
        {"price", Leaf::Number},    {"quan", Leaf::Number},    {"pct", Leaf::Number},
        {"float", Leaf::Number},    {"date", Leaf::Date},      {"datetime", Leaf::DateTime}};
    if (type.starts_with("enum(") && type.ends_with(")")) {
        leaf = Leaf::Enum;
        values = SplitValues(type.substr(5, type.size() - 6));
        return;
    }
    if (type.starts_with("ref")) {
        std::string_view length = type.substr(3);
        def = grammar.RefOfLength(length.empty() ? 0 : Number(length));
        return;
    }
    for (auto [name, kind] : kLeaves) {
        if (type == name) {
            leaf = kind;
            return;
        }
    }
    if (type.starts_with("str")) {
        leaf = Leaf::Text;
        max_length = Number(type.substr(3));
        return;
    }
    GrammarError("unknown type " + std::string(type));
}

class GrammarReader {
public:
    GrammarReader(std::string_view text, Grammar& grammar, Definition& def)
        : text_(text), grammar_(grammar), def_(def) {}

    void Read() {
        def_.content.kind = Particle::Kind::Sequence;
        while (Skip(), pos_ < text_.size()) {
            if (text_[pos_] == '@') {
                ReadAttribute();
            } else {
                def_.content.parts.push_back(ReadParticle());
            }
        }
    }

private:
    void Skip() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n')) ++pos_;
    }
    // One atom: the text up to a blank, a bar or a closing parenthesis outside enum(...).
    std::string_view Atom() {
        std::size_t start = pos_;
        int depth = 0;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '(') ++depth;
            if (depth == 0 && (c == ' ' || c == '\n' || c == '|' || c == ')')) break;
            if (c == ')') --depth;
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }
    // Occurrence and version after a name, a type or a closing parenthesis.
    static void Suffix(std::string_view& atom, Particle& p) {
        if (std::size_t caret = atom.rfind('^'); caret != std::string_view::npos) {
            p.since = VersionOrFail(atom.substr(caret + 1));
            atom = atom.substr(0, caret);
        }
        if (!atom.empty()) {
            switch (atom.back()) {
                case '?':
                    p.min = 0;
                    break;
                case '*':
                    p.min = 0, p.max = -1;
                    break;
                case '+':
                    p.max = -1;
                    break;
                default:
                    return;
            }
            atom.remove_suffix(1);
        }
    }
    void ReadAttribute() {
        ++pos_;
        std::string_view atom = Atom();
        Particle scratch;
        Suffix(atom, scratch);
        Attribute& a = def_.attributes.emplace_back();
        a.since = scratch.since;
        std::size_t colon = atom.find(':');
        a.name = atom.substr(0, colon);
        int unused = 0;
        const Definition* no_def = nullptr;
        ReadType(atom.substr(colon + 1), a.leaf, unused, a.values, grammar_, no_def);
    }
    Particle ReadParticle() {
        if (text_[pos_] != '(') return ReadElement();
        ++pos_;
        Particle choice;
        choice.kind = Particle::Kind::Choice;
        Particle* alternative = &choice.parts.emplace_back();
        for (;;) {
            Skip();
            if (pos_ >= text_.size()) GrammarError("unclosed choice in " + def_.name);
            if (text_[pos_] == ')') break;
            if (text_[pos_] == '|') {
                ++pos_;
                alternative = &choice.parts.emplace_back();
                continue;
            }
            alternative->parts.push_back(ReadParticle());
        }
        ++pos_;
        std::string_view suffix = Atom();
        Suffix(suffix, choice);
        return choice;
    }
    Particle ReadElement() {
        std::string_view atom = Atom();
        Particle p;
        p.kind = Particle::Kind::Element;
        Suffix(atom, p);
        std::size_t colon = atom.find(':');
        p.name = atom.substr(0, colon);
        if (colon == std::string_view::npos) {
            p.def_name = p.name;
        } else {
            ReadType(atom.substr(colon + 1), p.leaf, p.max_length, p.values, grammar_, p.def);
        }
        return p;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    Grammar& grammar_;
    Definition& def_;
};

void Resolve(Particle& p, const Grammar& grammar) {
    if (!p.def_name.empty()) {
        auto found = grammar.defs.find(p.def_name);
        if (found == grammar.defs.end()) GrammarError("no entry for " + p.def_name);
        p.def = &found->second;
    }
    for (Particle& part : p.parts) Resolve(part, grammar);
}

Grammar& TheGrammar() {
    static Grammar grammar = [] {
        Grammar g;
        std::string_view text = kRequestGrammar;
        std::vector<std::pair<Definition*, std::string>> bodies;
        std::vector<std::pair<Definition*, std::string>> alikes;  // "Name = Other"
        while (!text.empty()) {
            std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            if (line.empty() || line[0] == '#') continue;
            if (line[0] == ' ') {
                if (bodies.empty()) GrammarError("content before the first entry");
                bodies.back().second.append(line).push_back('\n');
                continue;
            }
            std::string_view like;
            if (std::size_t equals = line.find(" = "); equals != std::string_view::npos) {
                like = line.substr(equals + 3);
                line = line.substr(0, equals);
            }
            std::size_t blank = line.find(' ');
            std::string name(line.substr(0, blank));
            Definition& def = g.defs[name];
            if (!def.name.empty()) GrammarError(name + " described twice");
            def.name = name;
            if (blank != std::string_view::npos) {
                std::string_view since = line.substr(blank + 1);
                if (!since.starts_with("^")) GrammarError("bad entry line " + name);
                def.since = VersionOrFail(since.substr(1));
            }
            if (like.empty()) {
                bodies.emplace_back(&def, std::string());
            } else {
                alikes.emplace_back(&def, std::string(like));
            }
        }
        for (auto& [def, body] : bodies) GrammarReader(body, g, *def).Read();
        for (auto& [def, like] : alikes) {
            auto found = g.defs.find(like);
            if (found == g.defs.end() || found->second.content.parts.empty()) {
                GrammarError(def->name + " is like " + like + ", which has no content of its own");
            }
            def->content = found->second.content;
            def->attributes = found->second.attributes;
        }
        for (auto& [name, def] : g.defs) Resolve(def.content, g);
        return g;
    }();
    return grammar;
}

// ---- checking a request set -----------------------------------------------------------------

std::size_t Characters(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

bool Matches(std::string_view text, std::size_t most_digits, std::size_t most_decimals,
             bool exact_decimals) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view decimals = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (whole.empty() || whole.size() > most_digits || !digits(whole) || !digits(decimals)) {
        return false;
    }
    if (dot == std::string_view::npos) return true;
    return exact_decimals ? decimals.size() == most_decimals
                          : !decimals.empty() && decimals.size() <= most_decimals;
}

bool IsGuid(std::string_view text) {
    if (text == "0") return true;
    static constexpr std::string_view kShape = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kShape[i] == 'x' ? !hex : text[i] != kShape[i]) return false;
    }
    return true;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

class Checker {
public:
    explicit Checker(QbxmlVersion version) : version_(version) {}

    // Checks `element` against `def`; the first value it cannot hold goes to `refusal`.
    void Request(pugi::xml_node request, const Definition& def, std::optional<Status>& refusal) {
        refusal_ = &refusal;
        CheckElement(request, def, true);
    }

private:

    void CheckAttributes(pugi::xml_node element, const std::vector<Attribute>& allowed,
                         bool request) {
        for (pugi::xml_attribute a : element.attributes()) {
            std::string_view name = a.name();
            if (!XmlCanHold(a.value())) ParseError("attribute " + std::string(name) + " of " +
                                                   element.name() + " holds characters XML "
                                                   "cannot carry");
            if (request && name == "requestID") continue;
            const Attribute* found = nullptr;
            for (const Attribute& candidate : allowed) {
                if (candidate.name == name) found = &candidate;
            }
            if (!found || found->since > version_) {
                ParseError("attribute " + std::string(name) + " is not expected on " +
                           element.name());
            }
            if (found->leaf == Leaf::Enum && !Listed(found->values, a.value())) {
                ParseError("attribute " + std::string(name) + " of " + element.name() +
                           " has the value " + Quoted(a.value()) + ", which it does not take");
            }
        }
    }

    static bool Listed(const std::vector<std::string>& values, std::string_view value) {
        for (const std::string& v : values) {
            if (v == value) return true;
        }
        return false;
    }

    void CheckElement(pugi::xml_node element, const Definition& def, bool request = false) {
        CheckAttributes(element, def.attributes, request);
        std::vector<pugi::xml_node> children;
        for (pugi::xml_node child : element.children()) {
            if (child.type() == pugi::node_element) {
                children.push_back(child);
            } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                std::string_view text = child.value();
                if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
                    ParseError(std::string(element.name()) + " holds text where its elements "
                                                            "belong");
                }
            }
        }
        std::size_t at = 0;
        if (!Take(def.content, children, at)) {
            ParseError("element " + std::string(element.name()) + " misses an element it "
                                                                  "requires");
        }
        if (at < children.size()) {
            ParseError("element " + std::string(children[at].name()) + " is not expected in " +
                       element.name() + " at this place");
        }
    }

    // Takes the occurrences of `p` from children[at...]; false when fewer than it requires.
    bool Take(const Particle& p, const std::vector<pugi::xml_node>& children, std::size_t& at) {
        int count = 0;
        while (p.max < 0 || count < p.max) {
            std::size_t before = at;
            if (!Once(p, children, at)) {
                at = before;
                break;
            }
            if (at == before) break;  // matched nothing: further rounds would not either
            ++count;
        }
        return count >= p.min || Empty(p);
    }

    // Whether `p` may match no element at all.
    static bool Empty(const Particle& p) {
        if (p.min == 0) return true;
        switch (p.kind) {
            case Particle::Kind::Element:
                return false;
            case Particle::Kind::Choice:
                for (const Particle& alternative : p.parts) {
                    if (Empty(alternative)) return true;
                }
                return false;
            case Particle::Kind::Sequence:
                for (const Particle& part : p.parts) {
                    if (!Empty(part)) return false;
                }
                return true;
        }
        return false;
    }

    bool Once(const Particle& p, const std::vector<pugi::xml_node>& children, std::size_t& at) {
        switch (p.kind) {
            case Particle::Kind::Element: {
                if (at >= children.size() || p.name != children[at].name()) return false;
                if (p.since > version_) {
                    ParseError("element " + p.name + " is not in qbXML " + VersionText());
                }
                CheckChild(children[at], p);
                ++at;
                return true;
            }
            case Particle::Kind::Sequence:
                for (const Particle& part : p.parts) {
                    if (!Take(part, children, at)) return false;
                }
                return true;
            case Particle::Kind::Choice: {
                for (const Particle& alternative : p.parts) {
                    std::size_t before = at;
                    if (Take(alternative, children, at) && at > before) return true;
                    at = before;
                }
                return Empty(p);
            }
        }
        return false;
    }

    void CheckChild(pugi::xml_node child, const Particle& p) {
        if (p.def) {
            CheckElement(child, *p.def);
            return;
        }
        if (child.first_attribute()) {
            ParseError("attribute " + std::string(child.first_attribute().name()) +
                       " is not expected on " + p.name);
        }
        for (pugi::xml_node part : child.children()) {
            if (part.type() == pugi::node_element) {
                ParseError(p.name + " holds the element " + part.name() +
                           " where a value belongs");
            }
        }
        CheckValue(child.text().get(), p);
    }

    void CheckValue(std::string_view text, const Particle& p) {
        if (!XmlCanHold(text)) ParseError(p.name + " holds characters XML cannot carry");
        if (p.leaf == Leaf::Enum) {
            if (!Listed(p.values, text)) {
                ParseError(p.name + " has the value " + Quoted(text) + ", which it does not take");
            }
            return;
        }
        if (text.empty() || *refusal_) return;  // an empty element clears the field
        std::string value(text);
        switch (p.leaf) {
            case Leaf::Text:
                if (p.max_length > 0 && Characters(text) > static_cast<std::size_t>(p.max_length)) {
                    *refusal_ = StringTooLongStatus(value, p.name, p.max_length);
                }
                break;
            case Leaf::Id:
                if (text.size() > 36) *refusal_ = InvalidIdStatus(value, p.name);
                break;
            case Leaf::Guid:
                if (!IsGuid(text)) *refusal_ = InvalidIdStatus(value, p.name);
                break;
            case Leaf::Bool:
                if (text != "true" && text != "false" && text != "1" && text != "0") {
                    *refusal_ = InvalidBooleanStatus(value, p.name);
                }
                break;
            case Leaf::Int:
                if (!Matches(text, 10, 0, false)) {
                    *refusal_ = InvalidAmountStatus(value, p.name);
                }
                break;
            case Leaf::Amount:
                if (!Matches(text, 13, 2, true)) *refusal_ = InvalidAmountStatus(value, p.name);
                break;
            case Leaf::Number:
                if (!Matches(text, 10, 5, false)) *refusal_ = InvalidAmountStatus(value, p.name);
                break;
            case Leaf::Date:
                if (!ParseDate(text)) *refusal_ = InvalidDateStatus(value, p.name);
                break;
            case Leaf::DateTime:
                if (!ParseDateTime(text, false)) *refusal_ = InvalidDateStatus(value, p.name);
                break;
            case Leaf::Enum:
            case Leaf::None:
                break;
        }
    }

    std::string VersionText() const {
        return std::to_string(version_ / 100) + "." + std::to_string(version_ % 100);
    }

    QbxmlVersion version_;
    std::optional<Status>* refusal_ = nullptr;
};

// The qbXML version of the document: its <?qbxml version="..."?> before the root.
QbxmlVersion DocumentVersion(const pugi::xml_document& doc) {
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) break;
        if (node.type() != pugi::node_pi || std::string_view(node.name()) != "qbxml") continue;
        // pugixml keeps a processing instruction's body as its value: version="7.0"
        std::string_view body = node.value();
        constexpr std::string_view kKey = "version=\"";
        std::size_t start = body.find(kKey);
        std::size_t end = start == std::string_view::npos ? start : body.find('"', start + kKey.size());
        if (end == std::string_view::npos) break;
        std::string_view text = body.substr(start + kKey.size(), end - start - kKey.size());
        if (std::optional<QbxmlVersion> v = ParseQbxmlVersion(text)) return *v;
        throw RequestDocumentError("The version of QBXML that was requested is not supported or "
                                   "is unknown.",
                                   true);
    }
    ParseError("the request has no qbxml version processing instruction");
}

}  // namespace

bool XmlCanHold(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') return false;
            ++i;
            continue;
        }
        int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + length > text.size()) return false;
        char32_t code = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            code == 0xFFFE || code == 0xFFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<QbxmlVersion> ParseQbxmlVersion(std::string_view text) {
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 2 != text.size()) return std::nullopt;
    int major = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + dot, major);
    char minor = text[dot + 1];
    if (ec != std::errc() || end != text.data() + dot || major < 1 || major > 99 || minor < '0' ||
        minor > '9') {
        return std::nullopt;
    }
    return major * 100 + (minor - '0');
}

CheckedRequestSet CheckRequestSet(const pugi::xml_document& doc, QbxmlVersion highest) {
    CheckedRequestSet checked;
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "QBXML") ParseError("the root element is not QBXML");
    checked.version = DocumentVersion(doc);
    if (checked.version > highest) {
        throw RequestDocumentError(
            "The version of QBXML that was requested is not supported or is unknown.", true);
    }
    checked.messages = root.child("QBXMLMsgsRq");
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element && child != checked.messages) {
            ParseError("element " + std::string(child.name()) + " is not expected in QBXML");
        }
        if (child.type() == pugi::node_pcdata) ParseError("QBXML holds text");
    }
    if (!checked.messages) ParseError("the request has no QBXMLMsgsRq element");
    std::string_view on_error = checked.messages.attribute("onError").as_string();
    if (on_error != "stopOnError" && on_error != "continueOnError") {
        ParseError("QBXMLMsgsRq has the onError value " + Quoted(on_error) +
                   ", which is not stopOnError or continueOnError");
    }
    checked.continue_on_error = on_error == "continueOnError";
    for (pugi::xml_attribute a : checked.messages.attributes()) {
        if (std::string_view(a.name()) != "onError") {
            ParseError("attribute " + std::string(a.name()) + " is not expected on QBXMLMsgsRq");
        }
    }

    Grammar& grammar = TheGrammar();
    Checker checker(checked.version);
    for (pugi::xml_node request : checked.messages.children()) {
        if (request.type() == pugi::node_pcdata) ParseError("QBXMLMsgsRq holds text");
        if (request.type() != pugi::node_element) continue;
        std::string_view name = request.name();
        auto found = grammar.defs.find(name);
        if (!name.ends_with("Rq") || found == grammar.defs.end() ||
            found->second.since > checked.version) {
            ParseError("element " + std::string(name) + " is not expected in QBXMLMsgsRq");
        }
        checker.Request(request, found->second, checked.refusals.emplace_back());
    }
    return checked;
}

}  // namespace qbsim
