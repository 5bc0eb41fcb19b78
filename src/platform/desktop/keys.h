#pragma once
// The keystroke notation of the key sender: a character types itself; "+", "^" and "%" hold
// Shift, Ctrl and Alt over the next key or over a group in parentheses ("+(ab)"); "~" is Enter;
// braces name a key or quote a character ("{TAB}", "{F2}", "{+}", "{{}", "{}}") and may repeat it
// ("{TAB 3}"). This module turns a string into the key presses it stands for, refusing a
// malformed one as the sender does, and turns plain text into notation that types it literally.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

namespace modifier {
inline constexpr unsigned Shift = 1;
inline constexpr unsigned Ctrl = 2;
inline constexpr unsigned Alt = 4;
}  // namespace modifier

// One key press with the modifiers held over it. key is a key name in capitals ("TAB", "HOME",
// "ENTER", "F2") or the one character typed ("j", "(", "+"; a UTF-8 character stays whole).
struct KeyEvent {
    std::string key;
    unsigned modifiers = 0;
    bool operator==(const KeyEvent&) const = default;
};

// "Ctrl+Shift+END", "Alt+j", "TAB".
std::string Describe(const KeyEvent& event);
std::ostream& operator<<(std::ostream& out, const KeyEvent& event);

// The key presses of a keystroke string, in order. A malformed string (an unclosed brace or
// group, a stray "}" or ")", an unknown key name, a bad repeat count, a modifier with no key or
// given twice) raises run-time error 5, as the sender does.
std::vector<KeyEvent> ParseKeys(std::string_view keys);

// The largest repeat count "{key n}" accepts.
inline constexpr int MaxRepeatCount = 32767;

// Notation that types text exactly: every character with a meaning in the notation, and the
// brackets that must be quoted as well, is put in braces.
std::string LiteralKeys(std::string_view text);

}  // namespace desktop
