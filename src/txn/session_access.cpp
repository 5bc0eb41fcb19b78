#include "txn/session_access.h"

#include "platform/sdk/errors.h"
#include "qb/session.h"

namespace txn {

namespace {

[[noreturn]] void NoSession(const char* what) {
    throw platform::RunTimeError(
        sdk::errnum::ObjectNotSet,
        std::string("Object variable or With block variable not set: ") + what);
}

}  // namespace

sdk::RequestMsgSet& MainMsgSet() {
    if (!qb::session().MsgSetRq) NoSession("MsgSetRq");
    return *qb::session().MsgSetRq;
}

std::shared_ptr<sdk::ResponseMsgSet> SendDirect(const sdk::RequestMsgSet& set) {
    if (!qb::session().SessionManagerObj) NoSession("SessionManagerObj");
    return qb::session().SessionManagerObj->DoRequests(set);
}

std::shared_ptr<sdk::RequestMsgSet> NewSetLike(const sdk::RequestMsgSet& like) {
    return std::make_shared<sdk::RequestMsgSet>(like.Country(), like.Major(), like.Minor());
}

}  // namespace txn
