#include "test_environment.h"

#include <fstream>
#include <random>
#include <sstream>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "platform/forms.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/registry_access.h"
#include "services/settings.h"
#include "services/trace.h"
#include "qb/company.h"
#include "qb/custom_fields.h"
#include "qb/customers.h"
#include "qb/session.h"
#include "qb/item_cache.h"
#include "qb/items_iif.h"
#include "qb/sales_tax_codes.h"
#include "qb/template_list.h"
#include "screen/auxiliary.h"
#include "screen/keyboard.h"
#include "screen/screen_read.h"
#include "screen/window_search.h"
#include "sort/adapters.h"
#include "sort/line_weights.h"
#include "sort/sort_command.h"
#include "startup/main_form_load.h"
#include "startup/startup.h"
#include "txn/data_ext.h"
#include "txn/txn_mod.h"
#include "txn/txn_query.h"

namespace testsupport {

void ResetModuleState() {
    platform::ResetForms();
    app::ResetMainWindow();
    app::ResetDialogs();
    services::ResetErrorState();
    services::ResetTraceState();
    services::ResetFolders();
    services::ResetSettingsSave();
    services::ResetRegistryAccess();
    services::ResetIniReader();
    qb::ResetSessionState();
    qb::ResetCompanyRecord();
    qb::ResetCustomFieldDefs();
    qb::ResetTemplateList();
    qb::ResetCustomers();
    qb::ResetItemX();
    qb::ResetItemsIIFLists();
    qb::ResetSalesTaxCodeTable();
    txn::ResetTxnCollections();
    txn::ResetKeptModRqs();
    txn::ResetDataExtBatch();
    screen::ResetScreenRead();
    screen::ResetAuxiliaryScreen();
    screen::ResetKeySending();
    screen::ResetWindowSearch();
    sort::ResetCurrentTxn();
    sort::ResetSortCommand();
    sort::ResetLineWeights();
    startup::ResetMainFormState();
    startup::ResetStartUp();
}

ProgramTest::ProgramTest()
    : boxes([](const std::string& why) { ADD_FAILURE() << why; }),
      seams_(platform::Seams{&clock, &boxes, &events, &process, &files, &environment, &registry,
                             &display, &launcher}) {
    platform::SeedWindows7(registry, "kim");
    ResetModuleState();
}

ProgramTest::~ProgramTest() {
    EXPECT_EQ(boxes.Pending(), 0u) << "expected message boxes were never shown";
    ResetModuleState();
}

std::vector<std::string> ProgramTest::TraceLines() {
    std::vector<std::string> lines;
    const std::string text = files.ReadAll(services::traceState().LogPath);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

bool ProgramTest::Traced(const std::string& message) {
    for (const std::string& line : TraceLines())
        if (line.find(message) != std::string::npos) return true;
    return false;
}

TempFolder::TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("corvantix-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::filesystem::path SourcePath(const std::string& relative) {
    return std::filesystem::path(CORVANTIX_SOURCE_DIR) / relative;
}

}  // namespace testsupport
