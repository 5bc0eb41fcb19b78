#include "platform/desktop/simulated_desktop.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"

namespace desktop {

namespace {

// Handles look like the platform's: small even numbers, never handed out twice.
constexpr Hwnd kDesktopWindow = 0x00010010;
constexpr Hwnd kFirstHandle = 0x00020020;
constexpr Hwnd kHandleStep = 0x10;

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool BeginsNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

std::string Truncated(const std::string& text, int max_count) {
    if (max_count <= 0) return "";
    return text.substr(0, static_cast<size_t>(max_count - 1));
}

}  // namespace

SimulatedDesktop::SimulatedDesktop() : desktop_window_(kDesktopWindow), next_handle_(kFirstHandle) {
    windows_[desktop_window_].class_name = "#32769";
}

// --- building ---

Hwnd SimulatedDesktop::AddWindow(const WindowSpec& spec) {
    const Hwnd parent = spec.parent == 0 ? desktop_window_ : spec.parent;
    if (!Find(parent)) throw std::invalid_argument("AddWindow: no such parent window");
    if (spec.owner != 0 && (parent != desktop_window_ || !Find(spec.owner))) {
        throw std::invalid_argument("AddWindow: only a top-level window has an owner");
    }
    const Hwnd hwnd = next_handle_;
    next_handle_ += kHandleStep;
    Window& window = windows_[hwnd];
    window.parent = parent;
    window.owner = spec.owner;
    window.class_name = spec.class_name;
    window.text = spec.text;
    window.control_id = spec.control_id;
    window.process_id = spec.process_id;
    window.top_most = spec.top_most && parent == desktop_window_;
    if (parent == desktop_window_) {
        PlaceTopLevel(hwnd, true);
    } else {
        Existing(parent).children.push_back(hwnd);
    }
    return hwnd;
}

void SimulatedDesktop::DestroyWindow(Hwnd hwnd) {
    Window* window = Find(hwnd);
    if (!window || hwnd == desktop_window_) return;
    const Hwnd foreground_owner = foreground_ ? Existing(foreground_).owner : 0;

    std::vector<Hwnd> doomed;
    for (const auto& [other, record] : windows_) {
        if (record.owner == hwnd) doomed.push_back(other);
    }
    for (Hwnd child : window->children) doomed.push_back(child);
    for (Hwnd other : doomed) DestroyWindow(other);

    auto& siblings = Siblings(hwnd);
    siblings.erase(std::find(siblings.begin(), siblings.end(), hwnd));
    windows_.erase(hwnd);
    if (foreground_ && !Find(foreground_))
        foreground_ = Find(foreground_owner) ? foreground_owner : 0;
}

void SimulatedDesktop::SetWindowText(Hwnd hwnd, const std::string& text) {
    Existing(hwnd).text = text;
}

void SimulatedDesktop::SetShownText(Hwnd hwnd, const std::string& text) {
    Existing(hwnd).shown_text = text;
}

void SimulatedDesktop::EnableWindow(Hwnd hwnd, bool enabled) {
    Existing(hwnd).enabled = enabled;
}

bool SimulatedDesktop::IsWindowEnabled(Hwnd hwnd) const {
    const Window* window = Find(hwnd);
    return window && window->enabled;
}

void SimulatedDesktop::BringChildToTop(Hwnd hwnd) {
    Restack(hwnd, true);
}

void SimulatedDesktop::SetKeyHandler(Hwnd hwnd, KeyHandler handler) {
    Existing(hwnd).on_key = std::move(handler);
}

void SimulatedDesktop::Activate(Hwnd hwnd) {
    Hwnd target = Root(hwnd);
    // A disabled window with a modal dialog up hands the activation to the dialog.
    for (bool redirected = true; redirected && !Existing(target).enabled;) {
        redirected = false;
        for (Hwnd other : Existing(desktop_window_).children) {
            const Window& candidate = Existing(other);
            if (candidate.owner == target && candidate.enabled) {
                target = other;
                redirected = true;
                break;
            }
        }
    }
    PlaceTopLevel(target, true);
    foreground_ = target;
}

bool SimulatedDesktop::CopyToClipboard(const std::string& text) {
    if (clipboard_locked_) return false;
    clipboard_ = text;
    return true;
}

Hwnd SimulatedDesktop::Root(Hwnd hwnd) const {
    const Window* window = Find(hwnd);
    if (!window) throw std::invalid_argument("Root: no such window");
    while (window->parent != desktop_window_ && window->parent != 0) {
        hwnd = window->parent;
        window = Find(hwnd);
    }
    return hwnd;
}

std::vector<Hwnd> SimulatedDesktop::Children(Hwnd hwnd) const {
    const Window* window = Find(hwnd == 0 ? desktop_window_ : hwnd);
    return window ? window->children : std::vector<Hwnd>{};
}

// --- read back ---

std::vector<KeyEvent> SimulatedDesktop::KeysReceivedBy(Hwnd top_level) const {
    std::vector<KeyEvent> keys;
    for (const DeliveredKey& delivered : key_log_) {
        if (delivered.target == top_level) keys.push_back(delivered.key);
    }
    return keys;
}

void SimulatedDesktop::ClearKeyLogs() {
    key_log_.clear();
    send_log_.clear();
}

void SimulatedDesktop::DestroyWindowAfterCalls(Hwnd hwnd, int calls) {
    pending_destroys_.push_back({hwnd, calls_ + calls + 1});
}

// --- the program's calls ---

Hwnd SimulatedDesktop::GetDesktopWindow() {
    CountCall();
    return desktop_window_;
}

Hwnd SimulatedDesktop::GetWindow(Hwnd hwnd, unsigned relation) {
    CountCall();
    const Window* window = Find(hwnd);
    if (!window) return 0;
    if (relation == gw::Child)
        return Visited(window->children.empty() ? 0 : window->children.front());
    if (relation == gw::Owner) return Visited(Find(window->owner) ? window->owner : 0);
    if (hwnd == desktop_window_) return 0;
    const auto& siblings = Siblings(hwnd);
    const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
        case gw::HwndFirst:
            return Visited(siblings.front());
        case gw::HwndLast:
            return Visited(siblings.back());
        case gw::HwndNext:
            return Visited(at + 1 == siblings.end() ? 0 : *(at + 1));
        case gw::HwndPrev:
            return Visited(at == siblings.begin() ? 0 : *(at - 1));
        default:
            return 0;
    }
}

