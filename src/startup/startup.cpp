#include "startup/startup.h"

#include "startup/main_form_load.h"
#include "platform/forms.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/item_cache.h"
#include "qb/items_iif.h"
#include "qb/sales_tax_codes.h"
#include "screen/auxiliary.h"
#include "screen/screen_read.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/working_folders.h"
#include "services/trace.h"

namespace startup {

namespace {

StartUp& State() {
    static StartUp state;
    return state;
}

// The housekeeping stops at its first failure: Yes to the report skips the remaining steps.
struct HouseKeeperStopped {};

template <class Step>
void Handled(Step&& step) {
    services::Guarded(step, [](const std::exception& e) {
        services::RecordError(e, "HouseKeeper");
        services::PromptExit("ERROR", 4);
        throw HouseKeeperStopped{};
    });
}

}  // namespace

StartUp& startUp() { return State(); }
void ResetStartUp() { State() = StartUp{}; }

void Main() {
    const platform::VersionInfo& version = platform::ProgramVersion();
    mainFormState().BuildText = std::to_string(version.major) + "." + std::to_string(version.minor) +
                                "." + std::to_string(version.revision);
    services::errorState().ErrCounts = {};
    screen::screenRead().QBAppTitle.clear();
    services::Folders& folders = services::folders();
    folders.IniFileName = std::string(platform::ProductName) + ".ini";
    InstallFormLoads();
    platform::frmSplash().Show();
    folders.INIFFN = folders.ProdPath + platform::ProductName + ".ini";
    services::CommonHouseKeeper();
    HouseKeeper();
    services::fnDebug("Main ");
    platform::frmMain().Show();
}

void HouseKeeper() {
    try {
        Handled([] { screen::ResetTabStops(); });
        Handled([] { services::iniReader().Renames = services::IniRenameTable{}; });
        Handled([] {
            qb::ItemX& x = qb::itemX();
            x.ItemXCount = 0;
            x.GroupItemCount = 0;
            qb::ResetItemArrays();
        });
        Handled([] { qb::SeedSalesTaxCodes(); });
        Handled([] {
            State().TablesFolder = services::folders().ProdPath + "Tables";
            platform::FileSystem& fs = platform::files();
            if (!fs.FolderExists(State().TablesFolder)) fs.CreateFolder(State().TablesFolder);
        });
        // Reading its switch is the main form's first use: the form's whole load runs here,
        // before the export is read.
        Handled([] { qb::GetTimesIIF(); });
    } catch (const HouseKeeperStopped&) {
    }
}

}  // namespace startup
