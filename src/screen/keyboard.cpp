#include "screen/keyboard.h"

#include <cmath>

#include "platform/desktop/desktop.h"
#include "platform/desktop/keys.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "screen/error_box.h"
#include "screen/screen_read.h"
#include "screen/text.h"
#include "screen/window_search.h"
#include "services/errors.h"
#include "services/numeric.h"
#include "services/trace.h"

namespace screen {

namespace {

// A chain of parents and owners is short; the bound keeps a broken chain from looping.
constexpr int kMostAncestors = 64;

KeySending& State() {
    static KeySending state;
    return state;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

bool StartsWithModifier(const std::string& keys) {
    return !keys.empty() && (keys[0] == '%' || keys[0] == '^' || keys[0] == '+');
}

// A string written in the notation, as against plain text to be typed as it reads.
bool IsKeyNotation(const std::string& keys) {
    return Contains(keys, "{") || StartsWithModifier(keys);
}

bool IsNavigationOrAlt(const std::string& keys) {
    return Contains(keys, "{TAB") || Contains(keys, "{UP") || Contains(keys, "{DOWN") ||
           keys[0] == '%';
}

void SendToPackage(const std::string& keys, bool wait) {
    if (!PackageIsForeground()) {
        throw platform::RunTimeError(PackageNotForeground,
                                     "QuickBooks is not the active window - no keys were sent");
    }
    desktop::Installed().SendKeys(keys, wait);
}

void SleepMs(double milliseconds) {
    if (milliseconds > 0) platform::clock().SleepMs(std::llround(milliseconds));
}

// Plain text one character at a time (a UTF-8 character stays whole), each quoted as needed.
void TypeCharacters(const std::string& text) {
    const double pause = services::Val(platform::frmMain().Get("lblMyKeysTime").text);
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
        SendToPackage(desktop::LiteralKeys(text.substr(at, length)), true);
        SleepMs(pause);
        at += length;
    }
}

// The package's main window for a title, refreshing ScreenRead's Qbhnd when it went stale.
Hwnd PackageMainWindowFor(const std::string& title) {
    if (title.empty()) return 0;
    ScreenRead& s = screenRead();
    desktop::Desktop& d = desktop::Installed();
    if (s.Qbhnd != 0 && d.IsWindow(s.Qbhnd) &&
        d.GetWindowTextA(s.Qbhnd, WindowTextBuffer).starts_with(title)) {
        return s.Qbhnd;
    }
    const Hwnd found = FindPackageMainWindow(title);
    if (found != 0) s.Qbhnd = found;
    return found;
}

bool ActivatePackage(const std::string& title) {
    const Hwnd main = PackageMainWindowFor(title);
    return main != 0 && desktop::Installed().SetForegroundWindow(main);
}

}  // namespace

KeySending& keySending() {
    return State();
}

void ResetKeySending() {
    State() = KeySending{};
}

bool PackageIsForeground() {
    const Hwnd main = screenRead().Qbhnd;
    if (main == 0) return false;
    desktop::Desktop& d = desktop::Installed();
    Hwnd window = d.GetForegroundWindow();
    // A window of another process may be owned by the package's: keys would reach that process.
    std::uint32_t package_process = 0;
    std::uint32_t foreground_process = 0;
    d.GetWindowThreadProcessId(main, &package_process);
    if (window == 0 || d.GetWindowThreadProcessId(window, &foreground_process) == 0 ||
        foreground_process != package_process)
        return false;
    for (int i = 0; window != 0 && i < kMostAncestors; ++i, window = d.GetParent(window)) {
        if (window == main) return true;
    }
    return false;
}

bool MyAppActivate(const std::string& title, int retry_delay_ms, int tries) {
    for (int failures = 0;;) {
        platform::events().DoEvents();
        if (ActivatePackage(title)) break;
        if (++failures >= tries) return false;
        SleepMs(retry_delay_ms);
    }
    SleepMs(ActivationSettleMs);
    return true;
}

bool MySendKey(const std::string& keys, bool wait, bool skip) {
    return services::Guarded(
        [&] {
            if (keys.empty()) return true;
            if (State().UseSendMsg) {
                if (IsNavigationOrAlt(keys)) {
                    SendToPackage(keys, true);
                    return true;
                }
                if (skip || IsKeyNotation(keys)) return true;
            }
            if (IsKeyNotation(keys)) {
                SendToPackage(keys, wait);
            } else if (platform::frmMain().Get("chkUseMyKeys").value != 1) {
                SendToPackage(desktop::LiteralKeys(keys), wait);
            } else {
                TypeCharacters(keys);
            }
            return true;
        },
        [](const std::exception& error) {
            services::RecordError(error, "My Send Key");
            ReportErrorInBox();
            return false;
        });
}

void MySendCtlKey(const std::string& keys, bool wait) {
    services::ErrorState& e = services::errorState();
    e.MsgAnswer = 0;
    const bool keystroke_mode = !State().UseSendMsg;
    if (keystroke_mode) {
        try {
            if (!ActivatePackage(screenRead().QBAppTitle)) {
                throw platform::RunTimeError(platform::errnum::InvalidProcedureCall,
                                             "Invalid procedure call or argument");
            }
            SleepMs(ActivationSettleMs);
        } catch (const std::exception& error) {
            services::RecordError(error, "My Send Ctl Key");
            if (e.ErrNum == platform::errnum::InvalidProcedureCall) {
                e.LastMsg =
                    "Cannot find QuickBooks Window - There may be a QB error msg up\r\n\r\n" +
                    e.LastMsg;
            }
            ReportErrorInBox();
            e.MsgAnswer = platform::box::AnswerCancel;
            return;
        }
    }
    // Keys typed right after an activation are always waited for. Skip keeps the copy key from
    // being typed in window-message mode and means nothing in keystroke mode. A key that did not
    // reach the package stops the caller's sequence like a failed activation.
    if (!MySendKey(keys, keystroke_mode || wait, true)) e.MsgAnswer = platform::box::AnswerCancel;
}

void ClipBoardClear() {
    if (!State().UseSendMsg) desktop::Installed().ClipboardClear();
}

std::string ClipBoardGetText(bool trim) {
    std::string text;
    if (!State().UseSendMsg) {
        text = desktop::Installed().ClipboardGetText();
    } else if (const Hwnd edit = screenRead().TrnsEditHwnd; edit == 0) {
        services::fnDebug("Clip Board Get Text The Trans Edit H Wnd is zero");
        return "";
    } else {
        text = ControlText(edit);
    }
    return trim ? TrimBlanks(text) : text;
}

}  // namespace screen