Hwnd SimulatedDesktop::GetParent(Hwnd hwnd) {
    CountCall();
    const Window* window = Find(hwnd);
    if (!window || hwnd == desktop_window_) return 0;
    if (window->parent != desktop_window_) return window->parent;
    return Find(window->owner) ? window->owner : 0;
}

Hwnd SimulatedDesktop::FindWindowExA(Hwnd parent, Hwnd child_after,
                                     const std::optional<std::string>& class_name,
                                     const std::optional<std::string>& window_name) {
    CountCall();
    const Window* window = Find(parent == 0 ? desktop_window_ : parent);
    if (!window) return 0;
    const auto& children = window->children;
    auto at = children.begin();
    if (child_after != 0) {
        at = std::find(children.begin(), children.end(), child_after);
        if (at == children.end()) return 0;
        ++at;
    }
    for (; at != children.end(); ++at) {
        const Window& child = Existing(*at);
        if (class_name && !EqualNoCase(child.class_name, *class_name)) continue;
        if (window_name && !EqualNoCase(child.text, *window_name)) continue;
        return Visited(*at);
    }
    return 0;
}

bool SimulatedDesktop::IsWindow(Hwnd hwnd) {
    CountCall();
    return Find(hwnd) != nullptr;
}

std::string SimulatedDesktop::GetWindowTextA(Hwnd hwnd, int max_count) {
    CountCall();
    const Window* window = Find(hwnd);
    return window ? Truncated(window->text, max_count) : "";
}

std::string SimulatedDesktop::GetClassNameA(Hwnd hwnd, int max_count) {
    CountCall();
    const Window* window = Find(hwnd);
    return window ? Truncated(window->class_name, max_count) : "";
}

std::uint16_t SimulatedDesktop::GetWindowWord(Hwnd hwnd, int index) {
    CountCall();
    const Window* window = Find(hwnd);
    if (!window || index != gww::Id) return 0;
    return static_cast<std::uint16_t>(window->control_id & 0xFFFF);
}

