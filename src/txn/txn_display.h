#pragma once
// The display request: asks the package to open a transaction in its own window, the last
// request of a sort run. It is built on a set of its own (the main set unless one is given) and
// sent directly, not through the request routine.
#include <string>

#include "platform/sdk/message_sets.h"

namespace txn {

// True when the package answered with status 0. Any other status is reported as an "ERROR"
// (No ends the program) and gives False; a run-time failure takes the fatal exit. RequestSet,
// when given, is cleared and used instead of the main set.
bool TxnDisplayModSub(int TxnDisplayModTxnType, const std::string& TxnID,
                      sdk::RequestMsgSet* RequestSet = nullptr);

}  // namespace txn
