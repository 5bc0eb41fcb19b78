#include "screen/window_search.h"

#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "screen/text.h"
#include "services/errors.h"
#include "services/trace.h"

namespace screen {

namespace {

struct LikeSearch {
    std::vector<Hwnd>& handles;
    const std::string& window_text;
    const std::string& class_name;
    std::optional<std::int32_t> id;
    std::vector<std::string>& child_texts;
    std::vector<std::string>& titles;
};

struct Handle4TextSearch {
    std::vector<Hwnd>& handles;
    const std::string& window_text;
    const std::string& class_name;
    std::vector<std::string>& texts;
    std::vector<std::string>& titles;
    std::vector<std::string>& classes;
};

WindowSearch& State() {
    static WindowSearch state;
    return state;
}

// A search that ends by an error leaves no depth behind, so the next call is outermost again.
template <class Search>
void OutermostCall(std::int32_t& depth, bool outermost, Search&& search) {
    try {
        search();
    } catch (...) {
        if (outermost) depth = 0;
        throw;
    }
}

std::optional<std::int32_t> ControlId(desktop::Desktop& d, Hwnd hwnd) {
    if (d.GetParent(hwnd) == 0) return std::nullopt;
    return static_cast<std::int16_t>(d.GetWindowWord(hwnd, desktop::gww::Id));
}

void CollectChildTexts(desktop::Desktop& d, Hwnd parent, const LikeSearch& search) {
    WindowSearch& s = State();
    s.LikeChildCursor = 0;
    while ((s.LikeChildCursor = d.FindWindowExA(parent, s.LikeChildCursor)) != 0) {
        const std::string text = ControlText(s.LikeChildCursor);
        if (text.empty()) continue;
        search.child_texts.resize(static_cast<size_t>(s.LikeChildCount) + 2);
        search.child_texts[static_cast<size_t>(s.LikeChildCount)] = text;
        ++s.LikeChildCount;
    }
}

void FindLikeBelow(Hwnd start, const LikeSearch& search) {
    WindowSearch& s = State();
    desktop::Desktop& d = desktop::Installed();
    ++s.LikeLevel;
    for (Hwnd child = d.GetWindow(start, desktop::gw::Child); child != 0;
         child = d.GetWindow(child, desktop::gw::HwndNext)) {
        platform::events().DoEvents();
        FindLikeBelow(child, search);
        const std::string text = d.GetWindowTextA(child, WindowTextBuffer);
        if (text.starts_with(search.window_text)) CollectChildTexts(d, child, search);
        const std::string class_name = d.GetClassNameA(child, WindowTextBuffer);
        const std::optional<std::int32_t> id = ControlId(d, child);
        const bool matches = Like(text, search.window_text) && text.size() > 1 &&
                             Like(class_name, search.class_name) && (!search.id || id == search.id);
        if (!matches) continue;
        ++s.LikeFound;
        const auto at = static_cast<size_t>(s.LikeFound);
        search.handles.resize(at + 1);
        search.titles.resize(at + 1);
        search.handles[at] = child;
        search.titles[at] = text;
    }
    --s.LikeLevel;
}

void Watchdog(const char* text) {
    WindowSearch& s = State();
    if (services::errorState().DebugMode) return;
    if (platform::clock().MonotonicMs() - s.H4TStartTime <= SearchWatchdogMs) return;
    services::errorState().LastMsg = text;
    services::fnDebug(text);
    throw platform::RunTimeError(WindowSearchTimedOut, text);
}

std::string SecondText(desktop::Desktop& d, Hwnd hwnd) {
    std::string buffer(WindowTextBuffer, '\0');
    const auto copied = d.SendMessageA(hwnd, desktop::wm::GetText, buffer.size(), buffer);
    buffer.resize(static_cast<size_t>(copied));
    return buffer;
}

void Handle4TextBelow(Hwnd parent, bool from_child, const Handle4TextSearch& search) {
    WindowSearch& s = State();
    if (s.H4TFoundHwnd != 0) return;
    desktop::Desktop& d = desktop::Installed();
    ++s.H4TDepth;
    Watchdog("Get Windows Handle 4 Text Looping 1");
    for (Hwnd window = d.GetWindow(parent, from_child ? desktop::gw::Child : desktop::gw::HwndNext);
         window != 0; window = d.GetWindow(window, desktop::gw::HwndNext)) {
        platform::events().DoEvents();
        Watchdog("Get Windows Handle 4 Text Looping");
        const std::string text = TrimBlanks(d.GetWindowTextA(window, WindowTextBuffer));
        const std::string second_text = SecondText(d, window);
        Handle4TextBelow(window, true, search);
        const std::string class_name = d.GetClassNameA(window, WindowTextBuffer);
        if (!Like(class_name, search.class_name) || !Like(text, search.window_text)) continue;
        const auto at = static_cast<size_t>(s.H4TCount);
        for (auto* list : {&search.texts, &search.titles, &search.classes}) list->resize(at + 2);
        search.handles.resize(at + 2);
        search.handles[at] = window;
        search.texts[at] = text;
        search.titles[at] = second_text;
        search.classes[at] = class_name;
        ++s.H4TCount;
        s.H4TFoundHwnd = window;
        break;
    }
    --s.H4TDepth;
}

}  // namespace

WindowSearch& windowSearch() {
    return State();
}

void ResetWindowSearch() {
    State() = WindowSearch{};
}

std::string ControlText(Hwnd hwnd) {
    desktop::Desktop& d = desktop::Installed();
    const auto length = d.SendMessageA(hwnd, desktop::wm::GetTextLength, 0, 0);
    std::string buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const auto copied = d.SendMessageA(hwnd, desktop::wm::GetText, buffer.size(), buffer);
    buffer.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return buffer;
}

std::int32_t FindWindowLike(std::vector<Hwnd>& HWnds, Hwnd HWndStart, const std::string& WindowText,
                            const std::string& ClassName, std::optional<std::int32_t> ID,
                            std::vector<std::string>& ChildTexts,
                            std::vector<std::string>& Titles) {
    WindowSearch& s = State();
    const bool outermost = s.LikeLevel == 0;
    if (outermost) {
        // Each search lists only its own results.
        HWnds.assign(1, 0);
        ChildTexts.assign(1, "");
        Titles.assign(1, "");
        s.LikeFound = 0;
        s.LikeChildCount = 0;
        if (HWndStart == 0) HWndStart = desktop::Installed().GetDesktopWindow();
    }
    const LikeSearch search{HWnds, WindowText, ClassName, ID, ChildTexts, Titles};
    OutermostCall(s.LikeLevel, outermost, [&] { FindLikeBelow(HWndStart, search); });
    return s.LikeFound;
}

Hwnd GetWindowsHandle4Text(std::vector<Hwnd>& HWnds, Hwnd HWndParent, const std::string& WindowText,
                           const std::string& ClassName, std::vector<std::string>& Texts,
                           std::vector<std::string>& Titles, std::vector<std::string>& Classes,
                           bool FromChild) {
    WindowSearch& s = State();
    const bool outermost = s.H4TDepth == 0;
    if (outermost) {
        s.H4TStartTime = platform::clock().MonotonicMs();
        s.H4TCount = 0;
        s.H4TFoundHwnd = 0;
        HWnds.assign(1, 0);
        for (auto* list : {&Texts, &Titles, &Classes}) list->assign(1, "");
        if (HWndParent == 0) HWndParent = desktop::Installed().GetDesktopWindow();
    }
    const Handle4TextSearch search{HWnds, WindowText, ClassName, Texts, Titles, Classes};
    OutermostCall(s.H4TDepth, outermost, [&] { Handle4TextBelow(HWndParent, FromChild, search); });
    return s.H4TFoundHwnd;
}

}  // namespace screen
