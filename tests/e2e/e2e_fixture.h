#pragma once
// The whole program against the whole simulated package: the bundled sample company answering
// qbXML, the package's windows on a simulated desktop, and the program started through its entry
// with the item query not bypassed. A test opens a transaction's form as the user does and presses
// Sort.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/forms.h"
#include "platform/text.h"
#include "qb/item_cache.h"
#include "qb/item_query.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "sort/sort_command.h"
#include "startup/main_form_load.h"
#include "startup_fixture.h"

namespace e2e {

// Two amounts, rates or quantities as the package wrote them: the same number, or both absent.
inline bool SameNumber(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a == b;
    return std::stod(a) == std::stod(b);
}

inline std::string ShortName(const std::string& full_name) {
    return full_name.substr(full_name.rfind(':') == std::string::npos ? 0 : full_name.rfind(':') + 1);
}

// The lines a Sort by "Item Name" then "Desc" must leave: lines that take part in the order of
// their item's own name and their description (capitals aside, earlier lines first among equals);
// group lines, subtotal and sales tax lines, and lines with only one of item and description stay
// at their positions; lines with neither are dropped.
inline std::vector<qbsim::LineView> ExpectedLines(const std::vector<qbsim::LineView>& lines) {
    auto takes_part = [](const qbsim::LineView& l) {
        return !l.is_group && !l.item_full_name.empty() && !l.desc.empty() &&
               !qb::IsSubtotalOrSalesTaxItem(l.item_full_name);
    };
    std::vector<qbsim::LineView> sorted;
    for (const auto& l : lines)
        if (takes_part(l)) sorted.push_back(l);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        const auto key = [](const qbsim::LineView& l) {
            return std::make_pair(platform::Upper(ShortName(l.item_full_name)), platform::Upper(l.desc));
        };
        return key(a) < key(b);
    });
    std::vector<qbsim::LineView> expected;
    auto next = sorted.begin();
    for (const auto& l : lines) {
        if (takes_part(l)) {
            expected.push_back(*next++);
        } else if (l.is_group || !l.item_full_name.empty() || !l.desc.empty()) {
            expected.push_back(l);
        }
    }
    return expected;
}

}  // namespace e2e

class EndToEnd : public StartUpTest {
protected:
    // The program started through its own entry, with the item query not bypassed: the session,
    // the active templates and every item are loaded before the first Sort.
    void StartUp() {
        Settings({{"chkBypassItemsQuery", "0"}});
        startup::Main();
        ASSERT_TRUE(startup::mainFormState().FormLoaded);
        ASSERT_GT(qb::itemX().ItemXCount, 0);
    }

    void Criteria(const std::vector<std::string>& boxes_text) {
        for (size_t i = 0; i < boxes_text.size(); ++i)
            platform::frmMain().Get("cboSortField", static_cast<int>(i)).text = boxes_text[i];
    }

    qbsim::TxnView Txn(qbsim::TxnKind kind, const std::string& ref_number) const {
        return *package.simulator()->company().FindTxnByRefNumber(kind, ref_number);
    }
};
