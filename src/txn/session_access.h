#pragma once
// What every transaction request needs of the session: the main request set and a send through
// the session manager. Without a session (none was opened, or it was closed) both raise
// RunTimeError 91, so the callers take their error exits instead of touching a missing set.
#include <memory>

#include "platform/sdk/message_sets.h"

namespace txn {

sdk::RequestMsgSet& MainMsgSet();

// Sends the set itself, not through the request routine: no status text, no identifiers taken.
std::shared_ptr<sdk::ResponseMsgSet> SendDirect(const sdk::RequestMsgSet& set);

// A new empty set for the same country and qbXML version as `like`.
std::shared_ptr<sdk::RequestMsgSet> NewSetLike(const sdk::RequestMsgSet& like);

}  // namespace txn
