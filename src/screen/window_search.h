#pragma once
// Recursive searches of the window tree by window-text and class patterns (text.h): the
// collecting search FindWindowLike and the first-match search GetWindowsHandle4Text, which runs
// under a watchdog. Both yield to the event loop once per window visited. Owns WindowSearch: the
// depth counters by which a call knows it is the outermost one, the counts of the current search,
// and the result lists the screen reader hands to the searches.
//
// The searches are not re-entrant; a search that ends by an error (a malformed pattern, the
// watchdog) puts its depth counter back to 0 so the next search starts clean.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"

namespace screen {

using desktop::Hwnd;

struct WindowSearch {
    // FindWindowLike
    std::int32_t LikeLevel = 0;  // recursion depth; 0 between searches
    std::int32_t LikeFound = 0;
    std::int32_t LikeChildCount = 0;
    Hwnd LikeChildCursor = 0;  // the last child handed back while collecting child texts
    // GetWindowsHandle4Text
    std::int32_t H4TDepth = 0;  // recursion depth; 0 between searches
    Hwnd H4TFoundHwnd = 0;
    std::int32_t H4TCount = 0;
    std::int64_t H4TStartTime = 0;  // monotonic ms when the outermost call began
    // Result lists the screen reader passes to the searches.
    std::vector<Hwnd> FoundHandles;
    std::vector<std::string> FoundTexts;
    std::int32_t FoundCount = 0;
    std::vector<Hwnd> Handle4Handles;
    std::vector<std::string> FoundListB;
    std::vector<std::string> FoundListC;
    std::vector<std::string> TitleAR;
};

WindowSearch& windowSearch();
void ResetWindowSearch();

// Longest a first-match search may run outside developer mode.
inline constexpr std::int64_t SearchWatchdogMs = 10'000;
// Raised when the watchdog ends a search; LastMsg then holds the watchdog's text.
inline constexpr std::int32_t WindowSearchTimedOut = 32001;
// Buffer size of the window-text and class-name reads.
inline constexpr int WindowTextBuffer = 255;

// Every window below HWndStart (0: the desktop) whose text matches WindowText and has more than
// one character, whose class matches ClassName and, with an ID, whose control id (read as a
// signed 16-bit number; a window without parent has none) equals it. Matches are listed
// children before parents in HWnds and Titles at 1..count (entry 0 empty). Below every window
// whose text begins with WindowText character for character, the non-empty texts of its direct
// children go to ChildTexts at 0..LikeChildCount-1. Returns the count of matches.
std::int32_t FindWindowLike(std::vector<Hwnd>& HWnds, Hwnd HWndStart, const std::string& WindowText,
                            const std::string& ClassName, std::optional<std::int32_t> ID,
                            std::vector<std::string>& ChildTexts, std::vector<std::string>& Titles);

// The first window, children searched before their parent, whose class matches ClassName and
// whose text without surrounding blanks matches WindowText: below HWndParent (0: the desktop)
// when FromChild, else among the windows that follow HWndParent. A match ends the loop only of
// its own level: an enclosing level still tests its current window, and a later match there is
// appended too and becomes the result. Matches go to HWnds, Texts (the trimmed text), Titles
// (the get-text answer) and Classes at 0..H4TCount-1. Returns the handle, or 0.
//
// Outside developer mode a search that has run longer than SearchWatchdogMs ends with
// WindowSearchTimedOut.
Hwnd GetWindowsHandle4Text(std::vector<Hwnd>& HWnds, Hwnd HWndParent, const std::string& WindowText,
                           const std::string& ClassName, std::vector<std::string>& Texts,
                           std::vector<std::string>& Titles, std::vector<std::string>& Classes,
                           bool FromChild);

// A control's content as the get-text messages give it: the length first, then the text.
std::string ControlText(Hwnd hwnd);

}  // namespace screen
