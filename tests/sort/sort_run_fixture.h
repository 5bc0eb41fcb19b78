#pragma once
// The Sort command and the transaction run over the whole simulated package, started up as the
// program starts: a test opens a form as the user does, presses Sort and looks at what the
// package holds, which keys were sent and what the status line showed.
#include <algorithm>
#include <string>
#include <vector>

#include "e2e_fixture.h"

class SortCommandTest : public EndToEnd {
protected:
    SortCommandTest() {
        StartUp();
        Criteria({"Item Name"});
        events.EveryPass([this] {
            const std::string& text = platform::frmMain().Get("lblCopyright").text;
            if (statuses.empty() || statuses.back() != text) statuses.push_back(text);
        });
    }

    qbsim::TxnView Open(qbsim::TxnKind kind, const std::string& ref_number) {
        const qbsim::TxnView txn = Txn(kind, ref_number);
        package.OpenTransaction(kind, txn.txn_id);
        return txn;
    }

    int SentCount(const std::string& keys) const {
        const auto& log = package.Desktop().SendLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const auto& sent) { return sent.keys == keys; }));
    }

    bool Unchanged(const qbsim::TxnView& before) const {
        const auto now = package.simulator()->company().FindTxn(before.kind, before.txn_id);
        if (!now || now->lines.size() != before.lines.size()) return false;
        for (size_t i = 0; i < before.lines.size(); ++i)
            if (now->lines[i].txn_line_id != before.lines[i].txn_line_id) return false;
        return now->edit_sequence == before.edit_sequence;
    }

    bool Showed(const std::string& status) const {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }

    std::vector<std::string> statuses;  // the status line as the run's window events saw it
};
