#pragma once
// A desktop held in memory, for tests and for runs on a machine without a window system: a tree
// of windows in z-order, the foreground window, the clipboard, and a log of every key sent with
// the window it went to. Programs living on it (the simulated accounting package) add windows
// and answer the keys that reach their windows through a key handler.
//
// Rules kept from the platform: a new top-level window goes on top of its band (top-most or
// not), a new child below its siblings (so children enumerate in creation order, the tab order
// of a form); activation brings the window to the top of its band, and activating a disabled
// window that owns an enabled window (a modal dialog) activates the dialog; keys reach the
// foreground window, and a disabled window ignores them; destroying a window destroys its
// children and the windows it owns. Keys are processed before SendKeys returns, whatever its
// wait flag; the send log keeps the flag so a test can check what the caller asked for.
//
// Faults for tests: a clipboard held by another program, a window destroyed after a number of
// further calls (closed between a search and a read), and a slow desktop whose every window
// handed back by an enumeration costs time on the installed clock.
#include <functional>
#include <map>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/keys.h"

namespace desktop {

struct WindowSpec {
    std::string class_name{};
    std::string text{};
    Hwnd parent = 0;  // 0: a top-level window
    Hwnd owner = 0;   // top-level windows only: the window that owns it (a dialog's main window)
    std::int32_t control_id = 0;
    std::uint32_t process_id = 0;
    bool top_most = false;
};

// One key as it reached the desktop: the window it went to (0 when no window was foreground).
struct DeliveredKey {
    Hwnd target = 0;
    KeyEvent key;
};

// One SendKeys call: the string, its wait flag and the foreground window when it was made.
struct SentKeys {
    std::string keys;
    bool wait = false;
    Hwnd foreground = 0;
};

class SimulatedDesktop final : public Desktop {
public:
    using KeyHandler = std::function<void(const KeyEvent&)>;

    SimulatedDesktop();

    // --- building the desktop (not counted as calls of the program) ---
    Hwnd AddWindow(const WindowSpec& spec);
    void DestroyWindow(Hwnd hwnd);
    void SetWindowText(Hwnd hwnd, const std::string& text);
    // What a control shows; only the get-text messages read it (GetWindowTextA keeps answering
    // the caption), as for a control of another process. Without it the messages read the text.
    void SetShownText(Hwnd hwnd, const std::string& text);
    void EnableWindow(Hwnd hwnd, bool enabled);
    bool IsWindowEnabled(Hwnd hwnd) const;
    // Puts a window above its siblings (an MDI client's top child is its active one).
    void BringChildToTop(Hwnd hwnd);
    // Keys that reach the top-level window hwnd while it is foreground and enabled.
    void SetKeyHandler(Hwnd hwnd, KeyHandler handler);
    // Makes hwnd the foreground window as a user's click would (no call counted).
    void Activate(Hwnd hwnd);
    // A program of the desktop copying text: false while another program holds the clipboard.
    bool CopyToClipboard(const std::string& text);
    Hwnd Root(Hwnd hwnd) const;  // the top-level window that hwnd is or is inside
    bool Exists(Hwnd hwnd) const { return Find(hwnd) != nullptr; }
    Hwnd CurrentForeground() const { return foreground_; }
    Hwnd CurrentFocus() const { return focus_; }
    std::vector<Hwnd> Children(Hwnd hwnd) const;  // z-order, top first; 0: the top-level windows

    // --- what tests read back ---
    const std::vector<DeliveredKey>& KeyLog() const { return key_log_; }
    const std::vector<SentKeys>& SendLog() const { return send_log_; }
    std::vector<KeyEvent> KeysReceivedBy(Hwnd top_level) const;
    void ClearKeyLogs();
    // The clipboard as the program's calls would read it, without the lock and the call count.
    const std::optional<std::string>& ClipboardContents() const { return clipboard_; }
    long CallCount() const { return calls_; }

    // --- faults ---
    void SetClipboardLocked(bool locked) { clipboard_locked_ = locked; }
    bool ClipboardLocked() const { return clipboard_locked_; }
    // The window survives the next `calls` calls of the program and is gone for the one after.
    void DestroyWindowAfterCalls(Hwnd hwnd, int calls);
    // Every window an enumeration call hands back advances the installed clock by this much
    // (a manual clock is advanced without counting as sleep; a real clock is slept on).
    void SetMsPerWindowVisited(std::int64_t ms) { ms_per_window_visited_ = ms; }

    // --- Desktop ---
    Hwnd GetDesktopWindow() override;
    Hwnd GetWindow(Hwnd hwnd, unsigned relation) override;
    Hwnd GetParent(Hwnd hwnd) override;
    Hwnd FindWindowExA(Hwnd parent, Hwnd child_after, const std::optional<std::string>& class_name,
                       const std::optional<std::string>& window_name) override;
    bool IsWindow(Hwnd hwnd) override;
    std::string GetWindowTextA(Hwnd hwnd, int max_count) override;
    std::string GetClassNameA(Hwnd hwnd, int max_count) override;
    std::uint16_t GetWindowWord(Hwnd hwnd, int index) override;
    std::int32_t GetWindowLongA(Hwnd hwnd, int index) override;
    std::uint32_t GetWindowThreadProcessId(Hwnd hwnd, std::uint32_t* process_id) override;
    std::intptr_t SendMessageA(Hwnd hwnd, unsigned message, std::uintptr_t wparam,
                               std::intptr_t lparam) override;
    std::intptr_t SendMessageA(Hwnd hwnd, unsigned message, std::uintptr_t wparam,
                               std::span<char> buffer) override;
    bool SetWindowPos(Hwnd hwnd, Hwnd insert_after, unsigned flags) override;
    void AppActivate(const std::string& title) override;
    bool SetForegroundWindow(Hwnd hwnd) override;
    Hwnd SetFocus(Hwnd hwnd) override;
    Hwnd GetForegroundWindow() override;
    void SendKeys(const std::string& keys, bool wait) override;
    void ClipboardClear() override;
    std::string ClipboardGetText() override;
    void ClipboardSetText(const std::string& text) override;

private:
    struct Window {
        Hwnd parent = 0;  // the desktop window for a top-level window
        Hwnd owner = 0;
        std::string class_name;
        std::string text;
        std::optional<std::string> shown_text;
        std::int32_t control_id = 0;
        std::uint32_t process_id = 0;
        bool top_most = false;
        bool enabled = true;
        std::vector<Hwnd> children;  // z-order, top first
        KeyHandler on_key;
    };
    struct PendingDestroy {
        Hwnd hwnd;
        long at_call;
    };

    void CountCall();
    Hwnd Visited(Hwnd hwnd);
    Window* Find(Hwnd hwnd);
    const Window* Find(Hwnd hwnd) const;
    Window& Existing(Hwnd hwnd);
    std::vector<Hwnd>& Siblings(Hwnd hwnd);
    void Restack(Hwnd hwnd, bool to_top);
    void PlaceTopLevel(Hwnd hwnd, bool at_top);
    const std::string& MessageText(const Window& window) const;
    void ThrowIfClipboardLocked() const;

    Hwnd desktop_window_;
    Hwnd next_handle_;
    std::map<Hwnd, Window> windows_;
    Hwnd foreground_ = 0;
    Hwnd focus_ = 0;
    std::optional<std::string> clipboard_;
    bool clipboard_locked_ = false;
    long calls_ = 0;
    std::vector<PendingDestroy> pending_destroys_;
    std::int64_t ms_per_window_visited_ = 0;
    std::vector<DeliveredKey> key_log_;
    std::vector<SentKeys> send_log_;
};

}  // namespace desktop
