// Start-up from the program's entry to the main form shown, over a company of 20 000 items and
// 40 000 customers (and a small one of 500 and 1 000) with both bypass switches cleared (every
// list is loaded in batches of 500).
// The simulated package's own work (answering each request) and the waits the program must make
// are measured apart from the program's part; beside it, in the same run, pugixml parses the
// text of the same answers alone, the floor for reading them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/simulator.h"
#include "platform/registry.h"
#include "platform/sdk/session_manager.h"
#include "platform/seams.h"
#include "qb/customers.h"
#include "qb/item_cache.h"
#include "startup/startup.h"
#include "test_environment.h"

namespace {

using Clock = std::chrono::steady_clock;

using testsupport::PublicWorkFolder;

// The package, timed: every answer's time and text are kept.
class TimedPackage final : public sdk::RequestProcessor {
    template <class Call>
    auto Timed(Call&& call) -> decltype(call()) {
        const auto start = Clock::now();
        struct AddOnExit {
            Clock::duration& into;
            Clock::time_point start;
            ~AddOnExit() { into += Clock::now() - start; }
        } add{spent, start};
        return call();
    }

public:
    explicit TimedPackage(std::shared_ptr<qbsim::Simulator> simulator) : simulator_(std::move(simulator)) {}
    void OpenConnection(const std::string& id, const std::string& name) override {
        Timed([&] { simulator_->OpenConnection(id, name); });
    }
    std::string BeginSession(const std::string& file, int mode) override {
        return Timed([&] { return simulator_->BeginSession(file, mode); });
    }
    std::string GetCurrentCompanyFileName(const std::string& ticket) override {
        return Timed([&] { return simulator_->GetCurrentCompanyFileName(ticket); });
    }
    std::string ProcessRequest(const std::string& ticket, std::string xml) override {
        // The copy kept for the parse beside is the bench's own work: it is not the program's.
        return Timed([&] {
            answers.push_back(simulator_->ProcessRequest(ticket, std::move(xml)));
            return answers.back();
        });
    }
    void EndSession(const std::string& ticket) override { Timed([&] { simulator_->EndSession(ticket); }); }
    void CloseConnection() override { Timed([&] { simulator_->CloseConnection(); }); }

    Clock::duration spent{};
    std::vector<std::string> answers;

private:
    std::shared_ptr<qbsim::Simulator> simulator_;
};

qbsim::Company LargeCompany(int64_t items, int64_t customers) {
    qbsim::Company company = qbsim::Company::Load(qbsim::CompanyFilePath());
    pugi::xml_node root = company.Root();
    pugi::xml_node item = root.child("ItemServiceRet");
    while (item && item.child("ParentRef")) item = item.next_sibling("ItemServiceRet");
    for (int64_t i = 0; i < items; ++i) {
        pugi::xml_node copy = root.insert_copy_after(item, item);
        const std::string name = "Service " + std::to_string(i);
        copy.child("ListID").text().set(("S" + std::to_string(i) + "-1767225600").c_str());
        copy.child("Name").text().set(name.c_str());
        if (copy.child("FullName")) copy.child("FullName").text().set(name.c_str());
    }
    const pugi::xml_node customer = root.child("CustomerRet");
    for (int64_t i = 0; i < customers; ++i) {
        pugi::xml_node copy = root.insert_copy_after(customer, customer);
        const std::string name = "Customer " + std::to_string(i);
        copy.child("ListID").text().set(("C" + std::to_string(i) + "-1767225600").c_str());
        copy.child("Name").text().set(name.c_str());
        copy.child("FullName").text().set(name.c_str());
    }
    return company;
}

std::string SettingsFile() {
    std::string text =
        testsupport::ReadFile(testsupport::SourcePath("tests/services/data/design_settings.ini"));
    for (const char* key : {"chkBypassItemsQuery=", "chkBypassCustomerQuery="}) {
        const size_t at = text.find(key) + std::string(key).size();
        text[at] = '0';
    }
    return text;
}

void StartUp(benchmark::State& state) {
    const auto simulator =
        std::make_shared<qbsim::Simulator>(LargeCompany(state.range(0), state.range(1)));
    const std::string settings = SettingsFile();
    double program_ms = 0, package_ms = 0, parse_ms = 0, waits_ms = 0;
    size_t customers = 0;
    int32_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::ManualClock clock;
        platform::ScriptedMessageBoxes boxes([](const std::string& why) { throw std::runtime_error(why); });
        platform::NullEventPump events;
        platform::TestProcessControl process;
        platform::MemoryFileSystem files;
        platform::Environment environment = platform::Environment::Windows7("kim");
        platform::MemoryRegistry registry;
        platform::SeedWindows7(registry, "kim");
        platform::FixedScreen screen(1920, 1080);
        platform::ScopedSeams seams(platform::Seams{&clock, &boxes, &events, &process, &files,
                                                    &environment, &registry, &screen});
        platform::LayOutWindowsFolders(files, environment);
        files.AddFolder(testsupport::PublicMakerFolder);
        files.AddFolder(PublicWorkFolder);
        files.AddFile(std::string(PublicWorkFolder) + "Corvantix.ini", settings);
        testsupport::ResetModuleState();
        auto timed = std::make_shared<TimedPackage>(simulator);
        sdk::ScopedPackage installed([timed] { return timed; });
        state.ResumeTiming();

        const auto start = Clock::now();
        startup::Main();
        const auto whole = Clock::now() - start;

        state.PauseTiming();
        const auto parse_start = Clock::now();
        for (const std::string& answer : timed->answers) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(answer.data(), answer.size()));
        }
        parse_ms += std::chrono::duration<double, std::milli>(Clock::now() - parse_start).count();
        package_ms += std::chrono::duration<double, std::milli>(timed->spent).count();
        program_ms += std::chrono::duration<double, std::milli>(whole - timed->spent).count();
        waits_ms += static_cast<double>(clock.TotalSleptMs());
        customers = qb::customers().CustomerCache->size();
        items = qb::itemX().ItemXCount;
        testsupport::ResetModuleState();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["program_ms"] = program_ms / runs;
    state.counters["package_ms"] = package_ms / runs;
    state.counters["mandated_waits_ms"] = waits_ms / runs;
    state.counters["pugixml_parse_ms"] = parse_ms / runs;
    state.counters["program_per_parse"] = program_ms / parse_ms;
    state.counters["customers"] = static_cast<double>(customers);
    state.counters["items"] = static_cast<double>(items);
}

}  // namespace

BENCHMARK(StartUp)
    ->Args({20000, 40000})
    ->Args({500, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
