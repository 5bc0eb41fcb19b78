#include "platform/desktop/keys.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/runtime_error.h"
#include "platform/text.h"

namespace desktop {

namespace {

// Key names the sender knows, with their other spellings mapped to one name.
struct KeyName {
    std::string_view spelling;
    std::string_view key;
};
constexpr KeyName kKeyNames[] = {
    {"BACKSPACE", "BACKSPACE"},
    {"BS", "BACKSPACE"},
    {"BKSP", "BACKSPACE"},
    {"BREAK", "BREAK"},
    {"CAPSLOCK", "CAPSLOCK"},
    {"DELETE", "DELETE"},
    {"DEL", "DELETE"},
    {"DOWN", "DOWN"},
    {"END", "END"},
    {"ENTER", "ENTER"},
    {"ESC", "ESC"},
    {"HELP", "HELP"},
    {"HOME", "HOME"},
    {"INSERT", "INSERT"},
    {"INS", "INSERT"},
    {"LEFT", "LEFT"},
    {"NUMLOCK", "NUMLOCK"},
    {"PGDN", "PGDN"},
    {"PGUP", "PGUP"},
    {"PRTSC", "PRTSC"},
    {"RIGHT", "RIGHT"},
    {"SCROLLLOCK", "SCROLLLOCK"},
    {"TAB", "TAB"},
    {"UP", "UP"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"F13", "F13"},
    {"F14", "F14"},
    {"F15", "F15"},
    {"F16", "F16"},
};

constexpr std::string_view kQuotedInLiteralText = "+^%~(){}[]";

[[noreturn]] void Malformed() {
    throw platform::RunTimeError(platform::errnum::InvalidProcedureCall,
                                 "Invalid procedure call or argument");
}

// Length of the UTF-8 character that starts at text[at]; a stray byte counts as one.
size_t CharacterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

using platform::Upper;

// The key a braced name stands for: a key name in any case, or exactly one character.
std::string BracedKey(std::string_view name) {
    if (name.empty()) Malformed();
    if (CharacterLength(name, 0) == name.size()) return std::string(name);
    const std::string upper = Upper(name);
    for (const KeyName& known : kKeyNames) {
        if (known.spelling == upper) return std::string(known.key);
    }
    Malformed();
}

int RepeatCount(std::string_view digits) {
    if (digits.empty()) Malformed();
    int count = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') Malformed();
        count = count * 10 + (c - '0');
        if (count > MaxRepeatCount) Malformed();
    }
    return count;
}

class Parser {
public:
    explicit Parser(std::string_view keys) : keys_(keys) {}

    std::vector<KeyEvent> Parse() {
        while (at_ < keys_.size()) Step();
        if (pending_ != 0 || !groups_.empty()) Malformed();
        return std::move(events_);
    }

private:
    void Step() {
        const char c = keys_[at_];
        switch (c) {
            case '+':
                Hold(modifier::Shift);
                return;
            case '^':
                Hold(modifier::Ctrl);
                return;
            case '%':
                Hold(modifier::Alt);
                return;
            case '~':
                ++at_;
                Press("ENTER", 1);
                return;
            case '{':
                Braced();
                return;
            case '}':
                Malformed();
            case '(':
                ++at_;
                groups_.push_back(Held());
                pending_ = 0;
                return;
            case ')':
                if (groups_.empty() || pending_ != 0) Malformed();
                groups_.pop_back();
                ++at_;
                return;
            default: {
                const size_t length = CharacterLength(keys_, at_);
                const std::string key(keys_.substr(at_, length));
                at_ += length;
                Press(key, 1);
            }
        }
    }

    void Hold(unsigned held) {
        if ((pending_ & held) != 0) Malformed();
        pending_ |= held;
        ++at_;
    }

    // "{" name [" " count] "}"; the name "}" is taken before looking for the closing brace.
    void Braced() {
        size_t name_end = at_ + 1;
        if (name_end < keys_.size() && keys_[name_end] == '}') ++name_end;
        while (name_end < keys_.size() && keys_[name_end] != '}' && keys_[name_end] != ' ') {
            ++name_end;
        }
        const size_t close = keys_.find('}', name_end);
        if (close == std::string_view::npos) Malformed();
        const std::string key = BracedKey(keys_.substr(at_ + 1, name_end - at_ - 1));
        int count = 1;
        if (keys_[name_end] == ' ')
            count = RepeatCount(keys_.substr(name_end + 1, close - name_end - 1));
        at_ = close + 1;
        Press(key, count);
    }

    unsigned Held() const { return pending_ | (groups_.empty() ? 0 : groups_.back()); }

    void Press(const std::string& key, int count) {
        const unsigned held = Held();
        for (int i = 0; i < count; ++i) events_.push_back({key, held});
        pending_ = 0;
    }

    std::string_view keys_;
    size_t at_ = 0;
    unsigned pending_ = 0;          // modifiers given for the next key or group
    std::vector<unsigned> groups_;  // modifiers held over each open group
    std::vector<KeyEvent> events_;
};

}  // namespace

std::string Describe(const KeyEvent& event) {
    std::string text;
    if (event.modifiers & modifier::Ctrl) text += "Ctrl+";
    if (event.modifiers & modifier::Alt) text += "Alt+";
    if (event.modifiers & modifier::Shift) text += "Shift+";
    return text + event.key;
}

std::ostream& operator<<(std::ostream& out, const KeyEvent& event) {
    return out << Describe(event);
}

std::vector<KeyEvent> ParseKeys(std::string_view keys) {
    return Parser(keys).Parse();
}

std::string LiteralKeys(std::string_view text) {
    std::string keys;
    for (char c : text) {
        if (kQuotedInLiteralText.find(c) != std::string_view::npos) {
            keys += '{';
            keys += c;
            keys += '}';
        } else {
            keys += c;
        }
    }
    return keys;
}

}  // namespace desktop
