#pragma once
// The transaction modules over the simulated package with the sample company and an open
// session, their records reset, and the kinds as a table that tests run over.
#include <pugixml.hpp>

#include <ostream>
#include <string>

#include "qb/session.h"
#include "qb_fixture.h"
#include "txn/data_ext.h"
#include "txn/txn_kinds.h"
#include "txn/txn_mod.h"
#include "txn/txn_query.h"

// One kind with what the tests expect of it, written out here rather than read from the kinds
// table, and the sample transaction the tests work on (it has a group line and line custom
// fields).
struct KindCase {
    txn::TxnKind kind;
    qbsim::TxnKind sim;
    const char* name;
    const char* ref_number;
    const char* query_name;  // the trace texts begin with it
    const char* not_found;
    const char* error_words;
    const char* mod_label;
    int display_type;
    int data_ext_type;
    bool has_ship_method;
    bool takes_account;  // the query filters by ARAccountName
    bool sets_pending;
};

inline const KindCase KindCases[] = {
    {txn::TxnKind::Invoice, qbsim::TxnKind::Invoice, "Invoice", "1001", "Invoice Query Sub ",
     "No invoices were found within  range", "Invoice Query sub err=", "Invoice Mod", 12, 13, true,
     true, true},
    {txn::TxnKind::Estimate, qbsim::TxnKind::Estimate, "Estimate", "2001", "Estimate Query Sub ",
     "No Estimates were found within  range", "Estimate Query sub err=", "Estimate Mod", 10, 11,
     false, false, false},
    {txn::TxnKind::SalesOrder, qbsim::TxnKind::SalesOrder, "SalesOrder", "3002",
     "Sales Order Query Sub ", "No SalesOrders were found within  range",
     "Sales Order Query sub err=", "SalesOrder Mod", 17, 18, true, false, false},
    {txn::TxnKind::SalesReceipt, qbsim::TxnKind::SalesReceipt, "SalesReceipt", "4002",
     "SalesReceipt Query Sub ", "No SalesReceipts were found within  range",
     "SalesReceipt Query sub err=", "SalesReceipt Mod", 18, 19, true, true, true},
};

inline void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string KindCaseName(const ::testing::TestParamInfo<KindCase>& info) {
    return info.param.name;
}

inline void ResetTxnModules() {
    txn::ResetTxnCollections();
    txn::ResetKeptModRqs();
    txn::ResetDataExtBatch();
}

class TxnTest : public QbTest {
protected:
    TxnTest() {
        ResetTxnModules();
        EXPECT_TRUE(qb::QBOpen(2));
        simulator->ClearLog();
    }
    ~TxnTest() override { ResetTxnModules(); }

    qbsim::TxnView Sample(const KindCase& c) const {
        return *simulator->company().FindTxnByRefNumber(c.sim, c.ref_number);
    }
    qbsim::TxnView Current(const KindCase& c, const std::string& txn_id) const {
        return *simulator->company().FindTxn(c.sim, txn_id);
    }
    pugi::xml_node Node(const KindCase& c, const std::string& txn_id) const {
        return simulator->company().FindTxnNode(qbsim::RowOf(c.sim), txn_id);
    }

    // A copy of a transaction right after it, under a TxnID of its own, sharing its number.
    pugi::xml_node CopyAfter(pugi::xml_node original, const std::string& txn_id) {
        pugi::xml_node copy = simulator->company().Root().insert_copy_after(original, original);
        copy.child("TxnID").text().set(txn_id.c_str());
        return copy;
    }
    static void SetCustomer(pugi::xml_node txn, const std::string& full_name) {
        pugi::xml_node ref = txn.child("CustomerRef");
        ref.remove_child("ListID");
        ref.child("FullName").text().set(full_name.c_str());
    }

    // The last request of that element the package answered.
    std::string LastRequest(const std::string& name) const {
        for (auto it = simulator->Requests().rbegin(); it != simulator->Requests().rend(); ++it)
            if (it->name == name) return it->xml;
        return "";
    }

    qb::SdkCollection NewColl() const {
        return services::NewCollection<std::shared_ptr<const sdk::Object>>();
    }
};
