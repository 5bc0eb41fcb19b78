#include "sort/rewrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

#include "platform/forms.h"
#include "platform/version.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/numeric.h"
#include "services/trace.h"
#include "sort/adapters.h"
#include "sort/sort_step.h"
#include "txn/data_ext.h"
#include "txn/txn_display.h"

namespace sort {

namespace {

const std::string NewLineID = "-1";
constexpr std::size_t kCacheLine = 64;

platform::Control& StatusLine() {
    return platform::frmMain().Get("lblCopyright");
}

void ShowStatus(const std::string& text) {
    StatusLine().text = text;
}

// A returned text member's text, "" when the element does not carry it (as qb::GetQBValue gives
// it): a view into the answer's tree, which holds every text it read as text.
std::string_view TextOf(const sdk::Object* value) {
    return value ? value->HeldTextView().value_or(std::string_view()) : std::string_view();
}

// The item of a returned line element: a group line's group item, else the line's item. The
// member names keep their routes across the lines (a run has one thread), a FullName for each
// kind of reference.
std::string_view ItemOf(const sdk::Object& line, bool group) {
    static sdk::MemberName item("ItemRef"), group_item("ItemGroupRef"), item_name("FullName"),
        group_item_name("FullName");
    const sdk::Object* ref = line.Find(group ? group_item : item);
    return ref ? TextOf(ref->Find(group ? group_item_name : item_name)) : std::string_view();
}

// What the lines of the request built last view: their item names and the custom fields they
// carry over. Renewed with each request built.
struct WrittenTexts {
    KeyBuffer names;  // one after the other, in blocks that never move
    KeptCustomFields fields;
};

WrittenTexts& writtenTexts() {
    static WrittenTexts texts;
    return texts;
}

std::string_view KeepName(WrittenTexts& texts, std::string_view name) {
    if (!name.empty()) std::memcpy(texts.names.Room(name.size()), name.data(), name.size());
    texts.names.Wrote(name.size());
    return texts.names.EndKey();
}

// A custom field the new line takes: one with a name and a value, but none named "Other...".
bool CarriedOver(const CustomFieldValue& field) {
    return !field.Name.empty() && !field.Value.empty() && !field.Name.starts_with("Other");
}

std::span<const CustomFieldValue> KeepCarriedFields(WrittenTexts& texts,
                                                    std::span<const CustomFieldValue> fields) {
    if (fields.empty()) return {};
    // Room for all of them, so they are walked once: a line has few, and most are carried.
    std::vector<CustomFieldValue>& block = texts.fields.RoomFor(fields.size(), 1024);
    const std::size_t at = block.size();
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(block), CarriedOver);
    return std::span<const CustomFieldValue>(block).subspan(at);
}

// The session's qbXML version, which decides the members a new line can take.
sdk::schema::Version SessionVersion() {
    const qb::QBSession& s = qb::session();
    return static_cast<sdk::schema::Version>(services::Val(s.QBXMLMajor) * 100 +
                                             services::Val(s.QBXMLMinor));
}

class RequestWriter {
public:
    explicit RequestWriter(std::vector<RequestLine>& written)
        : written_(written),
          txn_(currentTxn()),
          err_(services::errorState()),
          texts_(writtenTexts()),
          kind_(OpenKind()),
          version_(SessionVersion()) {
        for (const LineMember& member : LineMembers()) {
            if (!member.Of(kind_)) continue;
            carried_.push_back({member.field, {member.write, member.write_inner}});
            if (member.since > version_) tooNew_.push_back(&member);
        }
    }

    void Blank() {
        sdk::Object& line = AppendElement(LineElement::Line);
        line[txnLineId_].SetText(NewLineID);
        std::string empty;
        qb::QBSetVal(line[desc_], empty, true, false, 0);
        written_.push_back(RequestLine{});
    }

