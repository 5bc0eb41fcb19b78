#pragma once
// The per-kind adapters of the sort run and the record of the transaction being sorted. The open
// sales form's caption selects the kind's row of the transaction kinds table; the adapters fetch
// the transaction through the kind's query, begin the kind's modify request, append line elements
// to it and read the kind's line elements, so the rest of the run never names a kind. Owns
// CurrentTxn; the last TxnID and EditSequence live with the session's record identifiers
// (qb::recordIds()), which every good answer rewrites.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/object.h"
#include "qb/request.h"
#include "txn/txn_kinds.h"

namespace sort {

struct CurrentTxn {
    qb::SdkCollection TrnsCollection;  // the records the query kept: the kind's record collection
    // The line elements (either-line-or-group) in the transaction's order; after the rewrite,
    // the ones the modify request returned.
    qb::SdkCollection LineCollection;
    std::shared_ptr<const sdk::Object> TrnsObjRet;  // the one record being sorted
    std::string CurTxnID;
    std::optional<int> TxnDisplayModTxnType;  // nothing from the start of a query to its success
    std::optional<int> TxnDataExtType;
    // The either-line-or-group element appended last to the pending modify request, and its line
    // (or group line) member, which the rewrite fills. Valid while the kind's kept request is.
    sdk::Object* NewOrLineMod = nullptr;
    sdk::Object* NewLineMod = nullptr;
    // The returned line element being read and its plain line or group line.
    std::shared_ptr<const sdk::Object> CurOrLineObj;
    const sdk::Object* CurLineObj = nullptr;
};

CurrentTxn& currentTxn();
void ResetCurrentTxn();

// The kind word of a caption: the caption from its 7th character on (" Invoices", "Sales
// Receipts"); messages and request labels use it unchanged. KindWord() is that of the open form.
std::string KindWordOf(std::string_view caption);
std::string KindWord();

// The kinds table's row of the open form; nullptr when it names none of the four kinds.
const txn::TxnKindRow* OpenKind();

// Fetches the transaction with this reference number through the open kind's query and makes its
// records and lines the current ones. False after a report; then TrnsCollection and
// LineCollection are as they were (or empty, for a form of no sales kind).
bool OrderQuerySub(const std::string& pRefNo);

// Lets go of the queried records and line elements, and of the answer they came in, once the
// rewrite request holds all it takes from them: for a long transaction they are tens of
// megabytes that would otherwise stay beside the modify and its answer.
void ReleaseQueriedTxn();

// Begins, unsent, the open kind's modify request for this TxnID and EditSequence on the main
// request set. False after a notice.
bool OrderModSub(const std::string& pTxnID, const std::string& pEditSequence);

// The pending modify request's text, with the request's objects let go of: for a long
// transaction they are tens of megabytes that would stay beside the package's own reading of
// the text. NewOrLineMod and NewLineMod are then empty.
std::string TakeModifyRequestText();

// Appends one empty element to the pending modify request: a line, or a group line (for a group
// line the transaction keeps). NewOrLineMod and NewLineMod then refer to it. False after a notice.
enum class LineElement { Line, GroupLine };
bool AppendLineObjects(LineElement element = LineElement::Line);

// Appends line elements as AppendLineObjects does, to the modify request pending at its first
// append, whose line list it finds only then: a rewrite appends an element for every line. Lives
// no longer than that request.
class LineAppender {
public:
    bool Append(LineElement element = LineElement::Line);

private:
    const txn::TxnKindRow* row_ = nullptr;
    sdk::Object* list_ = nullptr;  // the line list of the request, once found
};

// pTo := the plain line of a returned line element, nullptr for a group line. False for a form of
// no sales kind, after a notice.
bool GetLineObjFromOr(const sdk::Object& pFrom, const sdk::Object*& pTo);

// True exactly when the element is a group line, then handed out in pOutLineObjRet; otherwise
// pOutLineObjRet := the plain line (nullptr when the element is missing or carries neither).
bool IsItOrderGroup(const sdk::Object* pOrLineObjRet, const sdk::Object*& pOutLineObjRet);
// The same for the open kind found once (OpenKind()), as a walk over all lines has it.
bool IsItOrderGroup(const txn::TxnKindRow* kind, const sdk::Object* pOrLineObjRet,
                    const sdk::Object*& pOutLineObjRet);

}  // namespace sort
