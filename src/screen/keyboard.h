#pragma once
// Keystrokes and field reads carried to the package: activation of its main window, keystroke
// strings in the sender's notation (platform/desktop/keys.h), and the text of the focused field
// of the open sales form. Owns KeySending, whose UseSendMsg chooses how a field is read:
//   keystroke mode      the caller selects the field with keys, copies it with Ctrl+C and the
//                       text comes from the clipboard;
//   window-message mode the clipboard is left alone, selection and copy keys are not typed, and
//                       the text comes from the form's Edit window through the get-text messages;
//                       only navigation keys (Tab, Up, Down), Alt keys and plain text are typed.
// Callers run the same sequence of calls in both modes; these routines decide what each does.
//
// Keys go only to the package: the main window is activated by its handle (ScreenRead's
// Qbhnd), and before every key string is handed to the sender the foreground window must be
// that window or one of its own windows (a form, a dialog it owns), and belong to the package's
// process. Otherwise nothing is sent.
#include <cstdint>
#include <string>

namespace screen {

struct KeySending {
    // Set by the Sort command at the start of every run; false until then.
    bool UseSendMsg = false;
};

KeySending& keySending();
void ResetKeySending();

// Raised inside the key routines when the package is not the foreground window.
inline constexpr std::int32_t PackageNotForeground = 32002;
// The settling time after every activation.
inline constexpr std::int64_t ActivationSettleMs = 50;

// Brings the package's main window whose title begins with `title` to the foreground: the known
// main window while it exists and carries such a title, else the one found anew. A failed
// attempt lets window events run, waits retry_delay_ms and tries again, up to `tries` attempts
// (1 or less: one). On success waits ActivationSettleMs and returns true; no message on failure.
bool MyAppActivate(const std::string& title, int retry_delay_ms, int tries);

// Types `keys` into the package. Plain text (no "{", no leading "+", "^" or "%") is typed one
// character at a time with every special character of the notation quoted and a pause of the
// main form's "lblMyKeysTime" ms after each, or whole when "chkUseMyKeys" is cleared. In
// window-message mode strings with "{TAB", "{UP", "{DOWN" or a leading "%" are typed whole with
// wait, other key strings are dropped, and with `skip` plain text is dropped too.
// Returns false when an error was reported in a box (the keys were not, or not all, typed).
bool MySendKey(const std::string& keys, bool wait, bool skip);

// A control keystroke such as "^c". Keystroke mode activates the package (titled QBAppTitle)
// first. On return MsgAnswer is 0 when the keys were handed over, or not needed in
// window-message mode, and 2 when a failure was reported and the caller must stop.
void MySendCtlKey(const std::string& keys, bool wait);

// Keystroke mode empties the clipboard; window-message mode leaves it alone.
void ClipBoardClear();

// The focused field's text: the clipboard's in keystroke mode, the form's Edit window's
// (ScreenRead's TrnsEditHwnd; empty when 0 or gone) in window-message mode.
std::string ClipBoardGetText(bool trim);

// Whether the foreground window is the package's main window or one of its windows, in the
// package's own process.
bool PackageIsForeground();

}  // namespace screen
