#include "sort/sort_command.h"

#include <cmath>
#include <limits>

#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/customers.h"
#include "qb/session.h"
#include "screen/keyboard.h"
#include "screen/screen_read.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/message_box.h"
#include "services/numeric.h"
#include "services/trace.h"
#include "sort/transaction_run.h"

namespace sort {

namespace {

SortCommand& State() {
    static SortCommand state;
    return state;
}

// The settings a run obeys, read once at its start: a change made while window events run
// mid-run applies from the next run.
struct RunOptions {
    bool use_send_msg = true;
    bool skip_customer_query = false;
    bool close_qb_each_time = false;
    bool trace_msg = false;
    bool phase_one_only = false;
};

RunOptions ReadRunOptions() {
    platform::Form& main = platform::frmMain();
    const platform::Control& options = main.Get("lstOptionsInternal");
    RunOptions o;
    o.use_send_msg = main.Get("chkDontUseSendMsg").value != 1 || services::folders().IsVistaOrLater;
    o.skip_customer_query = main.Get("chkSkipCustomerQueryEachTime").value == 1;
    o.close_qb_each_time = options.IsItemChecked("Close QB Each Time");
    o.trace_msg = options.IsItemChecked("TraceMsg");
    o.phase_one_only = options.IsItemChecked("Phase One Only");
    return o;
}

RunOptions& Options() {
    static RunOptions options;
    return options;
}

platform::Control& StatusLine() { return platform::frmMain().Get("lblCopyright"); }
void SetBusy(bool busy) { platform::frmMain().busy_cursor = busy; }

// A phase's run-time error: reported in a box titled with the error's description.
bool PhaseError(const std::exception& e, const char* words, const std::string& prefix = "") {
    services::RecordError(e, words);
    services::ErrorState& err = services::errorState();
    err.LastMsg = prefix + err.LastMsg;
    services::fnDebug(err.LastMsg);
    err.MsgAnswer = services::MyMsgBox(err.LastMsg, platform::box::Information, err.ErrDesc,
                                       services::ReportColour)
                        .value_or(0);
    SetBusy(false);
    return false;
}

// The customer read from the screen, looked up in the cache and refreshed from the package.
bool RefreshCustomer(const std::string& screen_customer) {
    qb::Customers& c = qb::customers();
    auto& cache = *c.CustomerCache;
    auto cached = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (qb::GetQBValue((*it)->Find("FullName")) == screen_customer) {
            cached = it;
            c.CustomerRetObj = *it;
            break;
        }
    }
    const bool found = cached != cache.end();
    if (!(Options().skip_customer_query && found)) {
        const std::string list_id = found ? qb::GetQBValue((*cached)->Find("ListID")) : "";
        if (!qb::CustomerQuerySub(screen_customer, "", list_id, true, "100")) {
            services::fnDebug("Pre Process Customer not found QB");
            services::Notice("Customer not found in QuickBooks\xC2\xAE");
            return false;
        }
    }
    if (found) {
        *cached = c.CustomerRetObj;
    } else {
        cache.push_back(c.CustomerRetObj);
    }
    return true;
}

bool IsNoNumber(const std::string& number) {
    return number.empty() || number == "none" || number == screen::NoNumberResult;
}

}  // namespace

SortCommand& sortCommand() { return State(); }
void ResetSortCommand() {
    State() = SortCommand{};
    Options() = RunOptions{};
}

const std::string& RestingText() { return platform::ProgramVersion().legal_notice; }

void cmdGo_Click() {
    platform::Control& go = platform::frmMain().Get("cmdGo");
    go.enabled = false;
    State().RunInProgress = true;
    services::fnDebug("cmd Go entered");
    services::errorState().ErrCounts.fill(0);
    StatusLine().text = RestingText();
    Options() = ReadRunOptions();
    screen::keySending().UseSendMsg = Options().use_send_msg;

    if (PreProcess()) {
        if (!Options().phase_one_only) ProcessTheScreen();
    } else if (StatusLine().text == RestingText()) {
        StatusLine().text = "PreProcess failed";
    }
    go.enabled = true;
    if (!services::errorState().DebugMode) StatusLine().text = RestingText();
    SetBusy(false);
    State().RunInProgress = false;
    if (State().EndRequested) services::CloseEnd();
}

bool PreProcess() {
    return services::Guarded(
        [&] {
            SortCommand& s = State();
            s.StopRequested = false;
            StatusLine().text = "Pre Process";
            SetBusy(true);
            platform::events().DoEvents();
            if (s.StopRequested) {
                s.StopRequested = false;
                platform::frmMain().Get("cmdStop").caption = "Stop";
                StatusLine().text = "Stopped (1)";
                return false;
            }
            s.TrnsNo = screen::GetTrnsNo();
            const std::string customer = screen::screenRead().ScreenCustomer;
            if (s.TrnsNo.empty() && customer.empty()) {
                SetBusy(false);
                return false;
            }
            if (customer.empty()) {
                services::Notice(
                    "No customer or Transaction Window found or is not open or is hidden");
                SetBusy(false);
                return false;
            }
            if (!RefreshCustomer(customer)) return false;

            const double number = services::Val(s.TrnsNo);
            if (number < std::numeric_limits<int32_t>::min() ||
                number > std::numeric_limits<int32_t>::max())
                throw platform::RunTimeError(platform::errnum::Overflow, "Overflow");
            if (std::trunc(number) < 0) {
                SetBusy(false);
                StatusLine().text = "EstN < 0";
                return false;
            }
            // Without a number the run would look for a transaction that is not the one on the
            // screen: it stops before the form is closed, and nothing is changed.
            if (IsNoNumber(s.TrnsNo)) {
                services::errorState().LastMsg = "Pgm err - no Trns No";
                services::fnDebug(services::errorState().LastMsg);
                services::Notice(
                    "The transaction number could not be read from the open form. "
                    "Nothing was changed.");
                SetBusy(false);
                return false;
            }
            const std::string& title = screen::screenRead().QBAppTitle;
            if (!screen::MyAppActivate(title, screen::ActivationRetryMs, 1)) {
                services::CloseWMsg("Can not find app screen51 " + title);
                return false;
            }
            return DoBackGround(s.TrnsNo, customer);
        },
        [](const std::exception& e) { return PhaseError(e, "Do the screen"); });
}

bool ProcessTheScreen() {
    return services::Guarded(
        [&] {
            services::ErrorState& err = services::errorState();
            if (err.DebugMode) {
                err.LastMsg = "PTS Start ";
                if (Options().trace_msg) StatusLine().text = err.LastMsg;
                if (platform::frmInternal().Get("chkExitAtProExit").value == 1)
                    services::BreakIfDebugging();
            }
            screen::MySendKey("%" + screen::screenRead().CustomerFieldKey, true, false);
            SetBusy(false);
            if (Options().close_qb_each_time) qb::QBClose();
            return true;
        },
        [](const std::exception& e) {
            const bool bad_data = services::ErrorNumber(e) == platform::errnum::InvalidProcedureCall;
            return PhaseError(e, "Process the screen",
                              bad_data ? "Can't get valid data from screen\r\n" : "");
        });
}

void RequestProgramEnd() {
    if (State().RunInProgress) {
        State().EndRequested = true;
        return;
    }
    services::CloseEnd();
}

}  // namespace sort
