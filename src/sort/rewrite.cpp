#include "sort/rewrite.h"

#include <algorithm>

#include "platform/forms.h"
#include "platform/version.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/trace.h"
#include "sort/adapters.h"
#include "sort/sort_step.h"
#include "txn/data_ext.h"
#include "txn/txn_display.h"

namespace sort {

namespace {

// The members of a new line, in the order they are set, and the old line's field for each.
constexpr LineMember FieldWrites[] = {
    {"ItemRef", "FullName", &LineFields::ItemFullName},
    {"Amount", nullptr, &LineFields::Amount},
    {"ClassRef", "FullName", &LineFields::ClassFullName},
    {"Desc", nullptr, &LineFields::Desc},
    {"ORRatePriceLevel", "Rate", &LineFields::Rate},
    {"ORRatePriceLevel", "RatePercent", &LineFields::RatePercent},
    {"Quantity", nullptr, &LineFields::Quantity},
    {"SalesTaxCodeRef", "FullName", &LineFields::SalesTaxCodeFullName},
    {"ServiceDate", nullptr, &LineFields::ServiceDate},
    {"Other1", nullptr, &LineFields::Other1},
    {"Other2", nullptr, &LineFields::Other2},
};
static_assert(std::size(FieldWrites) <= 8 * sizeof(unsigned));  // one MemberSteps bit each

const std::string NewLineID = "-1";

platform::Control& StatusLine() {
    return platform::frmMain().Get("lblCopyright");
}

void ShowStatus(const std::string& text) {
    StatusLine().text = text;
}

void Notice(const std::string& text) {
    services::MyMsgBox(text, std::nullopt, std::nullopt, services::ReportColour);
}

// Appends an element to the pending request; a failed append has been reported, and writing on
// would fill the line appended before it, so the run ends.
sdk::Object& AppendElement(LineElement element) {
    if (!AppendLineObjects(element)) throw SortRunEnded{};
    return *currentTxn().NewLineMod;
}

// The item of a returned line element: a group line's group item, else the line's item.
std::string ItemOf(const sdk::Object& line, bool group) {
    return qb::GetRefFullName(line.Find(group ? "ItemGroupRef" : "ItemRef"));
}

class RequestWriter {
public:
    explicit RequestWriter(std::vector<RequestLine>& written)
        : written_(written), fieldNames_(std::begin(FieldWrites), std::end(FieldWrites)) {}

    void Blank() {
        sdk::Object& line = AppendElement(LineElement::Line);
        line[txnLineId_].SetText(NewLineID);
        std::string empty;
        qb::QBSetVal(line[desc_], empty, true, false, 0);
        written_.push_back(RequestLine{});
    }

    void Sorted(const LineFields& old, int position) {
        services::ErrorState& err = services::errorState();
        err.whereat = "DBG, Calc";
        sdk::Object& line = AppendElement(LineElement::Line);
        line[txnLineId_].SetText(NewLineID);
        RequestLine out{WrittenAs::SortedLine, position, {}, {}};
        for (unsigned i = 0; i < std::size(FieldWrites); ++i) {
            const LineMember& write = FieldWrites[i];
            const std::string& field = old.*write.field;
            if (field.empty()) continue;  // an empty value leaves the member unset
            value_ = field;               // QBSetVal may cut it to the member's length
            LineMemberNames& names = fieldNames_[i];
            steps_.Run(i, [&] {
                sdk::Object& member = line[names.member];
                qb::QBSetVal(names.inner.Text().empty() ? member : member[names.inner], value_,
                             false, false, 0);
                if (write.field == &LineFields::ItemFullName) out.ItemFullName = value_;
            });
        }
        // The package gives a new line without a rate or tax code the item's own; written
        // empty, they stay as empty as they were.
        if (old.Rate.empty() && old.RatePercent.empty()) line[rate_][rateValue_].SetEmpty();
        if (old.SalesTaxCodeFullName.empty()) line[taxCode_][fullName_].SetEmpty();
        err.whereat = "DBG, DEs";
        for (const CustomFieldValue& field : old.CustomFields)
            if (!field.Name.empty() && !field.Value.empty() && !field.Name.starts_with("Other"))
                out.cfData.push_back(field);
        err.whereat = "DBG, After Appeneds";
        written_.push_back(std::move(out));
    }

