#pragma once
// The settings one sort obeys, read from the main form once at the start of the sort engine: the
// window's handlers can run at every trace line of a run, and a change made there must not mix
// the criteria of one transaction's lines.
#include <array>
#include <string>

namespace sort {

inline constexpr int SortFieldBoxes = 5;
inline constexpr int MaxBlankLines = 9;

enum class BlankLinePlacement { None, Before, After };

struct SortSettings {
    // The box texts of the five criteria, box 0 first; "" is no criterion.
    std::array<std::string, SortFieldBoxes> criteria;
    std::array<bool, SortFieldBoxes> case_sensitive{};  // the key keeps its letter case
    bool keep_blank_items = false;  // lines without an item or a description take part
    BlankLinePlacement blank_lines = BlankLinePlacement::None;
    int blank_line_count = 0;  // 0 to MaxBlankLines
    bool combine_cfs = true;   // the carried-over custom fields go in one batch
    bool skip_cfs = true;      // the batch is not sent
};

SortSettings ReadSortSettings();

// The blank-line count of a settings text: the whole number nearest its number value (halves
// to even; empty or not a number: 0), held to 0 to MaxBlankLines whatever the settings file says.
int BlankLineCount(const std::string& text);

}  // namespace sort
