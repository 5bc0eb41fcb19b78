#pragma once
// The sort engine over the simulated package with the sample company and an open session: the
// open form's caption set as the screen reading leaves it, the transaction fetched as the
// transaction run fetches it, the item cache filled from the package when a test asks, and the
// status line's texts recorded as the run's window events see them.
#include <pugixml.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "qb/item_cache.h"
#include "screen/screen_read.h"
#include "sort/adapters.h"
#include "sort/rewrite.h"
#include "txn/session_access.h"
#include "txn_fixture.h"

inline const char* CaptionOf(txn::TxnKind kind) {
    return txn::RowOf(kind).caption.data();
}

inline qbsim::TxnKind SimKindOf(txn::TxnKind kind) {
    for (const KindCase& c : KindCases)
        if (c.kind == kind) return c.sim;
    throw std::logic_error("no such kind");
}

// The line elements of a hand-made transaction of the kind as its query returns them.
inline qb::SdkCollection LinesOf(txn::TxnKind kind, const std::string& lines) {
    const txn::TxnKindRow& row = txn::RowOf(kind);
    std::string response(row.query_request);
    response.replace(response.size() - 2, 2, "Rs");
    const std::string ret(row.ret);
    const auto answer = sdk::ResponseMsgSet::FromXMLString(
        "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><" + response +
        " requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status "
        "OK\"><" +
        ret + "><TxnID>T-1</TxnID><EditSequence>1</EditSequence>" + lines + "</" + ret + "></" +
        response + "></QBXMLMsgsRs></QBXML>");
    const auto record = answer->GetResponseList().GetAt(0).Detail()->GetAt(0);
    qb::SdkCollection collection = services::NewCollection<std::shared_ptr<const sdk::Object>>();
    const sdk::Object* list = record->Find(row.line_list);
    for (int i = 0; list && i < list->Count(); ++i) collection->push_back(list->GetAt(i));
    return collection;
}

class SortTest : public TxnTest {
protected:
    SortTest() {
        sort::ResetCurrentTxn();
        qb::ResetItemX();
        screen::ResetScreenRead();
        events.EveryPass([this] {
            const std::string& text = platform::frmMain().Get("lblCopyright").text;
            if (statuses.empty() || statuses.back() != text) statuses.push_back(text);
        });
    }
    ~SortTest() override {
        sort::ResetCurrentTxn();
        qb::ResetItemX();
        screen::ResetScreenRead();
    }

    void OpenForm(txn::TxnKind kind) { screen::screenRead().TrnsWindowCaption = CaptionOf(kind); }

    // The company's items in the cache, as the start-up's item query leaves them.
    void LoadItemCache() {
        sdk::RequestMsgSet& set = txn::MainMsgSet();
        set.ClearRequests();
        set.Append("ItemQueryRq");
        const auto answer = txn::SendDirect(set);
        const auto list = answer->GetResponseList().GetAt(0).Detail();
        qb::RedimItemArrays(true, 2000, 1000);
        for (int i = 0; i < list->Count(); ++i) qb::PutItemIntoItemX(list->GetAt(i), true);
    }

    // The transaction fetched by number and taken as the one to sort, as the transaction run
    // does before it hands over to the sort engine.
    void Fetch(txn::TxnKind kind, const std::string& ref_number) {
        OpenForm(kind);
        const qbsim::TxnView txn =
            *simulator->company().FindTxnByRefNumber(SimKindOf(kind), ref_number);
        screen::screenRead().ScreenCustomer = txn.customer_full_name;
        ASSERT_TRUE(sort::OrderQuerySub(ref_number));
        sort::CurrentTxn& current = sort::currentTxn();
        ASSERT_EQ(current.TrnsCollection->size(), 1u);
        current.TrnsObjRet = current.TrnsCollection->front();
        current.CurTxnID = (*current.TrnsObjRet)["TxnID"].GetAsString();
        qb::recordIds().LastEditSequence = (*current.TrnsObjRet)["EditSequence"].GetAsString();
    }

    // A transaction of the kind added to the company from its record text; its number is
    // `ref_number`, its TxnID "T-" followed by it.
    void AddTxn(txn::TxnKind kind, const std::string& ref_number, const std::string& lines) {
        const txn::TxnKindRow& row = txn::RowOf(kind);
        const std::string ret(row.ret);
        const std::string xml = "<" + ret + "><TxnID>T-" + ref_number +
                                "</TxnID><EditSequence>100</EditSequence><CustomerRef>"
                                "<FullName>Bellweather Inn:Garden Terrace</FullName></CustomerRef>"
                                "<TxnDate>2026-03-02</TxnDate><RefNumber>" +
                                ref_number + "</RefNumber>" + lines + "</" + ret + ">";
        ASSERT_TRUE(simulator->company().Root().append_buffer(xml.data(), xml.size()));
    }

    qbsim::TxnView Stored(txn::TxnKind kind, const std::string& ref_number) const {
        return *simulator->company().FindTxnByRefNumber(SimKindOf(kind), ref_number);
    }

    static void Set(const std::string& control, const std::string& text, int index = -1) {
        platform::frmMain().Get(control, index).text = text;
    }
    static void Check(const std::string& control, int value, int index = -1) {
        platform::frmMain().Get(control, index).value = value;
    }

    std::vector<std::string> statuses;  // the status line's texts, each change once
};

// A line of a hand-made transaction: its TxnLineID, item, description and further elements.
inline std::string Line(const std::string& id, const std::string& item, const std::string& desc,
                        const std::string& more = "", const std::string& tag = "InvoiceLineRet") {
    std::string line = "<" + tag + "><TxnLineID>" + id + "</TxnLineID>";
    if (!item.empty()) line += "<ItemRef><FullName>" + item + "</FullName></ItemRef>";
    if (!desc.empty()) line += "<Desc>" + desc + "</Desc>";
    return line + more + "</" + tag + ">";
}

// A group line of the sample's group item with one member line.
inline std::string GroupLine(const std::string& id) {
    return "<InvoiceLineGroupRet><TxnLineID>" + id +
           "</TxnLineID><ItemGroupRef><FullName>Starter Bundle</FullName></ItemGroupRef>"
           "<Desc>bundle</Desc>" +
           Line(id + "-1", "Wicks", "member") + "</InvoiceLineGroupRet>";
}

inline std::string CustomField(const std::string& name, const std::string& value) {
    return "<DataExtRet><OwnerID>0</OwnerID><DataExtName>" + name +
           "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>" + value +
           "</DataExtValue></DataExtRet>";
}