    // A line's member that a new line cannot take at the session's version would be lost: the
    // run ends before anything is sent.
    void CheckWritable(const LineFields& old, int position) const {
        for (const LineMember* too_new : tooNew_) {
            const LineMember& member = *too_new;
            if ((old.*member.field).empty()) continue;
            services::Notice("Line " + std::to_string(position + 1) + " has a " + member.words +
                             " that QuickBooks\xC2\xAE takes back only from qbXML version " +
                             sdk::schema::VersionText(member.since) + " on; this session uses " +
                             sdk::schema::VersionText(version_) + ". Nothing was changed.");
            throw services::ProcedureEnded{};
        }
    }

    void Sorted(const LineFields& old, int position) {
        SetBreadcrumb(err_.whereat, "DBG, Calc");
        CheckWritable(old, position);
        sdk::Object& line = AppendElement(LineElement::Line);
        line[txnLineId_].SetText(NewLineID);
        RequestLine out{WrittenAs::SortedLine, {}, {}};
        RunMemberSteps(carried_, [&](Carried& carried) {
            const std::string_view field = old.*carried.field;
            if (field.empty()) return;  // an empty value leaves it unset
            LineMemberNames& names = carried.names;
            sdk::Object& member = line[names.member];
            // The value may be cut to the member's length.
            const std::string_view set =
                qb::QBSetText(names.inner.Text().empty() ? member : member[names.inner], field);
            if (carried.field == &LineFields::ItemFullName)
                out.ItemFullName = KeepName(texts_, set);
        });
        // The package gives a new line without a description, rate or tax code the item's own;
        // written empty, they stay as empty as they were.
        if (old.Desc.empty()) line[desc_].SetEmpty();
        if (old.Rate.empty() && old.RatePercent.empty()) line[rate_][rateValue_].SetEmpty();
        if (old.SalesTaxCodeFullName.empty()) line[taxCode_][fullName_].SetEmpty();
        SetBreadcrumb(err_.whereat, "DBG, DEs");
        out.cfData = KeepCarriedFields(texts_, old.CustomFields);
        SetBreadcrumb(err_.whereat, "DBG, After Appeneds");
        written_.push_back(std::move(out));
    }

    // A line that takes no part: its element with its own TxnLineID, which the package keeps as
    // it is (a group line with its members).
    void Kept(const sdk::Object& element) {
        const sdk::Object* line = nullptr;
        const bool group = IsItOrderGroup(kind_, &element, line);
        if (!line) throw services::ProcedureEnded{};  // PlanLines let no such element through
        sdk::Object& mod = AppendElement(group ? LineElement::GroupLine : LineElement::Line);
        mod[txnLineId_].SetText(qb::GetQBValue(line->Find(keptLineId_), true));
        written_.push_back(RequestLine{group ? WrittenAs::KeptGroupLine : WrittenAs::KeptLine,
                                       KeepName(texts_, ItemOf(*line, group)),
                                       {}});
    }

    // A sales order line the package has already invoiced in part moves to its sorted place
    // under its own TxnLineID: a new line in its stead would lose the invoiced quantity and the
    // invoice's link to the line.
    bool IsPartlyInvoiced(const sdk::Object* line) {
        if (!line || !kind_ || kind_->kind != txn::TxnKind::SalesOrder) return false;
        const std::string invoiced = qb::GetQBValue(line->Find(invoiced_), true);
        return !invoiced.empty() && services::Val(invoiced) != 0;
    }

private:
    // Appends an element to the pending request; a failed append has been reported, and writing
    // on would fill the line appended before it, so the run ends.
    sdk::Object& AppendElement(LineElement element) {
        if (!appender_.Append(element)) throw services::ProcedureEnded{};
        return *txn_.NewLineMod;
    }

    // A member the open kind's lines carry.
    struct Carried {
        std::string_view LineFields::*field;
        LineMemberNames names;
        bool absent = false;  // found missing from the kind: left out from then on
    };

