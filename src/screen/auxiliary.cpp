#include "screen/auxiliary.h"

#include <algorithm>
#include <cstdio>

#include "platform/forms.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "qb/company.h"
#include "qb/item_cache.h"
#include "qb/items_iif.h"
#include "qb/template_list.h"
#include "screen/keyboard.h"
#include "screen/screen_read.h"
#include "screen/text.h"
#include "screen/window_search.h"
#include "services/errors.h"
#include "services/numeric.h"
#include "services/registry_access.h"
#include "services/trace.h"

namespace screen {

namespace {

AuxiliaryScreen& State() {
    static AuxiliaryScreen state;
    return state;
}

std::string Hex(desktop::Hwnd hwnd) {
    char text[2 * sizeof(desktop::Hwnd) + 1];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(hwnd));
    return text;
}

void Activate(const std::string& title) { desktop::Installed().AppActivate(title); }

// The child with id 2 below the first window found, given the focus when it is the only one;
// false when the search found none or several.
bool FocusChildTwo(platform::Control& messages) {
    AuxiliaryScreen& a = State();
    WindowSearch& w = windowSearch();
    a.ChildMatchCount = FindWindowLike(w.FoundHandles, w.FoundHandles.at(1), "*", "*", 2, w.FoundTexts,
                                       w.TitleAR);
    if (a.ChildMatchCount != 1) return false;
    messages.items.push_back("Found child " + Hex(w.FoundHandles.at(1)));
    messages.items.push_back("Setting focus to child ...");
    a.FocusResult = desktop::Installed().SetFocus(w.FoundHandles.at(1));
    return true;
}

}  // namespace

AuxiliaryScreen& auxiliaryScreen() { return State(); }
void ResetAuxiliaryScreen() { State() = AuxiliaryScreen{}; }

void ResetTabStops() { State().TabStops.assign(41, 0); }

void LoadQBButtonCaptions() {
    static const char* const captions[] = {
        "&NEXT",         "PREV&",       "PRE&",      "&CANCEL",     "CUSTOMER IS TA&X",
        "PROGRESS &D",   "PRIN&T",      "TIME/COST&S", "PMT HISTOR&Y", "OK",
        "CUSTOMIZE",     "TO BE PRINT", "TO BE &P",  "TO &BE ",     "TO BE E-MAILE",
        "TO BE MAILE",   "TO BE SENT",  "REVERT",    "CLEAR",       "&SAVE &&",
        "S&AVE &&",      "ESTIMATE ACTIVE"};
    AuxiliaryScreen& a = State();
    std::int16_t i = 0;
    for (const char* caption : captions) a.QBButtonCaptions[static_cast<size_t>(i++)] = caption;
    a.QBButtonCaptionCount = i;
}

void RemoveThem() {
    AuxiliaryScreen& a = State();
    a.RemainingTextCount = 0;
    a.RemainingTexts.assign(11, "");
    for (const std::string& text : windowSearch().FoundTexts) {
        const std::string upper = platform::Upper(text);
        bool is_button = false;
        for (int j = 0; j < a.QBButtonCaptionCount && !is_button; ++j)
            is_button = upper.starts_with(a.QBButtonCaptions[static_cast<size_t>(j)]);
        if (is_button) continue;
        // Room for eleven at first; any number is kept.
        if (a.RemainingTextCount >= static_cast<std::int32_t>(a.RemainingTexts.size()))
            a.RemainingTexts.resize(static_cast<size_t>(a.RemainingTextCount) + 11);
        a.RemainingTexts[static_cast<size_t>(a.RemainingTextCount++)] = text;
    }
}

bool CheckItem(const std::string& pItem) {
    if (services::Val(pItem) == 0) return false;
    const qb::ItemX& x = qb::itemX();
    const std::string wanted = platform::Upper(pItem);
    std::int32_t found = -1;
    for (std::int32_t i = 0; i < x.ItemXCount && found < 0; ++i)
        if (platform::Upper(x.Entries[static_cast<size_t>(i)].Key) == wanted) found = i;
    if (found < 0) return false;
    const AuxiliaryScreen& a = State();
    // A type name of the table names the type by its code or by its export text ("GRP").
    const int code = x.Entries[static_cast<size_t>(found)].Type;
    for (int j = 0; j < a.ItemTypeNameCount; ++j) {
        const std::string name = platform::Upper(a.ItemTypeNames[static_cast<size_t>(j)]);
        if (name != std::to_string(code) && name != qb::ItemTypeText(code)) continue;
        if (name == "GRP") {
            MySendKey("{TAB}", true, false);
            services::errorState().whereat = "Do Lines grp";
            return true;  // a group item is found like any other
        }
        MySendKey("{TAB " + std::to_string(a.ItemTypeTabs[static_cast<size_t>(j)] + 1) + "}", true, false);
        services::errorState().whereat = "CheckItem";
        return true;
    }
    return true;
}

