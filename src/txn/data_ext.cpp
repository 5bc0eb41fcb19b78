#include "txn/data_ext.h"

#include <variant>

#include "platform/sdk/errors.h"
#include "qb/request.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/trace.h"
#include "txn/session_access.h"

namespace txn {

namespace {

constexpr int AttributeNotFoundCode = 3120;
constexpr const char* AttributeNotFoundText = "Attribute with specified name cannot be found.";

// The three request kinds: the request element, where its transaction target sits, the label of
// its status text, and which of the field's values it carries.
struct RequestKind {
    const char* request;
    const char* target_or;
    const char* target;
    const char* label;
    bool line_id_always;  // else only a non-empty TxnLineID is written
    bool carries_value;
};
constexpr RequestKind Add{
    "DataExtAddRq", "ORListTxnWithMacro", "TxnDataExtWithMacro", "Data Ext Add", true, true};
constexpr RequestKind Mod{"DataExtModRq", "ORListTxn", "TxnDataExt", "Data Ext Mod", false, true};
constexpr RequestKind Del{"DataExtDelRq", "ORListTxn", "TxnDataExt", "Data Ext Del", true, false};

DataExtBatch& State() {
    static DataExtBatch state;
    return state;
}

sdk::RequestMsgSet& Batch() {
    if (!qb::session().DataExtMsgSetRq)
        throw platform::RunTimeError(sdk::errnum::ObjectNotSet,
                                     "Object variable or With block variable not set: "
                                     "DataExtMsgSetRq");
    return *qb::session().DataExtMsgSetRq;
}

void EmptyBatch(sdk::RequestMsgSet& batch, std::optional<int>& base) {
    batch.ClearRequests();
    batch.SetOnError(0);
    base = batch.Count();
}

bool FullerThan(const sdk::RequestMsgSet& batch, const std::optional<int>& base) {
    return !base || batch.Count() > *base;
}

void Fill(sdk::Object& rq, const RequestKind& kind, const DataExtArgs& field) {
    rq["OwnerID"].SetValue(field.OwnerID);
    rq["DataExtName"].SetValue(field.FieldName);
    sdk::Object& target = rq[kind.target_or][kind.target];
    target["TxnDataExtType"].SetValue(field.TxnDataExtType);
    target["TxnID"].SetValue(field.TxnID);
    if (kind.line_id_always) {
        target["TxnLineID"].SetValue(field.TxnLineID);
    } else if (!field.TxnLineID.empty()) {
        std::string line_id = field.TxnLineID;
        qb::QBSetVal(target["TxnLineID"], line_id, false, false, 0);
    }
    if (kind.carries_value) rq["DataExtValue"].SetValue(field.FieldValue);
}

// The field a request of the batch was built for, read back from the request itself.
DataExtArgs FieldOf(const sdk::Object& rq) {
    const RequestKind& kind = rq.Name() == Add.request ? Add : Mod;
    auto text = [](const sdk::Object* value) { return qb::GetQBValue(value); };
    DataExtArgs field;
    field.OwnerID = text(rq.Find("OwnerID"));
    field.FieldName = text(rq.Find("DataExtName"));
    field.FieldValue = text(rq.Find("DataExtValue"));
    const sdk::Object& target = rq[kind.target_or][kind.target];
    field.TxnDataExtType = std::get<int>(target["TxnDataExtType"].GetValue());
    field.TxnID = text(target.Find("TxnID"));
    field.TxnLineID = text(target.Find("TxnLineID"));
    return field;
}

// The requests of the batch, each rebuilt as `kind`, on a set of their own.
std::shared_ptr<sdk::RequestMsgSet> Rebuilt(const sdk::RequestMsgSet& batch,
                                            const RequestKind& kind) {
    auto set = NewSetLike(batch);
    set->SetOnError(batch.OnError());
    for (int i = 0; i < batch.Count(); ++i)
        Fill(*set->Append(kind.request), kind, FieldOf(*batch.GetAt(i)));
    return set;
}

bool Send(const RequestKind& kind, sdk::RequestMsgSet& set, bool show_status) {
    // The answer to an earlier send goes before this one is read (a batch's answer is one tree
    // per field), and a send that fails before the package answers leaves none to be judged by.
    qb::responseStatus().DataExtMsgSetRs.reset();
    return qb::qbDoRequest({.ReqLabel = kind.label,
                            .RqSet = &set,
                            .RsSet = &qb::responseStatus().DataExtMsgSetRs,
                            .ShowStatus = show_status});
}

bool RefusedForMissingValue() {
    const qb::ResponseStatus& status = qb::responseStatus();
    return status.StatusCode == AttributeNotFoundCode &&
           status.StatusMessage.find(AttributeNotFoundText) != std::string::npos;
}

bool DeleteInstead(const DataExtArgs& a) {
    return DataExtDelTxnSub(a.FieldName, a.TxnID, a.TxnLineID, a.TxnDataExtType, "0", true);
}

// The retry of a refused send: the same field, sent at once as the other kind, never falling
// back again.
DataExtArgs RetryOf(const DataExtArgs& a) {
    DataExtArgs retry = a;
    retry.SendNow = true;
    retry.ClearFirst = true;
    retry.FallbackToAdd = false;
    retry.FallbackToModify = false;
    retry.ConvertBatch = true;
    return retry;
}

// Developer mode stops in the debugger and keeps the result so far; otherwise the exit runs.
template <class Exit>
void HandleFailure(const std::exception& e, const char* words, Exit&& exit) {
    services::RecordError(e, words, " err=");
    if (services::errorState().DebugMode) {
        services::BreakIfDebugging();
        return;
    }
    exit();
}

}  // namespace

DataExtBatch& dataExtBatch() {
    return State();
}
void ResetDataExtBatch() {
    State() = DataExtBatch{};
}

bool DataExtModTxn(const DataExtArgs& a) {
    bool result = false;
    qb::QBOpen(2);
    try {
        sdk::RequestMsgSet& batch = Batch();
        const auto converted = a.ConvertBatch ? Rebuilt(batch, Mod) : nullptr;
        if (!a.SkipBuild) {
            if (a.ClearFirst) EmptyBatch(batch, State().ModBaseCount);
            if (a.FieldValue.empty()) return DeleteInstead(a);
            State().DataExtModRq = batch.Append(Mod.request);
            Fill(*State().DataExtModRq, Mod, a);
        }
        if (!a.ConvertBatch && !(a.SendNow && FullerThan(batch, State().ModBaseCount))) return true;
        sdk::RequestMsgSet& out = converted ? *converted : batch;
        if (out.Count() == 0) return false;
        if (Send(Mod, out, !a.FallbackToAdd)) {
            result = true;
        } else if (a.FallbackToAdd && RefusedForMissingValue()) {
            result = DataExtAddTxnSub(RetryOf(a));
        }
        return result;
    } catch (const std::exception& e) {
        HandleFailure(e, "Data Ext Mod Txn", [] { services::PromptExit("ERROR"); });
        return result;
    }
}

bool DataExtAddTxnSub(const DataExtArgs& a) {
    bool result = false;
    services::fnDebug("Data Ext Add Txn Sub " + a.FieldName + "," + a.FieldValue + "," + a.TxnID +
                      "," + a.TxnLineID);
    if (!qb::QBOpen(2)) return false;
    try {
        sdk::RequestMsgSet& batch = Batch();
        const auto converted = a.ConvertBatch ? Rebuilt(batch, Add) : nullptr;
        if (!a.SkipBuild) {
            if (a.FieldValue.empty()) return DeleteInstead(a);
            if (a.ClearFirst) EmptyBatch(batch, State().AddBaseCount);
            State().DataExtAddRq = batch.Append(Add.request);
            Fill(*State().DataExtAddRq, Add, a);
        }
        if (!a.ConvertBatch && !(a.SendNow && FullerThan(batch, State().AddBaseCount))) return true;
        // Unlike the modify, the add sends even a set without requests.
        if (Send(Add, converted ? *converted : batch, !a.FallbackToModify)) {
            result = true;
        } else if (a.FallbackToModify) {
            result = DataExtModTxn(RetryOf(a));
        }
        return result;
    } catch (const std::exception& e) {
        HandleFailure(e, "Data Ext Add Txn", [] { services::FatalExit(); });
        return result;
    }
}

bool DataExtDelTxnSub(const std::string& FieldName, const std::string& TxnID,
                      const std::string& TxnLineID, int TxnDataExtType, const std::string& OwnerID,
                      bool ShowStatus) {
    services::fnDebug("Data Ext Del Txn Sub " + FieldName + "," + TxnID + "," + TxnLineID);
    qb::QBOpen(2);
    return services::Guarded(
        [&] {
            const auto set = NewSetLike(Batch());
            Fill(*set->Append(Del.request), Del,
                 {.FieldName = FieldName,
                  .TxnID = TxnID,
                  .TxnLineID = TxnLineID,
                  .TxnDataExtType = TxnDataExtType,
                  .OwnerID = OwnerID});
            return Send(Del, *set, ShowStatus);
        },
        [](const std::exception& e) {
            services::RecordError(e, "Data Ext Del Txn Sub", " err=");
            services::FatalExit();
            return false;
        });
}

}  // namespace txn