    std::vector<RequestLine>& written_;
    // The run's records, found once for all lines.
    CurrentTxn& txn_;
    services::ErrorState& err_;
    WrittenTexts& texts_;
    LineAppender appender_;
    const txn::TxnKindRow* kind_;
    sdk::schema::Version version_;
    std::vector<Carried> carried_;
    std::vector<const LineMember*> tooNew_;    // carried members a new line cannot take
    sdk::MemberName txnLineId_{"TxnLineID"};   // of the line elements written
    sdk::MemberName keptLineId_{"TxnLineID"};  // of the kept lines as they were read
    sdk::MemberName invoiced_{"Invoiced"};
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
        const std::string text = TakeModifyRequestText();
        sent = qb::qbDoRequest({.ReqLabel = KindWord() + "MOD",
                                .CollectLines = true,
                                .ShowStatus = true,
                                .LineCollOut = &txn.LineCollection,
                                .UseXML = true,
                                .XMLText = &text});
    });
    if (sent) services::fnDebug("Do Back Ground, Back from QB Do ");
    return sent;
}

enum class CopyResult { Copied, NotCopied, Failed };

// Whether the package took the request at `index` of the set it answered last: a request it
// never answered (the set stops at the first refusal) was not taken.
bool TakenAt(const std::shared_ptr<sdk::ResponseMsgSet>& answer, size_t index) {
    const int at = static_cast<int>(index);
    if (!answer || at >= answer->GetResponseList().Count()) return false;
    const sdk::Response& response = answer->GetResponseList().GetAt(at);
    return response.StatusCode() == 0 || response.StatusSeverity() == "Info";
}

void NotCopiedNotice(const std::vector<const FieldCopy*>& left) {
    std::string names;
    for (const FieldCopy* copy : left)
        names += (names.empty() ? "" : ", ") + copy->Field->Name + " (line " +
                 std::to_string(copy->Line) + ")";
    services::Notice("Custom field update / Data Ext failed - QuickBooks\xC2\xAE did not copy " +
                     names + ". The lines were sorted without these custom fields.");
}