    // A line that takes no part: its element with its own TxnLineID, which the package keeps as
    // it is (a group line with its members).
    void Kept(const sdk::Object& element, int position) {
        const sdk::Object* line = nullptr;
        const bool group = IsItOrderGroup(&element, line);
        if (!line) throw SortRunEnded{};
        sdk::Object& mod = AppendElement(group ? LineElement::GroupLine : LineElement::Line);
        mod["TxnLineID"].SetValue(qb::GetQBValue(line->Find("TxnLineID"), true));
        written_.push_back(RequestLine{group ? WrittenAs::KeptGroupLine : WrittenAs::KeptLine,
                                       position,
                                       ItemOf(*line, group),
                                       {}});
    }

private:
    std::vector<RequestLine>& written_;
    MemberSteps steps_;
    std::string value_;  // the value being set, in one buffer for every member of every line
    std::vector<LineMemberNames> fieldNames_;  // one per field written
    sdk::MemberName txnLineId_{"TxnLineID"};
    sdk::MemberName desc_{"Desc"};
    sdk::MemberName rate_{"ORRatePriceLevel"};
    sdk::MemberName rateValue_{"Rate"};
    sdk::MemberName taxCode_{"SalesTaxCodeRef"};
    sdk::MemberName fullName_{"FullName"};
};

bool SendRewrite() {
    CurrentTxn& txn = currentTxn();
    ShowStatus("Sending Modify to QB");
    bool sent = false;
    SortStep([&] {
        sent = qb::qbDoRequest({.ReqLabel = KindWord() + "MOD",
                                .CollectLines = true,
                                .ShowStatus = true,
                                .LineCollOut = &txn.LineCollection});
    });
    if (sent) services::fnDebug("Do Back Ground, Back from QB Do ");
    return sent;
}

enum class CopyResult { Copied, NotCopied, Failed };

// Carries each new line's saved custom fields over to the TxnLineID the package gave it: in one
// batch, or each field at once when the fields are not to be combined; the batch is sent at the
// end unless custom-field copying is to be skipped.
CopyResult CarryCustomFieldsOver(const SortSettings& settings,
                                 const std::vector<RequestLine>& written) {
    CurrentTxn& txn = currentTxn();
    ShowStatus("Setting up Custom Fields ");
    CopyResult result = CopyResult::Copied;
    int queued = 0;
    const bool any = std::any_of(written.begin(), written.end(),
                                 [](const RequestLine& line) { return !line.cfData.empty(); });
    // With both switches set the fields only wait in the batch, which is never sent.
    const bool reach_package = !settings.skip_cfs || !settings.combine_cfs;
    if (any && !ReturnedLinesMatch(written, txn.LineCollection)) {
        // The positions no longer say which new line replaced which old one.
        if (reach_package) {
            Notice(
                "The lines came back from QuickBooks\xC2\xAE not as they were written, so no line "
                "custom field was copied. Please check the transaction's lines.");
            result = CopyResult::NotCopied;
        }
    } else if (any) {
        txn::DataExtArgs field{.TxnID = txn.CurTxnID,
                               .TxnDataExtType = txn.TxnDataExtType.value(),
                               .SendNow = !settings.combine_cfs,
                               .ClearFirst = true,
                               .FallbackToAdd = true};
        for (size_t j = 0; j < written.size(); ++j) {
            if (written[j].cfData.empty()) continue;
            const sdk::Object* line = nullptr;
            GetLineObjFromOr(*(*txn.LineCollection)[j], line);
            field.TxnLineID = qb::GetQBValue(line ? line->Find("TxnLineID") : nullptr, true);
            for (const CustomFieldValue& value : written[j].cfData) {
                if (!settings.combine_cfs) field.ClearFirst = true;
                field.FieldName = value.Name;
                field.FieldValue = value.Value;
                if (!txn::DataExtModTxn(field)) {
                    Notice("Custom field update / Data Ext failed ");
                    return CopyResult::Failed;
                }
                field.ClearFirst = false;
                ++queued;
            }
        }
    }
    services::fnDebug("Do Back Ground, Do data ext mods ");
    if (settings.skip_cfs) {
        ShowStatus("Skipping Custom Fields");
        services::fnDebug("Skipping the Custom Fields");
    } else {
        ShowStatus("Doing Custom Fields ");
        services::fnDebug("Doing the Custom Fields");
        if (settings.combine_cfs && queued > 0)
            txn::DataExtModTxn({.TxnDataExtType = txn.TxnDataExtType.value(),
                                .SendNow = true,
                                .FallbackToAdd = true,
                                .SkipBuild = true});
    }
    return result;
}

bool Redisplay() {
    CurrentTxn& txn = currentTxn();
    ShowStatus("Sending Display Trans to QB");
    services::fnDebug(StatusLine().text);
    if (!txn::TxnDisplayModSub(txn.TxnDisplayModTxnType.value(), txn.CurTxnID)) {
        ShowStatus(services::errorState().LastMsg);
        StatusLine().fore_color = services::ReportColour;
        return false;
    }
    services::fnDebug("Do Back Ground, Exit After Display Txn Mod");
    ShowStatus(platform::ProgramVersion().legal_notice);  // the resting text
    return true;
}

}  // namespace

bool BuildRewriteRequest(const SortSettings& settings, const LinePlan& plan,
                         const qb::SdkCollection& lines, std::vector<RequestLine>& written) {
    services::fnDebug("Do Back Ground Doing Order Mod Sub ");
    if (!OrderModSub(currentTxn().CurTxnID, qb::recordIds().LastEditSequence)) {
        services::fnDebug("Do Sort Trans - Order Mod failed ");
        return false;
    }
    written.clear();
    services::fnDebug("Do Back Ground Sort count=" + std::to_string(plan.OrderingList.size()));
    RequestWriter writer(written);
    const int before =
        settings.blank_lines == BlankLinePlacement::Before ? settings.blank_line_count : 0;
    const int after =
        settings.blank_lines == BlankLinePlacement::After ? settings.blank_line_count : 0;
    auto next = plan.OrderingList.begin();
    for (size_t i = 0; i < plan.Roles.size(); ++i) {
        switch (plan.Roles[i]) {
            case LineRole::Dropped:
                break;
            case LineRole::Kept:
                writer.Kept(*(*lines)[i], static_cast<int>(i));
                break;
            case LineRole::Sorted: {
                const int position = (next++)->Position;
                services::errorState().whereat = "DBG, After DIFPLUN";
                for (int n = 0; n < before; ++n) writer.Blank();
                writer.Sorted(plan.Fields[static_cast<size_t>(position)], position);
                for (int n = 0; n < after; ++n) writer.Blank();
                break;
            }
        }
    }
    services::fnDebug("Do Back Groupd End of Sort");
    return true;
}

bool ReturnedLinesMatch(const std::vector<RequestLine>& written,
                        const qb::SdkCollection& returned) {
    if (!returned || returned->size() != written.size()) return false;
    for (size_t j = 0; j < written.size(); ++j) {
        const sdk::Object* line = nullptr;
        const bool group = IsItOrderGroup((*returned)[j].get(), line);
        if (!line || group != (written[j].what == WrittenAs::KeptGroupLine)) return false;
        if (ItemOf(*line, group) != written[j].ItemFullName) return false;
    }
    return true;
}

bool DoSortTrans() {
    try {
        const SortSettings settings = ReadSortSettings();
        CurrentTxn& txn = currentTxn();
        const LinePlan plan = PlanLines(settings, txn.LineCollection);
        std::vector<RequestLine> written;
        if (!BuildRewriteRequest(settings, plan, txn.LineCollection, written)) return false;
        if (!SendRewrite()) return false;
        const CopyResult copied = CarryCustomFieldsOver(settings, written);
        if (copied == CopyResult::Failed) return false;
        return Redisplay() && copied == CopyResult::Copied;
    } catch (const SortRunEnded&) {
        return false;
    } catch (const std::exception& e) {
        // A failure outside the steps that read and write the lines ends the run the same way.
        ReportSortFailure(e);
        return false;
    }
}

}  // namespace sort
