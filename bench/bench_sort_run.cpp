// A whole Sort of one invoice of N lines on the simulated package, from the query by its number
// to the redisplay, with the lines ordered by item name and description: the CPU of each phase
// and the peak resident size, in counters (milliseconds, megabytes). peak_growth_mb is how far
// the resident size rose above where it stood when the Sort began; memory freed by an earlier
// run and kept by the allocator hides part of it, so run one configuration per process
// (--benchmark_filter) to read it. The clock is a manual one,
// so the waits the run must make cost nothing. The second argument says whether the line custom
// fields are copied (every third line has one), so the two runs can be set side by side.
//
// Phases, by where the run reaches the package: query (the query sent and its answer read),
// keys_and_order (the lines' keys, their order and the modify request with its text), modify
// (the package's answer and its line collection), custom_fields (the batch and its answers),
// display (the display request).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "large_invoice.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/qbsim/simulator.h"
#include "platform/sdk/session_manager.h"
#include "platform/seams.h"
#include "qb/session.h"
#include "screen/screen_read.h"
#include "sort/adapters.h"
#include "sort/rewrite.h"
#include "txn/data_ext.h"
#include "txn/txn_mod.h"
#include "txn/txn_query.h"

namespace {

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}

// Starts a new peak of the resident size (Linux keeps it until told).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The simulated package, with the CPU time at which each request reached it.
class TimedPackage final : public sdk::RequestProcessor {
public:
    struct Arrival {
        std::string request;  // the first request element's name
        double at_ms;
        std::size_t answer_bytes;
    };

    explicit TimedPackage(std::shared_ptr<qbsim::Simulator> package) : package_(std::move(package)) {}

    void OpenConnection(const std::string& id, const std::string& name) override {
        package_->OpenConnection(id, name);
    }
    std::string BeginSession(const std::string& file, int mode) override {
        return package_->BeginSession(file, mode);
    }
    std::string GetCurrentCompanyFileName(const std::string& ticket) override {
        return package_->GetCurrentCompanyFileName(ticket);
    }
    std::string ProcessRequest(const std::string& ticket, std::string xml) override {
        auto first = FirstRequest(xml);
        const double at = CpuMs();
        std::string answer = package_->ProcessRequest(ticket, std::move(xml));
        arrivals.push_back({std::move(first), at, answer.size()});
        return answer;
    }
    void EndSession(const std::string& ticket) override { package_->EndSession(ticket); }
    void CloseConnection() override { package_->CloseConnection(); }

    std::vector<Arrival> arrivals;

private:
    static std::string FirstRequest(const std::string& xml) {
        const std::size_t messages = xml.find("<QBXMLMsgsRq");
        const std::size_t start = xml.find('<', xml.find('>', messages) + 1) + 1;
        return xml.substr(start, xml.find_first_of(" >/", start) - start);
    }
    std::shared_ptr<qbsim::Simulator> package_;
};

struct Phases {
    double query = 0, keys_and_order = 0, modify = 0, custom_fields = 0, display = 0;
};

void BM_WholeSortOnThePackage(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const bool copy_fields = state.range(1) != 0;
    const bench::LargeInvoice invoice = bench::MakeLargeInvoice(lines, true);
    platform::ManualClock clock;
    platform::ScriptedMessageBoxes boxes(
        [&](const std::string& why) { state.SkipWithError(("a message box: " + why).c_str()); });
    platform::ScopedSeams seams({.clock = &clock, .boxes = &boxes});

    Phases total;
    double peak_growth_mb = 0, peak_mb = 0;
    std::size_t answer_bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // What a Sort reads and writes, as at the program's start; each run opens a session
        // with its own package.
        qb::ResetSessionState();
        txn::ResetTxnCollections();
        txn::ResetKeptModRqs();
        txn::ResetDataExtBatch();
        sort::ResetCurrentTxn();
        platform::ResetForms();
        platform::Form& main = platform::frmMain();
        main.Get("cboSortField", 0).text = "Item Name";
        main.Get("cboSortField", 1).text = "Desc";
        main.Get("chkSKIPCFs").value = copy_fields ? 0 : 1;
        auto timed = std::make_shared<TimedPackage>(std::make_shared<qbsim::Simulator>(
            qbsim::Company::Parse(invoice.company_text)));
        sdk::ScopedPackage installed([&] { return timed; });
        qb::QBOpen(2);
        screen::ScreenRead& screen = screen::screenRead();
        screen.TrnsWindowCaption = "Create Invoices";
        screen.ScreenCustomer = invoice.customer;
        timed->arrivals.clear();
        const double rss_before = StatusMb("VmRSS");
        ResetPeak();
        state.ResumeTiming();

        const double start = CpuMs();
        sort::CurrentTxn& txn = sort::currentTxn();
        if (!sort::OrderQuerySub(invoice.ref_number)) state.SkipWithError("query failed");
        txn.TrnsObjRet = txn.TrnsCollection->front();
        txn.CurTxnID = (*txn.TrnsObjRet)["TxnID"].GetAsString();
        qb::recordIds().LastEditSequence = (*txn.TrnsObjRet)["EditSequence"].GetAsString();
        const double queried = CpuMs();
        if (!sort::DoSortTrans()) state.SkipWithError("the Sort failed");
        const double done = CpuMs();

        state.PauseTiming();
        // The arrivals after the query: the modify, the custom-field sends, the display.
        const auto& arrivals = timed->arrivals;
        double modify_at = done, fields_at = done, display_at = done;
        for (const auto& a : arrivals) {
            if (a.request == "InvoiceQueryRq") answer_bytes = a.answer_bytes;
            if (a.request == "InvoiceModRq") modify_at = a.at_ms;
            if (a.request.rfind("DataExt", 0) == 0 && fields_at == done) fields_at = a.at_ms;
            if (a.request == "TxnDisplayModRq") display_at = a.at_ms;
        }
        if (fields_at == done) fields_at = display_at;
        total.query += queried - start;
        total.keys_and_order += modify_at - queried;
        total.modify += fields_at - modify_at;
        total.custom_fields += display_at - fields_at;
        total.display += done - display_at;
        peak_mb = std::max(peak_mb, StatusMb("VmHWM"));
        peak_growth_mb = std::max(peak_growth_mb, StatusMb("VmHWM") - rss_before);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["query_ms"] = total.query / runs;
    state.counters["keys_and_order_ms"] = total.keys_and_order / runs;
    state.counters["modify_ms"] = total.modify / runs;
    state.counters["custom_fields_ms"] = total.custom_fields / runs;
    state.counters["display_ms"] = total.display / runs;
    state.counters["peak_rss_mb"] = peak_mb;
    state.counters["peak_growth_mb"] = peak_growth_mb;
    state.counters["answer_mb"] = static_cast<double>(answer_bytes) / (1024 * 1024);
}
BENCHMARK(BM_WholeSortOnThePackage)
    ->ArgsProduct({{1000, 10000, 30000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