// Carries each new line's saved custom fields over to the TxnLineID the package gave it: in one
// batch, or each field at once when the fields are not to be combined; the batch is sent at the
// end unless custom-field copying is to be skipped. Fields the package does not take are named.
CopyResult CarryCustomFieldsOver(const SortSettings& settings,
                                 const std::vector<RequestLine>& written) {
    CurrentTxn& txn = currentTxn();
    ShowStatus("Setting up Custom Fields ");
    CopyResult result = CopyResult::Copied;
    std::vector<FieldCopy> copies;
    const bool any = std::any_of(written.begin(), written.end(),
                                 [](const RequestLine& line) { return !line.cfData.empty(); });
    // With both switches set the fields only wait in the batch, which is never sent.
    const bool reach_package = !settings.skip_cfs || !settings.combine_cfs;
    std::optional<std::vector<FieldCopy>> returned =
        ReturnedFieldCopies(written, txn.LineCollection);
    if (!returned) {
        // The positions no longer say which new line replaced which old one.
        if (any && reach_package) {
            services::Notice(
                "The lines came back from QuickBooks\xC2\xAE not as they were written, so no line "
                "custom field was copied. Please check the transaction's lines.");
            result = CopyResult::NotCopied;
        }
    } else {
        copies = std::move(*returned);
        txn::DataExtArgs field{.TxnID = txn.CurTxnID,
                               .TxnDataExtType = txn.TxnDataExtType.value(),
                               .SendNow = !settings.combine_cfs,
                               .ClearFirst = true,
                               .FallbackToAdd = true};
        for (size_t i = 0; i < copies.size(); ++i) {
            if (!settings.combine_cfs) field.ClearFirst = true;
            field.FieldName = copies[i].Field->Name;
            field.FieldValue = copies[i].Field->Value;
            field.TxnLineID = copies[i].TxnLineID;
            if (!txn::DataExtModTxn(field)) {
                // This field and every one after it stay uncopied.
                std::vector<const FieldCopy*> left;
                for (size_t k = i; k < copies.size(); ++k) left.push_back(&copies[k]);
                NotCopiedNotice(left);
                return CopyResult::Failed;
            }
            field.ClearFirst = false;
        }
    }
    services::fnDebug("Do Back Ground, Do data ext mods ");
    if (settings.skip_cfs) {
        ShowStatus("Skipping Custom Fields");
        services::fnDebug("Skipping the Custom Fields");
    } else {
        ShowStatus("Doing Custom Fields ");
        services::fnDebug("Doing the Custom Fields");
        // A send that fails before the package answers must not be judged by an older answer.
        qb::responseStatus().DataExtMsgSetRs.reset();
        if (settings.combine_cfs && !copies.empty() &&
            !txn::DataExtModTxn({.TxnDataExtType = txn.TxnDataExtType.value(),
                                 .SendNow = true,
                                 .FallbackToAdd = true,
                                 .SkipBuild = true})) {
            // The set last answered is the batch as sent, in the order the fields were queued.
            const auto& answer = qb::responseStatus().DataExtMsgSetRs;
            std::vector<const FieldCopy*> left;
            for (size_t i = 0; i < copies.size(); ++i)
                if (!TakenAt(answer, i)) left.push_back(&copies[i]);
            NotCopiedNotice(left);
            return CopyResult::Failed;
        }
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

// The lines are written in sorted order, so what is kept of one (its fields, the texts they
// view, its line elements) lies far from what is kept of the line before: it is asked for a few
// lines ahead, to be at hand when the line is written.
void PrefetchAhead(const LinePlan& plan, const qb::SdkCollection& lines,
                   std::vector<OrderedLine>::const_iterator next) {
    constexpr std::ptrdiff_t kFieldsAhead = 8;
    constexpr std::ptrdiff_t kTextsAhead = 4;  // their fields are at hand by then
    const std::ptrdiff_t left = plan.OrderingList.end() - next;
    if (left > kFieldsAhead) {
        const auto position = static_cast<size_t>((next + kFieldsAhead)->Position);
        const auto* fields = reinterpret_cast<const char*>(&plan.Fields[position]);
        for (std::size_t at = 0; at < sizeof(LineFields); at += kCacheLine)
            __builtin_prefetch(fields + at);
        __builtin_prefetch(&plan.Lines[position]);
        __builtin_prefetch(&(*lines)[position]);
    }
    if (left > kTextsAhead) {
        const LineFields& fields = plan.Fields[static_cast<size_t>((next + kTextsAhead)->Position)];
        // A hint never faults, so each field's text is asked for, empty or not: cheaper than a
        // test of every field.
        for (const LineMember& member : LineMembers())
            __builtin_prefetch((fields.*member.field).data());
        __builtin_prefetch(fields.CustomFields.data());
    }
}

// The reader makes a returned line element's objects right after the element, in the order of
// the answer's text, and what the walk over the returned lines reads of one (the line, its item
// reference and their child tables, the TxnLineID) comes first. That stretch is asked for a few
// lines ahead, so the walk does not wait on each object of a line in turn.
void PrefetchReturnedLine(const sdk::Object* element) {
    constexpr std::uintptr_t kStretch = 1024;
    if (!element) return;
    // Addresses past the element are only hints, never pointers the walk follows.
    const auto at = reinterpret_cast<std::uintptr_t>(element);
    for (std::uintptr_t offset = 0; offset < kStretch; offset += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at + offset));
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
    writtenTexts() = WrittenTexts{};
    services::fnDebug("Do Back Ground Sort count=" + std::to_string(plan.OrderingList.size()));
    RequestWriter writer(written);
    const int before =
        settings.blank_lines == BlankLinePlacement::Before ? settings.blank_line_count : 0;
    const int after =
        settings.blank_lines == BlankLinePlacement::After ? settings.blank_line_count : 0;
    written.reserve(plan.Roles.size() +
                    plan.OrderingList.size() * static_cast<size_t>(std::max(before + after, 0)));
    auto next = plan.OrderingList.begin();
    CurrentTxn& txn = currentTxn();
    services::ErrorState& err = services::errorState();
    for (size_t i = 0; i < plan.Roles.size(); ++i) {
        switch (plan.Roles[i]) {
            case LineRole::Dropped:
                break;
            case LineRole::Kept:
                writer.Kept(*(*lines)[i]);
                break;
            case LineRole::Sorted: {
                PrefetchAhead(plan, lines, next);
                const int position = (next++)->Position;
                txn.CurOrLineObj = (*lines)[static_cast<size_t>(position)];
                txn.CurLineObj = plan.Lines[static_cast<size_t>(position)];
                SetBreadcrumb(err.whereat, "DBG, After DIFPLUN");
                for (int n = 0; n < before; ++n) writer.Blank();
                if (writer.IsPartlyInvoiced(txn.CurLineObj)) {
                    writer.Kept(*txn.CurOrLineObj);
                } else {
                    writer.Sorted(plan.Fields[static_cast<size_t>(position)], position);
                }
                for (int n = 0; n < after; ++n) writer.Blank();
                break;
            }
        }
    }
    services::fnDebug("Do Back Groupd End of Sort");
    return true;
}

std::optional<std::vector<FieldCopy>> ReturnedFieldCopies(const std::vector<RequestLine>& written,
                                                          const qb::SdkCollection& returned) {
    if (!returned || returned->size() != written.size()) return std::nullopt;
    // One pass over the returned tree, which for a long transaction is far larger than the
    // cache: each line is checked and its copies taken while it is at hand.
    static sdk::MemberName line_id("TxnLineID");
    constexpr size_t kLinesAhead = 6;
    std::vector<FieldCopy> copies;
    const txn::TxnKindRow* kind = OpenKind();
    for (size_t j = 0; j < written.size(); ++j) {
        if (j + kLinesAhead < written.size())
            PrefetchReturnedLine((*returned)[j + kLinesAhead].get());
        const sdk::Object* element = (*returned)[j].get();
        const sdk::Object* line = nullptr;
        const bool group = IsItOrderGroup(kind, element, line);
        if (!line || group != (written[j].what == WrittenAs::KeptGroupLine)) return std::nullopt;
        if (ItemOf(*line, group) != written[j].ItemFullName) return std::nullopt;
        if (written[j].cfData.empty()) continue;
        const sdk::Object* plain = nullptr;  // a group line has no TxnLineID of a plain line
        GetLineObjFromOr(*element, plain);
        const std::string_view id = TextOf(plain ? plain->Find(line_id) : nullptr);
        for (const CustomFieldValue& field : written[j].cfData)
            copies.push_back({&field, std::string(id), j + 1});
    }
    if (!written.empty()) {
        CurrentTxn& txn = currentTxn();
        txn.CurOrLineObj = returned->back();
        GetLineObjFromOr(*txn.CurOrLineObj, txn.CurLineObj);
    }
    return copies;
}

bool DoSortTrans() {
    try {
        const SortSettings settings = ReadSortSettings();
        CurrentTxn& txn = currentTxn();
        std::vector<RequestLine> written;
        // The plan goes once the request holds what it read.
        if (!BuildRewriteRequest(settings, PlanLines(settings, txn.LineCollection),
                                 txn.LineCollection, written))
            return false;
        ReleaseQueriedTxn();
        if (!SendRewrite()) return false;
        const CopyResult copied = CarryCustomFieldsOver(settings, written);
        if (copied == CopyResult::Failed) return false;
        return Redisplay() && copied == CopyResult::Copied;
    } catch (const services::ProcedureEnded&) {
        return false;
    } catch (const std::exception& e) {
        // A failure outside the steps that read and write the lines ends the run the same way.
        ReportSortFailure(e);
        return false;
    }
}

}  // namespace sort
