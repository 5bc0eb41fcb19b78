#pragma once
// The window system as the program uses it: the window tree (enumeration in z-order, texts,
// classes, control ids, parents and owners), the window messages it sends to another process's
// controls, activation and the foreground window, keystrokes in the sender's notation (keys.h)
// and the clipboard's text. The calls are shaped like the platform's own so that a native
// implementation can stand behind them; on this machine the simulated desktop does.
//
// The caller reaches the installed desktop through Installed(); a test installs its own for the
// span of a ScopedDesktop.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace desktop {

// A window handle is a plain number, as on the platform; 0 is "no window".
using Hwnd = std::intptr_t;

// Constants carry the platform's values under names that differ from the platform's macros, so
// this header can be included beside the system headers by a native implementation.
namespace gw {  // GetWindow relations
inline constexpr unsigned HwndFirst = 0;
inline constexpr unsigned HwndLast = 1;
inline constexpr unsigned HwndNext = 2;
inline constexpr unsigned HwndPrev = 3;
inline constexpr unsigned Owner = 4;
inline constexpr unsigned Child = 5;
}  // namespace gw

namespace wm {  // window messages
inline constexpr unsigned GetText = 0x000D;
inline constexpr unsigned GetTextLength = 0x000E;
inline constexpr unsigned MdiGetActive = 0x0229;
}  // namespace wm

namespace gww {  // GetWindowWord indexes
inline constexpr int Id = -12;
}  // namespace gww

namespace gwl {  // GetWindowLongA indexes
inline constexpr int ExStyle = -20;
inline constexpr int Id = -12;
}  // namespace gwl

namespace ws_ex {  // extended window styles
inline constexpr std::int32_t TopMost = 0x00000008;
}  // namespace ws_ex

namespace insert_after {  // SetWindowPos places
inline constexpr Hwnd Top = 0;
inline constexpr Hwnd Bottom = 1;
inline constexpr Hwnd TopMost = -1;
inline constexpr Hwnd NoTopMost = -2;
}  // namespace insert_after

namespace swp {  // SetWindowPos flags; the window keeps its place and size in every call
inline constexpr unsigned NoSize = 0x0001;
inline constexpr unsigned NoMove = 0x0002;
inline constexpr unsigned NoActivate = 0x0010;
}  // namespace swp

namespace errnum {
// Raised by the clipboard calls while another program holds the clipboard open.
inline constexpr std::int32_t CannotOpenClipboard = 521;
}  // namespace errnum

class Desktop {
public:
    virtual ~Desktop() = default;

    // --- the window tree ---
    virtual Hwnd GetDesktopWindow() = 0;
    // The window in the given relation (gw::) to hwnd; siblings in z-order, topmost first.
    // gw::Child of the desktop window is the top-level window on top.
    virtual Hwnd GetWindow(Hwnd hwnd, unsigned relation) = 0;
    // A child window's parent; for an owned top-level window (a dialog) its owner; else 0.
    virtual Hwnd GetParent(Hwnd hwnd) = 0;
    // The next direct child of parent after child_after (0: from the first) whose class and
    // window text equal the given ones, case aside as on the platform; a filter left out
    // accepts any. Parent 0 searches the top-level windows.
    virtual Hwnd FindWindowExA(Hwnd parent, Hwnd child_after,
                               const std::optional<std::string>& class_name = std::nullopt,
                               const std::optional<std::string>& window_name = std::nullopt) = 0;
    virtual bool IsWindow(Hwnd hwnd) = 0;

    // --- what a window says about itself ---
    // The window's caption as far as a buffer of max_count characters holds it (at most
    // max_count - 1). A control of another process answers with its caption, not its content;
    // the get-text message reaches the content.
    virtual std::string GetWindowTextA(Hwnd hwnd, int max_count) = 0;
    virtual std::string GetClassNameA(Hwnd hwnd, int max_count) = 0;
    // gww::Id: the low word of the control id (the caller reads it as signed 16 bits).
    virtual std::uint16_t GetWindowWord(Hwnd hwnd, int index) = 0;
    // gwl::Id: the control id; gwl::ExStyle: the extended style (ws_ex::TopMost).
    virtual std::int32_t GetWindowLongA(Hwnd hwnd, int index) = 0;
    // Returns the id of the window's user-interface thread and stores its process id.
    virtual std::uint32_t GetWindowThreadProcessId(Hwnd hwnd, std::uint32_t* process_id) = 0;

    // --- window messages ---
    // wm::GetTextLength answers the length of the window's text; wm::MdiGetActive, sent to an
    // MDI client, its active child. Other messages, and a window that does not exist, answer 0.
    virtual std::intptr_t SendMessageA(Hwnd hwnd, unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam) = 0;
    // wm::GetText: copies at most wparam - 1 characters and a terminating zero into buffer and
    // answers the characters copied; wparam larger than the buffer copies nothing.
    virtual std::intptr_t SendMessageA(Hwnd hwnd, unsigned message, std::uintptr_t wparam,
                                       std::span<char> buffer) = 0;

    // --- z-order, activation and the foreground ---
    // Moves a top-level window into or out of the top-most band (insert_after::), or to the
    // top or bottom of its band; unless swp::NoActivate is given the window is also activated.
    virtual bool SetWindowPos(Hwnd hwnd, Hwnd insert_after, unsigned flags) = 0;
    // Activates the top-level window whose title equals title, or else one whose title begins
    // with it (both without regard to case; the upper one in z-order wins). Raises run-time
    // error 5 when no window qualifies; an empty title names no window.
    virtual void AppActivate(const std::string& title) = 0;
    // Activates the top-level window of hwnd; false when the window does not exist.
    virtual bool SetForegroundWindow(Hwnd hwnd) = 0;
    virtual Hwnd GetForegroundWindow() = 0;
    // Gives the keyboard focus to hwnd; answers the window that had it, 0 when hwnd does not exist.
    virtual Hwnd SetFocus(Hwnd hwnd) = 0;

    // --- keys and clipboard ---
    // Sends keys in the sender's notation to the foreground window. A malformed string raises
    // run-time error 5 before any key is sent. With wait the keys have been processed on return.
    virtual void SendKeys(const std::string& keys, bool wait) = 0;
    // Each raises errnum::CannotOpenClipboard while the clipboard is held by another program.
    virtual void ClipboardClear() = 0;
    virtual std::string ClipboardGetText() = 0;  // empty when it holds no text
    virtual void ClipboardSetText(const std::string& text) = 0;
};

// The desktop installed for this process. Without one installed it is an empty simulated
// desktop: there is no window system here, so searches find nothing and activation fails.
Desktop& Installed();

// Replaces the installed desktop for the rest of the process (the program's start-up uses it).
void Install(Desktop& desktop);

// Installs a desktop for its lifetime and puts the previous one back afterwards.
class ScopedDesktop {
public:
    explicit ScopedDesktop(Desktop& desktop);
    ~ScopedDesktop();
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

private:
    Desktop* previous_;
};

}  // namespace desktop
