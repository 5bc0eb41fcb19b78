#include "qb/customers.h"

#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "qb/query_handling.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/numeric.h"
#include "services/trace.h"

namespace qb {

namespace {

Customers& State() {
    static Customers state;
    return state;
}

template <class Step>
void Handled(Step&& step) {
    HandledStep("Customer Query Sub", "ERROR", InDebugger::Retry, step);
}

}  // namespace

Customers& customers() { return State(); }
void ResetCustomers() { State() = Customers{}; }

bool CustomerQuerySub(const std::string& QueryName, const std::string& MatchCriterion,
                      const std::string& QueryListID, bool AllowIterate,
                      const std::string& MaxReturned, SdkCollection* CustomerColl) {
    Customers& c = State();
    bool result = false;
    // Failures are handled here until the first record has been taken; after that they go to
    // the caller.
    auto step = [&](auto&& action) {
        if (result) {
            action();
        } else {
            Handled(action);
        }
    };
    try {
        step([&] { services::fnDebug("Customer Query Sub " + QueryName); });
        step([&] { QBOpen(2); });
        if (CustomerColl) services::ClearCollection(*CustomerColl);
        bool iterate = false;
        step([&] {
            iterate = QueryListID.empty() && QueryName.empty() &&
                      services::Val(platform::frmMain().Get("lblIterationMax").text) != 0 &&
                      AllowIterate;
        });
        sdk::RequestMsgSet* set = nullptr;
        step([&] {
            set = &Required(session().ListMsgSetRq);
            set->ClearRequests();
            set->SetOnError(1);
            c.CustomerQueryRq = set->Append("CustomerQueryRq");
        });
        step([&] {
            sdk::Object& selection = (*c.CustomerQueryRq)["ORCustomerListQuery"];
            if (!QueryListID.empty()) {
                selection["ListIDList"].Add(QueryListID);
            } else if (!QueryName.empty() && !MatchCriterion.empty()) {
                sdk::Object& filter = selection["CustomerListFilter"]["ORNameFilter"]["NameFilter"];
                filter["MatchCriterion"].SetValue(services::WholeNumberPart(MatchCriterion));
                filter["Name"].SetValue(QueryName);
            } else if (!QueryName.empty()) {
                selection["FullNameList"].Add(QueryName);
            }
        });
        if (iterate) {
            services::errorState().ErrNum = 0;
            step([&] { (*c.CustomerQueryRq)["iterator"].SetValue(std::string("Start")); });
            if (services::errorState().ErrNum != 0) {
                iterate = false;  // the version takes no iterator: one request for all
            } else {
                step([&] {
                    (*c.CustomerQueryRq)["ORCustomerListQuery"]["CustomerListFilter"]["MaxReturned"]
                        .SetValue(services::WholeNumberPart(MaxReturned));
                });
            }
        }
        std::string iterator_id;
        int32_t remaining = 1;  // a company may have more than 32 767 customers left to send
        while (remaining != 0) {
            std::shared_ptr<sdk::ResponseMsgSet> answer;
            step([&] {
                (*c.CustomerQueryRq)["OwnerIDList"].Add(std::string("0"));
                answer = session().SessionManagerObj->DoRequests(*set);
                responseStatus().ListMsgSetRs = answer;
                TakeFirstResponse(*answer, "Custome Query");
                const sdk::Response& response = answer->GetResponseList().GetAt(0);
                c.CustomerRetListObj = response.Detail();
                if (iterate) {
                    iterator_id = response.IteratorID();
                    remaining = response.IteratorRemainingCount();
                }
            });
            // 500: some customers could not be returned; those that came are kept.
            if (responseStatus().StatusCode == 500)
                TracePartialList("Customer Query Sub", c.CustomerRetListObj.get(), "customers");
            if (!c.CustomerRetListObj) {
                services::fnDebug("Customer Query Sub no customer ret list ");
                break;
            }
            for (int i = 0; i < c.CustomerRetListObj->Count(); ++i) {
                step([&] {
                    c.CustomerRetObj = c.CustomerRetListObj->GetAt(i);
                    if (CustomerColl) (*CustomerColl)->push_back(c.CustomerRetObj);
                    result = true;
                });
                RecordIds& ids = recordIds();
                ids.CustomerListID = (*c.CustomerRetObj)["ListID"].GetAsString();
                ids.LastEditSequence = (*c.CustomerRetObj)["EditSequence"].GetAsString();
                c.CustomerName = (*c.CustomerRetObj)["Name"].GetAsString();
            }
            if (!iterate) break;
            step([&] {
                set->ClearRequests();
                set->SetOnError(0);
                c.CustomerQueryRq = set->Append("CustomerQueryRq");
                (*c.CustomerQueryRq)["iterator"].SetValue(std::string("Continue"));
                (*c.CustomerQueryRq)["iteratorID"].SetValue(iterator_id);
                (*c.CustomerQueryRq)["ORCustomerListQuery"]["CustomerListFilter"]["MaxReturned"]
                    .SetValue(services::WholeNumberPart(MaxReturned));
            });
        }
        services::fnDebug("Customer Query Sub Exit");
    } catch (const services::ProcedureEnded&) {
    }
    return result;
}

}  // namespace qb
