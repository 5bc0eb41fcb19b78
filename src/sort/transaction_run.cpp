#include "sort/transaction_run.h"

#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "qb/request.h"
#include "qb/session.h"
#include "screen/keyboard.h"
#include "screen/screen_read.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/trace.h"
#include "sort/adapters.h"
#include "sort/rewrite.h"
#include "sort/sort_step.h"

namespace sort {

namespace {

// One step of the run under its error handling: a member the record lacks is passed over and the
// run goes on; any other failure is reported and ends the run (services::ProcedureEnded).
template <class Step>
void RunStep(Step&& step) {
    SortStep(std::forward<Step>(step), "Do Back Ground");
}

void Report(const std::string& text) {
    services::errorState().LastMsg = text;
    services::PromptExit("INFO");
}

// How many kinds of sales form are open, after the form handles are refreshed.
int OpenSalesKinds() {
    int open = 0;
    RunStep([&] {
        screen::GetTrnsWindows();
        const screen::ScreenRead& s = screen::screenRead();
        open = (s.InvoiceHwnd != 0) + (s.SalesOrderHwnd != 0) + (s.SalesReceiptHwnd != 0) +
               (s.EstimateHwnd != 0);
    });
    return open;
}

constexpr const char* OnlyOneKind = "Only 1 order type of transaction is supported";

// Presses Alt+A until the package has saved and closed the form. The run stops when a second
// kind of form opens, when the package is no longer in front (the key routine says so), or when
// the form is still open after the last press.
bool CloseTheForm() {
    platform::Control& status = platform::frmMain().Get("lblCopyright");
    const int32_t colour = status.fore_color;
    for (int presses = 0;;) {
        const int open = OpenSalesKinds();
        if (open >= 2) {
            services::Notice(OnlyOneKind);
            return false;
        }
        if (open == 0) break;
        if (presses == MaxClosePresses) {
            Report("Cannot save transaction");
            return false;
        }
        platform::clock().SleepMs(CloseWaitMs);
        bool sent = false;
        RunStep([&] { sent = screen::MySendKey("%a", true, false); });
        if (!sent) return false;
        ++presses;
        status.fore_color = services::ReportColour;
        status.text = "Cannot save";
    }
    status.fore_color = colour;
    return true;
}

}  // namespace

bool DoBackGround(const std::string& pRefNo, const std::string& pCust) {
    try {
        const int open = OpenSalesKinds();
        if (open >= 2) {
            services::Notice(OnlyOneKind);
            return false;
        }
        if (open == 0) {
            services::Notice("There is on order type of transaction opened");
            return false;
        }
        RunStep([] {
            services::fnDebug("Do back Ground -Getting AppActivate ");
            const std::string& title = screen::screenRead().QBAppTitle;
            if (!screen::MyAppActivate(title, screen::ActivationRetryMs, 1))
                throw platform::RunTimeError(platform::errnum::InvalidProcedureCall,
                                             "QuickBooks\xC2\xAE could not be brought to the "
                                             "front: no window titled " +
                                                 title);
            platform::events().DoEvents();
        });
        if (!CloseTheForm()) return false;
        platform::frmMain().Get("lblCopyright").text = "Getting and moding trans " + pRefNo;

        bool found = false;
        RunStep([&] { found = OrderQuerySub(pRefNo); });
        const std::string about = KindWord() + " " + pRefNo + " for cust " + pCust;
        if (!found) {
            Report(about + " was not found");
            return false;
        }
        CurrentTxn& txn = currentTxn();
        if (!txn.TrnsCollection || txn.TrnsCollection->empty()) {
            Report(about + " Trans Collection count is zero ");
            return false;
        }
        services::fnDebug("Do back Ground - Trns Obj Ret ");
        if (txn.TrnsCollection->size() > 1) {
            Report(about + " has more than 1 transactions with the same #, count=" +
                   std::to_string(txn.TrnsCollection->size()));
            return false;
        }
        services::fnDebug("Do Back Ground setting Trns obj Ret ");
        txn.TrnsObjRet = txn.TrnsCollection->front();
        if (!txn.TrnsObjRet) {
            services::Notice("Order Query Sub Failed somehow, TrnsObjRet is nothing ");
            return false;
        }
        std::string customer;
        RunStep([&] {
            txn.CurTxnID = (*txn.TrnsObjRet)["TxnID"].GetAsString();
            qb::recordIds().LastEditSequence = (*txn.TrnsObjRet)["EditSequence"].GetAsString();
            const sdk::Object& ref = (*txn.TrnsObjRet)["CustomerRef"];
            qb::recordIds().CustomerListID = qb::GetQBValue(ref.Find("ListID"));
            customer = qb::GetRefFullName(&ref);
        });
        // The number alone does not prove it is the transaction on the screen: one of another
        // customer with the same number must never be rewritten.
        if (customer != pCust) {
            Report(about + " belongs to customer " + customer + "; nothing was changed");
            return false;
        }
        DoSortTrans();
        return true;
    } catch (const services::ProcedureEnded&) {
        return false;
    }
}

}  // namespace sort
