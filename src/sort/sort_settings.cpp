#include "sort/sort_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/forms.h"
#include "services/numeric.h"

namespace sort {

int BlankLineCount(const std::string& text) {
    const double nearest = std::nearbyint(services::Val(text));
    if (!(nearest > 0)) return 0;  // also a text whose number is not finite
    return static_cast<int>(std::min(nearest, static_cast<double>(MaxBlankLines)));
}

SortSettings ReadSortSettings() {
    platform::Form& main = platform::frmMain();
    SortSettings s;
    for (int i = 0; i < SortFieldBoxes; ++i) {
        s.criteria[i] = main.Get("cboSortField", i).text;
        s.case_sensitive[i] = main.Get("chkSortCaseSensitive", i).value == 1;
    }
    s.keep_blank_items = main.Get("chkKeepBlankItems").value == 1;
    if (main.IsChosen("optBlankLinesBefore")) {
        s.blank_lines = BlankLinePlacement::Before;
    } else if (main.IsChosen("optBlankLinesAfter")) {
        s.blank_lines = BlankLinePlacement::After;
    }
    s.blank_line_count = BlankLineCount(main.Get("txtBlankLines").text);
    s.combine_cfs = main.Get("chkCombineCFs").value == 1;
    s.skip_cfs = main.Get("chkSKIPCFs").value == 1;
    return s;
}

}  // namespace sort
