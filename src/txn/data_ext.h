#pragma once
// The custom-field writers of transactions and their lines: modify, add and delete a value. Adds
// and modifies are collected on one request set, the custom-field batch (the session's
// DataExtMsgSetRq), and sent at once or later in one go, so all the custom fields of a sort run
// can reach the package in one request set. An empty value means: delete the field. A modify the
// package refuses because the field has no value yet is retried as an add (and an add, when
// asked, as a modify): the retry rebuilds the refused requests as the other kind from their own
// fields. Owns DataExtBatch.
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/object.h"

namespace txn {

struct DataExtArgs {
    std::string FieldName;
    std::string FieldValue;  // empty: delete the field (unless SkipBuild)
    std::string TxnID;
    std::string TxnLineID;   // empty: the transaction's own field
    int TxnDataExtType = 0;  // the kind's data_ext_type
    std::string OwnerID = "0";
    bool SendNow = false;     // send when the batch holds more than at its last emptying
    bool ClearFirst = false;  // empty the batch before appending
    // The modify: when the package refuses with status 3120 because the field has no value, send
    // the refused requests again as adds. The failure is then not shown to the user.
    bool FallbackToAdd = false;
    // The add: when the package refuses, send the refused requests again as modifies. The failure
    // is then not shown to the user.
    bool FallbackToModify = false;
    bool SkipBuild = false;  // append nothing: only decide whether to send the batch
    // Send, instead of the batch, the requests the batch held when the call began, each rebuilt
    // as this procedure's kind from its own fields.
    bool ConvertBatch = false;
};

struct DataExtBatch {
    std::shared_ptr<sdk::Object> DataExtAddRq;  // the add request appended last
    std::shared_ptr<sdk::Object> DataExtModRq;  // the modify request appended last
    // How many requests the batch held right after the add / the modify procedure last emptied
    // it, for the send test; none before the first emptying, when any batch counts as fuller.
    std::optional<int> AddBaseCount;
    std::optional<int> ModBaseCount;
};

DataExtBatch& dataExtBatch();
void ResetDataExtBatch();

// True when the request was sent and accepted (directly or through the fallback) or left
// waiting in the batch; False otherwise. A run-time failure is reported as an "ERROR" (No ends
// the program).
bool DataExtModTxn(const DataExtArgs& args);
// As DataExtModTxn for adds; the field's TxnLineID is always written, even empty. A run-time
// failure takes the fatal exit.
bool DataExtAddTxnSub(const DataExtArgs& args);
// Deletes a field at once. It goes out on a set of its own, so the requests waiting in the batch
// stay queued. A run-time failure takes the fatal exit.
bool DataExtDelTxnSub(const std::string& FieldName, const std::string& TxnID,
                      const std::string& TxnLineID, int TxnDataExtType, const std::string& OwnerID,
                      bool ShowStatus);

}  // namespace txn