void ReadScreenLines() {
    AuxiliaryScreen& a = State();
    a.SplitParts.assign(11, "");
    keySending().UseSendMsg = true;
    GetTrnsWindows();
    for (size_t k = 0; k < 10; ++k) {
        Activate(qb::companyRecord().QBCompanyName);
        platform::clock().SleepMs(400);
        MySendKey("^c", true, false);
        platform::clock().SleepMs(400);
        a.SplitParts[k] = ClipBoardGetText(false);
        MySendKey("{DOWN}", true, false);
    }
}

void GetControlText(const std::string& window_text, std::int32_t max_child_texts) {
    services::fnDebug("Get Control Text entered " + window_text + "," + std::to_string(max_child_texts));
    platform::Control& messages = platform::frmMain().Get("lstMsgs");
    messages.items.clear();
    WindowSearch& w = windowSearch();
    w.FoundCount = FindWindowLike(w.FoundHandles, 0, window_text, "*", std::nullopt, w.FoundTexts, w.TitleAR);
    AuxiliaryScreen& a = State();
    if (w.FoundCount == 1) {
        messages.items.push_back("Found " + Hex(w.FoundHandles.at(1)));
        if (FocusChildTwo(messages)) return;
        messages.items.push_back(a.ChildMatchCount > 1 ? "Found more than one child ID=2"
                                                       : "Did not find child ID=2");
    } else if (w.FoundCount > 1) {
        messages.items.push_back("Found " + std::to_string(w.FoundCount) + " Windows");
        for (size_t i = 1; i < w.FoundHandles.size(); ++i) {
            const std::string text = desktop::Installed().GetWindowTextA(w.FoundHandles[i], 500);
            messages.items.push_back(text.empty() ? "strn is blank" : text);
        }
        if (FocusChildTwo(messages)) return;
        if (a.ChildMatchCount > 1)
            messages.items.push_back("Found more than one child ID=2");
        else if (a.ChildMatchCount == 0)
            messages.items.push_back("winds=" + std::to_string(w.FoundCount) + ",childs=" +
                                     std::to_string(a.ChildMatchCount));
        else
            messages.items.push_back("Did not find child ID=2");
    }
}

void LearnTabMap() {
    ScreenRead& r = screenRead();
    WindowSearch& w = windowSearch();
    AuxiliaryScreen& a = State();
    r.Qbhnd = GetWindowsHandle4Text(w.Handle4Handles, 0, r.Ap + "*", "*", w.FoundListB, w.TitleAR,
                                    w.FoundListC, true);
    for (const char* form : {"Create Sales Orders", "Create Invoices", "Enter Sales Receipts", "Create Estimates"})
        GetWindowsHandle4Text(w.Handle4Handles, r.Qbhnd, std::string(form) + "*", "*", w.FoundListB,
                              w.TitleAR, w.FoundListC, true);
    const std::vector<std::string> classes = w.FoundListC;
    Activate(qb::companyRecord().QBCompanyName);
    platform::events().DoEvents();
    platform::clock().SleepMs(500);
    MySendKey("%j", true, false);
    std::vector<std::string> fields(31);
    for (std::string& field : fields) {
        ClipBoardClear();
        MySendKey("{HOME}+({END})", true, false);
        MySendCtlKey("^c", true);
        field = platform::TrimBlanks(ClipBoardGetText(false));
        MySendKey("{TAB}", true, false);
        platform::clock().SleepMs(400);
    }
    bool date_passed = false, class_passed = false;
    const std::string short_date = services::ShortDateFormat();
    auto slot = [&](size_t index) -> std::int16_t& { return a.TabStops.at(index); };
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string& v = fields[i];
        if (v.empty()) continue;
        const auto base = r.ScreenFieldCount;
        const auto offset = static_cast<std::int16_t>(static_cast<int>(i) - base);
        if (!date_passed && ReadsAsDate(v, short_date)) {
            date_passed = true;
            continue;
        }
        if (r.TemplateFieldIndex < 1) {
            const auto& names = qb::templateList().TemplateNames;
            bool is_template = false;
            for (size_t t = 0; t < names.size() && !names[t].empty() && !is_template; ++t)
                is_template = names[t] == v;
            if (is_template) {
                r.TemplateFieldIndex = static_cast<std::int16_t>(i + 1);
                r.ScreenTemplate = v;
                continue;
            }
        }
        if (v == "trnsno" && r.NumberFieldIndex < 0) {
            slot(8) = offset;
            continue;
        }
        if (!class_passed && std::find(classes.begin(), classes.end(), v) != classes.end()) {
            class_passed = true;
            continue;
        }
        if (base <= 1) continue;
        if (v == "000Item" && slot(6) < 0) {
            r.ScreenFieldCount = static_cast<std::int16_t>(i + 1);
            slot(6) = static_cast<std::int16_t>(static_cast<int>(i) - r.ScreenFieldCount);
        } else if (v == "000Item Desc" && slot(8) < 0) {
            slot(8) = offset;
        } else if (v == "10") {
            slot(8) = offset;
        } else if (slot(7) < 0 && (v == "9876.54321" || v == "9,876.54321")) {
            slot(7) = offset;
        } else if (slot(18) < 0 && v == "98,765.43") {
            slot(18) = offset;
        }
    }
}

}  // namespace screen