std::int32_t SimulatedDesktop::GetWindowLongA(Hwnd hwnd, int index) {
    CountCall();
    const Window* window = Find(hwnd);
    if (!window) return 0;
    if (index == gwl::Id) return window->control_id;
    if (index == gwl::ExStyle) return window->top_most ? ws_ex::TopMost : 0;
    return 0;
}

std::uint32_t SimulatedDesktop::GetWindowThreadProcessId(Hwnd hwnd, std::uint32_t* process_id) {
    CountCall();
    const Window* window = Find(hwnd);
    const std::uint32_t id = window ? window->process_id : 0;
    if (process_id) *process_id = id;
    return id;  // one user-interface thread per simulated process, numbered like the process
}

std::intptr_t SimulatedDesktop::SendMessageA(Hwnd hwnd, unsigned message, std::uintptr_t,
                                             std::intptr_t) {
    CountCall();
    const Window* window = Find(hwnd);
    if (!window) return 0;
    if (message == wm::GetTextLength)
        return static_cast<std::intptr_t>(MessageText(*window).size());
    if (message == wm::MdiGetActive && EqualNoCase(window->class_name, "MDIClient")) {
        return window->children.empty() ? 0 : window->children.front();
    }
    return 0;
}

std::intptr_t SimulatedDesktop::SendMessageA(Hwnd hwnd, unsigned message, std::uintptr_t wparam,
                                             std::span<char> buffer) {
    CountCall();
    const Window* window = Find(hwnd);
    if (!window || message != wm::GetText || wparam == 0 || wparam > buffer.size()) return 0;
    const std::string& text = MessageText(*window);
    const size_t copied = std::min<size_t>(text.size(), wparam - 1);
    std::memcpy(buffer.data(), text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<std::intptr_t>(copied);
}

bool SimulatedDesktop::SetWindowPos(Hwnd hwnd, Hwnd insert_after, unsigned flags) {
    CountCall();
    Window* window = Find(hwnd);
    if (!window || hwnd == desktop_window_) return false;
    if (insert_after != insert_after::Top && insert_after != insert_after::Bottom &&
        insert_after != insert_after::TopMost && insert_after != insert_after::NoTopMost) {
        return false;
    }
    if (window->parent != desktop_window_) {
        // Children have no top-most band: every place but the bottom is the top.
        Restack(hwnd, insert_after != insert_after::Bottom);
        return true;
    }
    if (insert_after == insert_after::TopMost) window->top_most = true;
    // Sent to the bottom, a top-most window leaves the top-most band.
    if (insert_after == insert_after::NoTopMost || insert_after == insert_after::Bottom) {
        window->top_most = false;
    }
    PlaceTopLevel(hwnd, insert_after != insert_after::Bottom);
    if ((flags & swp::NoActivate) == 0) Activate(hwnd);
    return true;
}

void SimulatedDesktop::AppActivate(const std::string& title) {
    CountCall();
    const auto& top_level = Existing(desktop_window_).children;
    auto found = title.empty() ? top_level.end()
                               : std::find_if(top_level.begin(), top_level.end(), [&](Hwnd h) {
                                     return EqualNoCase(Existing(h).text, title);
                                 });
    if (found == top_level.end() && !title.empty()) {
        found = std::find_if(top_level.begin(), top_level.end(),
                             [&](Hwnd h) { return BeginsNoCase(Existing(h).text, title); });
    }
    if (found == top_level.end()) {
        throw platform::RunTimeError(platform::errnum::InvalidProcedureCall,
                                     "Invalid procedure call or argument");
    }
    Activate(*found);
}

bool SimulatedDesktop::SetForegroundWindow(Hwnd hwnd) {
    CountCall();
    if (!Find(hwnd) || hwnd == desktop_window_) return false;
    Activate(hwnd);
    return true;
}

Hwnd SimulatedDesktop::SetFocus(Hwnd hwnd) {
    CountCall();
    if (!Find(hwnd)) return 0;
    // Windows answers NULL for the first focus too; the previous focus 0 reads the same.
    return std::exchange(focus_, hwnd);
}

Hwnd SimulatedDesktop::GetForegroundWindow() {
    CountCall();
    return foreground_;
}

void SimulatedDesktop::SendKeys(const std::string& keys, bool wait) {
    CountCall();
    const std::vector<KeyEvent> events = ParseKeys(keys);
    send_log_.push_back({keys, wait, foreground_});
    for (const KeyEvent& event : events) {
        key_log_.push_back({foreground_, event});
        const Window* target = Find(foreground_);
        if (!target || !target->enabled || !target->on_key) continue;
        // The handler may close windows, this one among them.
        const KeyHandler handler = target->on_key;
        handler(event);
    }
}

void SimulatedDesktop::ClipboardClear() {
    CountCall();
    ThrowIfClipboardLocked();
    clipboard_.reset();
}

std::string SimulatedDesktop::ClipboardGetText() {
    CountCall();
    ThrowIfClipboardLocked();
    return clipboard_.value_or("");
}

void SimulatedDesktop::ClipboardSetText(const std::string& text) {
    CountCall();
    ThrowIfClipboardLocked();
    clipboard_ = text;
}

// --- inside ---

void SimulatedDesktop::CountCall() {
    ++calls_;
    std::vector<Hwnd> due;
    std::erase_if(pending_destroys_, [&](const PendingDestroy& pending) {
        if (pending.at_call > calls_) return false;
        due.push_back(pending.hwnd);
        return true;
    });
    for (Hwnd hwnd : due) DestroyWindow(hwnd);
}

Hwnd SimulatedDesktop::Visited(Hwnd hwnd) {
    if (hwnd == 0 || ms_per_window_visited_ <= 0) return hwnd;
    platform::Clock& clock = platform::clock();
    if (auto* manual = dynamic_cast<platform::ManualClock*>(&clock)) {
        manual->AdvanceMs(ms_per_window_visited_);
    } else {
        clock.SleepMs(ms_per_window_visited_);
    }
    return hwnd;
}

SimulatedDesktop::Window* SimulatedDesktop::Find(Hwnd hwnd) {
    const auto at = windows_.find(hwnd);
    return at == windows_.end() ? nullptr : &at->second;
}

const SimulatedDesktop::Window* SimulatedDesktop::Find(Hwnd hwnd) const {
    const auto at = windows_.find(hwnd);
    return at == windows_.end() ? nullptr : &at->second;
}

SimulatedDesktop::Window& SimulatedDesktop::Existing(Hwnd hwnd) {
    Window* window = Find(hwnd);
    if (!window) throw std::invalid_argument("no such window");
    return *window;
}

std::vector<Hwnd>& SimulatedDesktop::Siblings(Hwnd hwnd) {
    return Existing(Existing(hwnd).parent).children;
}

void SimulatedDesktop::Restack(Hwnd hwnd, bool to_top) {
    if (Existing(hwnd).parent == desktop_window_) {
        PlaceTopLevel(hwnd, to_top);
        return;
    }
    auto& siblings = Siblings(hwnd);
    const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    if (to_top) {
        std::rotate(siblings.begin(), at, at + 1);
    } else {
        std::rotate(at, at + 1, siblings.end());
    }
}

void SimulatedDesktop::PlaceTopLevel(Hwnd hwnd, bool at_top) {
    auto& order = Existing(desktop_window_).children;
    std::erase(order, hwnd);
    const bool top_most = Existing(hwnd).top_most;
    const auto band_end = std::find_if(order.begin(), order.end(),
                                       [&](Hwnd other) { return !Existing(other).top_most; });
    if (top_most) {
        order.insert(at_top ? order.begin() : band_end, hwnd);
    } else {
        order.insert(at_top ? band_end : order.end(), hwnd);
    }
}

const std::string& SimulatedDesktop::MessageText(const Window& window) const {
    return window.shown_text ? *window.shown_text : window.text;
}

void SimulatedDesktop::ThrowIfClipboardLocked() const {
    if (clipboard_locked_) {
        throw platform::RunTimeError(errnum::CannotOpenClipboard, "Can't open Clipboard");
    }
}

}  // namespace desktop
