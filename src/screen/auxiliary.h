#pragma once
// The main form's auxiliary screen routines, off the sort road: the package's button captions
// (loaded at start-up) and the window texts that are none of them, the item-type Tab presses, a
// read of ten lines of the open form, a window-text diagnostic reported in the hidden message
// list, and the calibration that learns where a prepared test transaction's markers sit in the
// tab-position table. None handles errors: a failure reaches the caller.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"

namespace screen {

struct AuxiliaryScreen {
    std::vector<std::string> QBButtonCaptions = std::vector<std::string>(24);
    std::int16_t QBButtonCaptionCount = 0;
    std::vector<std::string> RemainingTexts = std::vector<std::string>(11);
    std::int32_t RemainingTextCount = 0;
    // The type table of CheckItem: a type name and the Tabs less one it calls for. Nothing fills it.
    std::vector<std::string> ItemTypeNames = std::vector<std::string>(11);
    std::vector<std::int32_t> ItemTypeTabs = std::vector<std::int32_t>(11);
    std::int16_t ItemTypeNameCount = 0;
    std::int32_t ChildMatchCount = 0;
    desktop::Hwnd FocusResult = 0;
    std::vector<std::string> SplitParts;
    std::vector<std::int16_t> TabStops = std::vector<std::int16_t>(41);
};

AuxiliaryScreen& auxiliaryScreen();
void ResetAuxiliaryScreen();

// Start-up: the tab-position tables back to 41 zeros.
void ResetTabStops();

void LoadQBButtonCaptions();
// The texts of the last window search that begin with no button caption (upper case compared).
void RemoveThem();
// True when the item is cached; presses the Tabs its type calls for.
bool CheckItem(const std::string& pItem);
void ReadScreenLines();
void GetControlText(const std::string& window_text, std::int32_t max_child_texts);
void LearnTabMap();

}  // namespace screen
