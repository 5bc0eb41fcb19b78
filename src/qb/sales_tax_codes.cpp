#include "qb/sales_tax_codes.h"

#include "platform/forms.h"
#include "platform/message_box.h"
#include "qb/query_handling.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/trace.h"

namespace qb {

namespace {

SalesTaxCodeTable& State() {
    static SalesTaxCodeTable state;
    return state;
}

// A failure of the query is shown in a plain box; the query then returns what it has.
struct QueryFailed {};

template <class Step>
void Handled(Step&& step) {
    services::Guarded(step, [](const std::exception& e) {
        services::RecordError(e, "Sales Tax Code Query Sub", " err=");
        services::MyMsgBox(services::errorState().LastMsg, platform::box::Critical, std::nullopt,
                           services::ReportColour);
        throw QueryFailed{};
    });
}

}  // namespace

SalesTaxCodeTable& salesTaxCodeTable() { return State(); }
void ResetSalesTaxCodeTable() { State() = SalesTaxCodeTable{}; }

void SeedSalesTaxCodes() {
    SalesTaxCodeTable& t = State();
    t.SalesTaxCodeNames.assign(static_cast<size_t>(t.SalesTaxCodeCount) + 4, "");
    t.SalesTaxCodeNames[0] = "NON";
    t.SalesTaxCodeNames[1] = "TAX";
    t.SalesTaxCodeCount = 2;
}

void AddSalesTaxCodeName(const std::string& name) {
    SalesTaxCodeTable& t = State();
    if (t.SalesTaxCodeCount >= t.UpperBound())
        t.SalesTaxCodeNames.resize(static_cast<size_t>(t.SalesTaxCodeCount) + 4);
    t.SalesTaxCodeNames[static_cast<size_t>(t.SalesTaxCodeCount)] = name;
    ++t.SalesTaxCodeCount;
}

const std::vector<std::string>& SalesTaxCodeIncludeElements() {
    static const std::vector<std::string> names = {"Name", "ListID", "EditSequence", "Desc",
                                                   "IsActive"};
    return names;
}

bool SalesTaxCodeQuerySub(SalesTaxCodeQueryArgs& a) {
    SalesTaxCodeTable& t = State();
    QBSession& s = session();
    bool result = false;
    bool retried = false;
    auto size_outputs = [&](size_t entries) {
        if (a.NamesOut) a.NamesOut->assign(entries, "");
        if (a.SpareOut) a.SpareOut->assign(entries, "");
        if (a.ActiveOut) a.ActiveOut->assign(entries, false);
    };
    try {
        if (a.CodeColl) services::ClearCollection(*a.CodeColl);
        size_outputs(1);
        if (!QBOpen(2)) return false;
        sdk::RequestMsgSet* set = nullptr;
        Handled([&] {
            set = &Required(s.ListMsgSetRq);
            set->ClearRequests();
            t.SalesTaxCodeQueryRq = set->Append("SalesTaxCodeQueryRq");
            sdk::Object& choice = (*t.SalesTaxCodeQueryRq)["ORListQuery"];
            for (std::string* filter : {&a.ActiveFilter1, &a.ActiveFilter2})
                if (!filter->empty()) QBSetVal(choice["ListFilter"]["ActiveStatus"], *filter, false, false, 0);
            QBListAdd(choice["FullNameList"], a.CodeFullName);
            QBListAdd(choice["ListIDList"], a.CodeListID);
        });
        bool with_include_list = false;
        Handled([&] {
            with_include_list = platform::frmInternal().Get("chkDoIncludesRetElementsTaxCodes").value == 1 &&
                                s.QBProductName == "bel" && s.QBMaxXMLVersion.value_or(0) >= 4;
        });
        for (;;) {
            if (with_include_list) {
                Handled([&] {
                    for (const std::string& name : SalesTaxCodeIncludeElements())
                        (*t.SalesTaxCodeQueryRq)["IncludeRetElementList"].Add(name);
                });
            }
            int code = 0;
            Handled([&] {
                responseStatus().ListMsgSetRs = s.SessionManagerObj->DoRequests(*set);
                code = TakeFirstResponse(*responseStatus().ListMsgSetRs, "Salex Tax Code Query");
                t.SalesTaxCodeRetListObj =
                    responseStatus().ListMsgSetRs->GetResponseList().GetAt(0).Detail();
            });
            if (code == 1) return false;
            if (code == 500) {
                // Some codes could not be returned; those that came are kept.
                TracePartialList("Sales Tax Code Query Sub", t.SalesTaxCodeRetListObj.get(), "codes");
                if (!t.SalesTaxCodeRetListObj) return false;
            } else if (code > 0) {
                services::fnDebug(set->ToXMLString(), 5, true);
                services::fnDebug(responseStatus().ListMsgSetRs->ToXMLString(), 5, true);
                if (code == NoPermissionStatus && !retried) {
                    retried = true;
                    ShowPermissionRetry();
                    with_include_list = true;
                    continue;
                }
                ReportStatus();
                return false;
            }
            break;
        }
        Handled([&] {
            const int n = Required(t.SalesTaxCodeRetListObj).Count();
            size_outputs(static_cast<size_t>(n) + 1);
            for (int i = 0; i < n; ++i) {
                t.SalesTaxCodeRetObj = t.SalesTaxCodeRetListObj->GetAt(i);
                const std::string name = GetQBValue(t.SalesTaxCodeRetObj->Find("Name"));
                const sdk::Object* active = t.SalesTaxCodeRetObj->Find("IsActive");
                result = true;
                if (a.CodeColl) (*a.CodeColl)->push_back(t.SalesTaxCodeRetObj);
                if (a.NamesOut) (*a.NamesOut)[static_cast<size_t>(i)] = name;
                if (a.ActiveOut) {
                    const sdk::Value flag = active ? active->GetValue() : sdk::Value{};
                    (*a.ActiveOut)[static_cast<size_t>(i)] =
                        std::holds_alternative<bool>(flag) && std::get<bool>(flag);
                }
            }
        });
    } catch (const QueryFailed&) {
    }
    return result;
}

}  // namespace qb
