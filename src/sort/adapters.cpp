#include "sort/adapters.h"

#include <array>

#include "platform/sdk/errors.h"
#include "qb/customers.h"
#include "qb/session.h"
#include "screen/screen_read.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "txn/session_access.h"
#include "txn/txn_mod.h"
#include "txn/txn_query.h"

namespace sort {

namespace {

// What the sort run needs of a kind beyond the transaction kinds table, in that table's order.
struct SortKindColumns {
    txn::TxnKind kind;
    std::string_view not_found_start;  // of the message when the query finds nothing
    // Several invoices may share a number: the screen's customer and date tell them apart. The
    // other kinds are matched by number alone.
    bool passes_screen_customer_and_date;
};
constexpr std::array<SortKindColumns, 4> SortKinds{{
    {txn::TxnKind::Invoice, "No Invoice ", true},
    {txn::TxnKind::Estimate, "Estimate ", false},
    {txn::TxnKind::SalesOrder, "Sales Order ", false},
    {txn::TxnKind::SalesReceipt, "SalesReceipt ", false},
}};

const SortKindColumns& ColumnsOf(txn::TxnKind kind) {
    return SortKinds[static_cast<size_t>(kind)];
}

// A kind's line members by name, each keeping its route: a run asks them of every line.
struct KindMemberNames {
    explicit KindMemberNames(const txn::TxnKindRow& row)
        : line_ret(row.line_ret),
          line_group_ret(row.line_group_ret),
          mod_line_list(row.mod_line_list),
          line_mod(row.line_mod),
          line_group_mod(row.line_group_mod) {}
    sdk::MemberName line_ret;
    sdk::MemberName line_group_ret;
    sdk::MemberName mod_line_list;
    sdk::MemberName line_mod;
    sdk::MemberName line_group_mod;
};

KindMemberNames& NamesOf(const txn::TxnKindRow& row) {
    using txn::TxnKind;
    static std::array<KindMemberNames, 4> names{KindMemberNames(txn::RowOf(TxnKind::Invoice)),
                                                KindMemberNames(txn::RowOf(TxnKind::Estimate)),
                                                KindMemberNames(txn::RowOf(TxnKind::SalesOrder)),
                                                KindMemberNames(txn::RowOf(TxnKind::SalesReceipt))};
    return names[static_cast<size_t>(row.kind)];
}

CurrentTxn& State() {
    static CurrentTxn state;
    return state;
}

const std::string& Caption() {
    return screen::screenRead().TrnsWindowCaption;
}

// The two notices of a modify-side adapter called for a form of no sales kind.
bool ModNotSupported() {
    services::Notice("Order Mod not supported " + KindWord());
    services::Notice(KindWord() + "Mod failed");
    return false;
}

// An adapter's body under its error handler: the failure is reported with the adapter's words
// and the prompt whose No ends the program; the result is then False.
template <class Body>
bool Adapter(const char* error_words, Body&& body) {
    return services::Guarded(std::forward<Body>(body), [&](const std::exception& e) {
        services::RecordError(e, error_words);
        services::PromptExit("INFO");
        return false;
    });
}

}  // namespace

CurrentTxn& currentTxn() {
    return State();
}

void ResetCurrentTxn() {
    State() = CurrentTxn{};
}

std::string KindWordOf(std::string_view caption) {
    return std::string(caption.size() > 6 ? caption.substr(6) : std::string_view());
}

std::string KindWord() {
    return KindWordOf(Caption());
}

const txn::TxnKindRow* OpenKind() {
    return txn::RowByCaption(Caption());
}

bool OrderQuerySub(const std::string& pRefNo) {
    CurrentTxn& t = State();
    t.TxnDisplayModTxnType.reset();
    const txn::TxnKindRow* row = OpenKind();
    if (!row) {
        // The records of an earlier run must never be taken for this form's.
        t.TrnsCollection = qb::SdkCollection();
        t.LineCollection = qb::SdkCollection();
        services::Notice("Order Query not supported " + Caption());
        return false;
    }
    return Adapter("ORder Querry ", [&] {
        const SortKindColumns& columns = ColumnsOf(row->kind);
        const screen::ScreenRead& screen = screen::screenRead();
        txn::TxnCollections& collections = txn::txnCollections(row->kind);
        txn::TxnQueryArgs args;
        args.RefNo = pRefNo;
        args.IncludeLines = true;
        if (columns.passes_screen_customer_and_date) {
            args.CustName = screen.ScreenCustomer;
            args.ExpectedTxnDate = screen.ScreenTrnsDate;
        }
        args.RetColl = &collections.RetColl;
        args.LineColl = &collections.LineColl;
        if (!txn::TxnQuerySub(row->kind, args)) {
            services::errorState().LastMsg = std::string(columns.not_found_start) + pRefNo +
                                             " for cust " + qb::customers().CustomerName +
                                             " was not found";
            services::PromptExit("INFO");
            return false;
        }
        t.TrnsCollection = collections.RetColl;
        t.LineCollection = collections.LineColl;
        t.TxnDisplayModTxnType = row->display_type;
        t.TxnDataExtType = row->data_ext_type;
        return true;
    });
}

void ReleaseQueriedTxn() {
    CurrentTxn& t = State();
    // Cleared for every holder: the kind's record and line collections are the same ones.
    services::ClearCollection(t.TrnsCollection);
    services::ClearCollection(t.LineCollection);
    t.TrnsObjRet.reset();
    t.CurOrLineObj.reset();
    t.CurLineObj = nullptr;
    qb::responseStatus().ResponseObj.reset();
}

bool OrderModSub(const std::string& pTxnID, const std::string& pEditSequence) {
    const txn::TxnKindRow* row = OpenKind();
    if (!row) return ModNotSupported();
    return Adapter("Do Back Ground", [&] {
        txn::TxnModArgs args{.TxnID = pTxnID, .EditSequence = pEditSequence, .DoSend = false};
        if (txn::TxnModSub(row->kind, args)) return true;
        services::Notice(KindWord() + "Mod failed");
        return false;
    });
}

std::string TakeModifyRequestText() {
    sdk::RequestMsgSet& set = txn::MainMsgSet();
    std::string text = set.ToXMLString();
    set.ClearRequests();
    if (const txn::TxnKindRow* row = OpenKind()) txn::keptModRq(row->kind).reset();
    CurrentTxn& t = State();
    t.NewOrLineMod = nullptr;
    t.NewLineMod = nullptr;
    return text;
}

bool AppendLineObjects(LineElement element) {
    return LineAppender().Append(element);
}

bool LineAppender::Append(LineElement element) {
    if (!list_) {
        row_ = OpenKind();
        if (!row_) return ModNotSupported();
    }
    return Adapter("Append Line Objects", [&] {
        KindMemberNames& names = NamesOf(*row_);
        if (!list_) {
            const std::shared_ptr<sdk::Object>& request = txn::keptModRq(row_->kind);
            if (!request)
                throw platform::RunTimeError(sdk::errnum::ObjectNotSet,
                                             "Object variable or With block variable not set: no " +
                                                 std::string(row_->mod_request) + " was begun");
            list_ = &(*request)[names.mod_line_list];
        }
        sdk::Object& appended = list_->Append();
        CurrentTxn& t = State();
        t.NewOrLineMod = &appended;
        t.NewLineMod =
            &appended[element == LineElement::Line ? names.line_mod : names.line_group_mod];
        return true;
    });
}

bool GetLineObjFromOr(const sdk::Object& pFrom, const sdk::Object*& pTo) {
    pTo = nullptr;
    const txn::TxnKindRow* row = OpenKind();
    if (!row) return ModNotSupported();
    return Adapter("Get Line Obj From Or", [&] {
        pTo = pFrom.Find(NamesOf(*row).line_ret);
        return true;
    });
}

bool IsItOrderGroup(const sdk::Object* pOrLineObjRet, const sdk::Object*& pOutLineObjRet) {
    return IsItOrderGroup(OpenKind(), pOrLineObjRet, pOutLineObjRet);
}

bool IsItOrderGroup(const txn::TxnKindRow* row, const sdk::Object* pOrLineObjRet,
                    const sdk::Object*& pOutLineObjRet) {
    pOutLineObjRet = nullptr;
    if (!pOrLineObjRet) return false;
    if (!row) {
        services::Notice("Is It Order Function Not supported " + Caption());
        return false;
    }
    return Adapter("Is It Order Group", [&] {
        KindMemberNames& names = NamesOf(*row);
        if (const sdk::Object* group = pOrLineObjRet->Find(names.line_group_ret)) {
            pOutLineObjRet = group;
            return true;
        }
        pOutLineObjRet = pOrLineObjRet->Find(names.line_ret);
        return false;
    });
}

}  // namespace sort
