#pragma once
// The whole program against the whole simulated package: the bundled sample company answering
// qbXML, the package's windows on a simulated desktop, and the lists the start-up loads (the
// session, the templates and every item). A test opens a transaction's form as the user does and
// presses Sort.
#include <algorithm>
#include <string>
#include <vector>

#include "loaded_program.h"
#include "platform/desktop/desktop.h"
#include "platform/forms.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/package.h"
#include "platform/sdk/session_manager.h"
#include "platform/text.h"
#include "qb/item_cache.h"
#include "qb/item_query.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "sort/sort_command.h"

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

class EndToEnd : public testsupport::LoadedProgramTest {
protected:
    EndToEnd()
        : package(qbsim::Company::Load(qbsim::CompanyFilePath())),
          installed([this] { return package.simulator(); }),
          screen(package.Desktop()) {}

    // What the start-up loads before the first Sort: the session, the active templates and,
    // with the item query not bypassed, every item.
    void StartUp() {
        ASSERT_TRUE(qb::QBOpen(2));
        qb::ResetTemplateNames();
        qb::TemplateQuerySub();
        qb::CopyActiveTemplates();
        qb::ItemQueryArgs items{.ResetCache = true, .AddToCache = true, .AllowIterate = true,
                                .MaxReturned = "500"};
        ASSERT_TRUE(qb::ItemQuerySub(items));
    }

    void Criteria(const std::vector<std::string>& boxes_text) {
        for (size_t i = 0; i < boxes_text.size(); ++i)
            platform::frmMain().Get("cboSortField", static_cast<int>(i)).text = boxes_text[i];
    }

    qbsim::TxnView Txn(qbsim::TxnKind kind, const std::string& ref_number) const {
        return *package.simulator()->company().FindTxnByRefNumber(kind, ref_number);
    }

    qbsim::Package package;
    sdk::ScopedPackage installed;
    desktop::ScopedDesktop screen;
};
