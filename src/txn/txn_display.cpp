#include "txn/txn_display.h"

#include "qb/session.h"
#include "services/errors.h"
#include "services/trace.h"
#include "txn/session_access.h"

namespace txn {

bool TxnDisplayModSub(int TxnDisplayModTxnType, const std::string& TxnID,
                      sdk::RequestMsgSet* RequestSet) {
    return services::Guarded(
        [&] {
            sdk::RequestMsgSet& set = RequestSet ? *RequestSet : MainMsgSet();
            set.ClearRequests();
            sdk::Object& rq = *set.Append("TxnDisplayModRq");
            rq["TxnDisplayModTxnType"].SetValue(TxnDisplayModTxnType);
            rq["TxnID"].SetValue(TxnID);
            const auto responses = SendDirect(set);
            const sdk::Response& response = responses->GetResponseList().GetAt(0);
            qb::responseStatus().ResponseObj = response;
            if (response.StatusCode() == 0) return true;
            services::errorState().LastMsg = "Txn Display Mod Failed " + response.StatusMessage();
            services::fnDebug(services::errorState().LastMsg);
            services::PromptExit("ERROR", 2);
            return false;
        },
        [](const std::exception& e) {
            services::RecordError(e, "Txn Display Mod Sub");
            services::FatalExit();
            return false;
        });
}

}  // namespace txn
