#include "txn/txn_mod.h"

#include <array>

#include "qb/request.h"
#include "qb/session.h"
#include "services/errors.h"
#include "txn/session_access.h"

namespace txn {

namespace {

struct KeptModRqs {
    std::array<std::shared_ptr<sdk::Object>, 4> requests;
};

KeptModRqs& State() {
    static KeptModRqs state;
    return state;
}

}  // namespace

std::shared_ptr<sdk::Object>& keptModRq(TxnKind kind) {
    return State().requests[static_cast<size_t>(kind)];
}

void ResetKeptModRqs() {
    State() = KeptModRqs{};
}

bool SalesCommonModSub(sdk::Object& ModRq, const std::string& TxnID,
                       const std::string& EditSequence, const std::string& ReqLabel,
                       std::string& ShipMethod, bool DoSend) {
    return services::Guarded(
        [&] {
            ModRq["TxnID"].SetValue(TxnID);
            ModRq["EditSequence"].SetValue(EditSequence);
            // Reached only for a ship method to set: estimates have no ship method member.
            if (!ShipMethod.empty())
                qb::QBSetVal(ModRq["ShipMethodRef"]["FullName"], ShipMethod, false, false, 0);
            if (!DoSend) return true;
            std::shared_ptr<sdk::ResponseMsgSet> responses;
            return qb::qbDoRequest({.ReqLabel = ReqLabel, .RsSet = &responses, .ShowStatus = true});
        },
        [](const std::exception& e) {
            services::RecordError(e, "Sales Common Mod Sub");
            services::PromptExit("INFO");
            return false;
        });
}

bool TxnModSub(TxnKind kind, TxnModArgs& args) {
    const TxnKindRow& row = RowOf(kind);
    qb::QBOpen(2);
    return services::Guarded(
        [&] {
            sdk::RequestMsgSet& set = MainMsgSet();
            set.ClearRequests();
            std::shared_ptr<sdk::Object>& kept = keptModRq(kind);
            kept = set.Append(row.mod_request);
            if (row.mod_sets_pending)
                qb::QBSetVal((*kept)["IsPending"], args.Pending, false, false, 0);
            return SalesCommonModSub(*kept, args.TxnID, args.EditSequence,
                                     std::string(row.mod_label), args.ShipMethod, args.DoSend);
        },
        [&](const std::exception& e) {
            services::RecordError(e, row.mod_label);
            services::PromptExit("INFO");
            return false;
        });
}

bool InvoiceMod(TxnModArgs& args) {
    return TxnModSub(TxnKind::Invoice, args);
}
bool EstimateMod(TxnModArgs& args) {
    return TxnModSub(TxnKind::Estimate, args);
}
bool SalesOrderMod(TxnModArgs& args) {
    return TxnModSub(TxnKind::SalesOrder, args);
}
bool SalesReceiptMod(TxnModArgs& args) {
    return TxnModSub(TxnKind::SalesReceipt, args);
}

}  // namespace txn
