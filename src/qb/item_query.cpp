#include "qb/item_query.h"

#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "qb/item_cache.h"
#include "qb/query_handling.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/numeric.h"
#include "services/trace.h"

namespace qb {

namespace {

template <class Step>
void Handled(Step&& step) {
    HandledStep("Item Query Sub", "INFO", InDebugger::BreakThenReport, step);
}

sdk::Object& ListFilter(sdk::Object& query) { return query["ORListQuery"]["ListFilter"]; }

// A modification date bound, as a date without a time of day.
void SetModifiedDate(sdk::Object& member, const std::string& text) {
    sdk::Date date;
    if (!sdk::ParseDate(text, date)) throw platform::RunTimeError(13, "Type mismatch");
    member.SetValue(sdk::DateTime{date});
}

}  // namespace

const std::vector<std::string>& ItemIncludeElements() {
    static const std::vector<std::string> names = {
        "Name",           "FullName",    "ListID",          "Price",           "Cost",
        "EditSequence",   "PreferedVendor", "Desc",         "SalesDesc",       "PurchaseDesc",
        "IsActive",       "DataExtRetList", "SalesTaxCodeRef", "SalesOrPurchase",
        "SalesAndPurchase", "AccountRef"};
    return names;
}

bool ItemQuerySub(ItemQueryArgs& a) {
    bool result = false;
    bool retried = false;
    bool cached_match = false;
    QBSession& s = session();
    responseStatus().ResponseObj.reset();
    const bool selection = !a.ItemFullName.empty() || !a.ItemListID.empty() || !a.ListIDList.empty();
    const int batch = static_cast<int>(services::Val(a.MaxReturned));
    bool iterate = a.AllowIterate &&
                   services::Val(platform::frmMain().Get("lblIterationMax").text) != 0 && !selection;
    try {
        services::fnDebug("Item QuerySub entered " + a.ItemFullName);
        if (a.ItemRetOut) a.ItemRetOut->reset();
        if (a.ORItemRetOut) a.ORItemRetOut->reset();
        if (a.ItemTypeOut) *a.ItemTypeOut = -99;
        Handled([&] {
            if (a.ResetCache) {
                ItemX& cache = itemX();
                for (SdkCollection* coll :
                     {&cache.AllItemsColl, &cache.InventoryItemsColl, &cache.NonInventoryItemsColl,
                      &cache.ServiceItemsColl, &cache.GroupItemsColl, &cache.SalesTaxItemsColl,
                      &cache.SalesTaxGroupItemsColl, &cache.OtherChargeItemsColl,
                      &cache.AssemblyItemsColl})
                    services::ClearCollection(*coll);
                ResetItemArrays();
            } else if (!a.ItemFullName.empty()) {
                // An item already cached, whatever the case of its name, is not stored again.
                const std::string wanted = platform::Upper(a.ItemFullName);
                for (int32_t i = 0; i < itemX().ItemXCount && !cached_match; ++i)
                    cached_match = platform::Upper(itemX().Entries[static_cast<size_t>(i)].FullName) == wanted;
            }
        });
        QBOpen(2);
        std::shared_ptr<sdk::Object> query;
        // The first request of the query; a permission refusal of a later batch starts over with
        // it, so the restarted iteration carries no iterator id of the refused one.
        auto first_request = [&] {
            Handled([&] {
                sdk::RequestMsgSet& set = Required(s.MsgSetRq);
                set.ClearRequests();
                set.SetOnError(1);
                query = set.Append("ItemQueryRq");
                (*query)["OwnerIDList"].Add(std::string("0"));
            });
            Handled([&] {
                sdk::Object& choice = (*query)["ORListQuery"];
                if (!a.ItemFullName.empty()) choice["FullNameList"].Add(a.ItemFullName);
                if (!a.ListIDList.empty()) {
                    for (const std::string& id : a.ListIDList) choice["ListIDList"].Add(id);
                } else {
                    QBListAdd(choice["ListIDList"], a.ItemListID);
                }
            });
            if (!selection) {
                Handled([&] { ListFilter(*query)["ActiveStatus"].SetValue(a.ActiveStatus); });
            }
            if (!a.FromModifiedDate.empty())
                Handled([&] { SetModifiedDate(ListFilter(*query)["FromModifiedDate"], a.FromModifiedDate); });
            if (!a.ToModifiedDate.empty())
                Handled([&] { SetModifiedDate(ListFilter(*query)["ToModifiedDate"], a.ToModifiedDate); });
        };
        first_request();

        // The option is read whatever the product: reading it loads the internal settings form,
        // whose saved values then apply.
        const bool include_option =
            platform::frmInternal().Get("chkDoIncludesRetElementsItems").value == 1;
        bool with_include_list =
            include_option && s.QBProductName == "bel" && s.QBMaxXMLVersion.value_or(0) >= 4;
        bool continuation = false;  // the request in the set continues an iteration
        for (;;) {  // once more after a refusal for lack of permission
            if (continuation) {
                first_request();
                continuation = false;
            }
            if (with_include_list) {
                s.ItemIncludeList = ItemIncludeElements();
                for (const std::string& name : s.ItemIncludeList)
                    Handled([&] { (*query)["IncludeRetElementList"].Add(name); });
            }
            if (iterate) {
                services::errorState().ErrNum = 0;
                Handled([&] { (*query)["iterator"].SetValue(std::string("Start")); });
                if (services::errorState().ErrNum != 0) {
                    iterate = false;
                } else {
                    Handled([&] {
                        ListFilter(*query)["MaxReturned"].SetValue(batch);
                    });
                }
            }
            std::string iterator_id;
            int remaining = 1;
            bool retry = false;
            while (remaining != 0 && !retry) {
                std::shared_ptr<const sdk::Object> items;
                int code = 0;
                Handled([&] {
                    responseStatus().MsgSetRs = s.SessionManagerObj->DoRequests(*s.MsgSetRq);
                    code = TakeFirstResponse(*responseStatus().MsgSetRs, "Item Query");
                    const sdk::Response& response = responseStatus().MsgSetRs->GetResponseList().GetAt(0);
                    items = response.Detail();
                    if (iterate) {
                        iterator_id = response.IteratorID();
                        remaining = response.IteratorRemainingCount();
                    }
                });
                if (code == 1) return result;
                // 500: some of the items could not be returned; those that came are kept, or a
                // subtotal or sales tax item missing from the cache would be moved by Sort.
                if (code == 500)
                    TracePartialList("Item Query Sub", items.get(), "items");
                if (code > 0 && code != 500) {
                    services::fnDebug("Item " + a.ItemFullName + " could not be retried from QuickBooks\r\nError = " +
                                      std::to_string(code) + " " + responseStatus().StatusMessage);
                    services::fnDebug(s.MsgSetRq->ToXMLString());
                    services::fnDebug(responseStatus().MsgSetRs->ToXMLString());
                    if (code == NoPermissionStatus && !retried) {
                        retried = true;
                        ShowPermissionRetry();
                        with_include_list = true;
                        retry = true;
                        continue;
                    }
                    ReportStatus();
                    return result;
                }
                if (items) {
                    result = true;
                    for (int i = 0; i < items->Count(); ++i) {
                        const auto element = items->GetAt(i);
                        if (a.ORItemRetOut) *a.ORItemRetOut = element;
                        if (a.ItemTypeOut) *a.ItemTypeOut = element->OrType();
                        std::shared_ptr<const sdk::Object> record;
                        const bool stored = !cached_match && a.AddToCache &&
                                            PutItemIntoItemX(element, !selection, &record);
                        if (a.ItemRetOut) *a.ItemRetOut = stored ? record : nullptr;
                    }
                }
                if (!iterate) break;
                continuation = true;
                Handled([&] {
                    s.MsgSetRq->ClearRequests();
                    s.MsgSetRq->SetOnError(0);
                    query = s.MsgSetRq->Append("ItemQueryRq");
                    (*query)["iterator"].SetValue(std::string("Continue"));
                    (*query)["iteratorID"].SetValue(iterator_id);
                    ListFilter(*query)["MaxReturned"].SetValue(batch);
                });
            }
            if (!retry) break;
        }
        services::fnDebug("Item Query Sub Exit");
    } catch (const services::ProcedureEnded&) {
    }
    return result;
}

}  // namespace qb
