#include "test_environment.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/forms.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/trace.h"
#include "qb/company.h"
#include "qb/custom_fields.h"
#include "qb/customers.h"
#include "qb/session.h"
#include "qb/item_cache.h"
#include "qb/template_list.h"
#include "screen/keyboard.h"
#include "screen/screen_read.h"
#include "screen/window_search.h"
#include "sort/adapters.h"
#include "sort/sort_command.h"
#include "txn/data_ext.h"
#include "txn/txn_mod.h"
#include "txn/txn_query.h"

namespace testsupport {

namespace {
void ResetModuleState() {
    platform::ResetForms();
    services::ResetErrorState();
    services::ResetTraceState();
    services::ResetFolders();
    services::ResetSettingsSave();
    services::ResetIniReader();
    qb::ResetSessionState();
    qb::ResetCompanyRecord();
    qb::ResetCustomFieldDefs();
    qb::ResetTemplateList();
    qb::ResetCustomers();
    qb::ResetItemX();
    txn::ResetTxnCollections();
    txn::ResetKeptModRqs();
    txn::ResetDataExtBatch();
    screen::ResetScreenRead();
    screen::ResetKeySending();
    screen::ResetWindowSearch();
    sort::ResetCurrentTxn();
    sort::ResetSortCommand();
}
}  // namespace

ProgramTest::ProgramTest()
    : boxes([](const std::string& why) { ADD_FAILURE() << why; }),
      seams_(platform::Seams{&clock, &boxes, &events, &process, &files, &environment, &registry}) {
    platform::SeedWindows7(registry, "kim");
    ResetModuleState();
}

ProgramTest::~ProgramTest() {
    EXPECT_EQ(boxes.Pending(), 0u) << "expected message boxes were never shown";
    ResetModuleState();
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
