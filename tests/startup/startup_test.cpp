#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime_error.h"
#include "services/errors.h"
#include "qb/customers.h"
#include "qb/item_cache.h"
#include "qb/sales_tax_codes.h"
#include "qb/template_list.h"
#include "screen/auxiliary.h"
#include "startup/main_form_load.h"
#include "startup_fixture.h"

namespace {

size_t CountOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

constexpr const char* ExportPath = "C:\\Users\\Public\\Documents\\Zelqor\\Corvantix\\Items.iif";

}  // namespace

TEST_F(StartUpTest, TheSwitchesDecideWhichListsAreAskedFor) {
    struct Row {
        const char* what;
        const char* bypass_customers;
        const char* bypass_items;
        const char* use_items_iif;
        size_t customer_queries;
        size_t item_queries;
        int32_t items_cached;  // the sample's 34 items, or the export's one
    };
    const Row rows[] = {
        {"both bypassed (the design)", "1", "1", "0", 0, 0, 0},
        {"customers asked for", "0", "1", "0", 1, 0, 0},
        {"items asked for", "1", "0", "0", 0, 1, 34},
        // The Items.iif switch is not loaded yet when the lists load: the query still runs, and
        // the export is read after the load, onto the queried items.
        {"items asked for and the export used", "1", "0", "1", 0, 1, 35},
        {"the export instead of the bypassed query", "1", "1", "1", 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetForTable();
        Settings({{"chkBypassCustomerQuery", row.bypass_customers},
                  {"chkBypassItemsQuery", row.bypass_items},
                  {"chkUseItemsIIF", row.use_items_iif}});
        files.AddFile(ExportPath, "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tPRICE\tCOST\r\n"
                                    "INVITEM\tFreight\tOTHC\tFreight out\t0\t0\r\n");
        startup::Main();
        const auto requests = Requests();
        EXPECT_EQ(CountOf(requests, "CustomerQueryRq"), row.customer_queries);
        EXPECT_EQ(CountOf(requests, "ItemQueryRq"), row.item_queries);
        EXPECT_EQ(CountOf(requests, "TemplateQueryRq"), 2u);  // the load's listing and QBInit's
        EXPECT_EQ(CountOf(requests, "SalesTaxCodeQueryRq"), 1u);
        EXPECT_EQ(qb::customers().CustomerCache->size(), row.customer_queries ? 8u : 0u);
        EXPECT_EQ(qb::itemX().ItemXCount, row.items_cached);
        EXPECT_EQ(Traced("QB Init Bypassed Query Customers "), row.customer_queries == 0);
    }
}

TEST_F(StartUpTest, AFailedOpenSkipsTheListsAndStartsWithoutThem) {
    Settings({{"chkBypassCustomerQuery", "0"}, {"chkBypassItemsQuery", "0"}},
             {"cboSortField(0)=Item Name"});
    package.simulator()->FailWithError("HostQueryRq", platform::errnum::InvalidProcedureCall, "lost");
    boxes.Expect(platform::box::AnswerYes, "QB Open Err=5 lost");
    // The second settings pass finds no entry for the saved sort field in the empty lists.
    boxes.Expect(platform::box::AnswerYes, "Item Name");
    startup::Main();
    const auto requests = Requests();
    EXPECT_EQ(CountOf(requests, "TemplateQueryRq"), 0u);
    EXPECT_EQ(CountOf(requests, "CustomerQueryRq"), 0u);
    EXPECT_EQ(CountOf(requests, "ItemQueryRq"), 0u);
    EXPECT_TRUE(platform::frmMain().Get("cboSortField", 0).items.empty());
    EXPECT_TRUE(platform::frmInternal().loaded);  // loaded by LoadOtherForms instead
    EXPECT_TRUE(platform::frmMain().caption.ends_with(" for "));
    EXPECT_TRUE(platform::frmMain().visible);
    EXPECT_TRUE(startup::mainFormState().FormLoaded);
}

TEST_F(StartUpTest, TheStripIsPlacedAtTheRightEdgeOrWhereItWasSaved) {
    struct Row {
        const char* what;
        int32_t screen_pixels;
        const char* saved_left;
        const char* saved_top;
        int32_t left;
        int32_t top;
    };
    const Row rows[] = {
        {"1 024 wide, nothing saved", 1024, "0", "0", 1024 * 15 - 2900, 0},
        {"1 920 wide, nothing saved", 1920, "0", "0", 1920 * 15 - 2900, 0},
        {"2 560 wide: beyond 16 bits", 2560, "0", "0", 2560 * 15 - 2900, 0},
        {"a saved place on the screen", 1920, "12000", "600", 12000, 600},
        {"a left beyond the screen", 1024, "20000", "0", 1024 * 15 - 2900, 0},
        {"a top beyond the screen", 1024, "0", "90000", 1024 * 15 - 2900, 0},
        {"a place below 0", 1920, "-5", "-5", 1920 * 15 - 2900, 0},
        {"a place that is not a number", 1920, "left", "top", 1920 * 15 - 2900, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetForTable();
        platform::FixedScreen screen_size(row.screen_pixels, row.screen_pixels * 3 / 4);
        platform::ScopedSeams on_screen(platform::Seams{.screen = &screen_size});
        Settings({{"lblScreenLeft", row.saved_left}, {"lblScreenTop", row.saved_top}});
        startup::Main();
        const platform::Form& main = platform::frmMain();
        EXPECT_EQ(main.geometry.left, row.left);
        EXPECT_EQ(main.geometry.top, row.top);
        EXPECT_EQ(main.geometry.width, 2900);
        EXPECT_EQ(main.geometry.height, 2350);
        EXPECT_EQ(platform::mainWindowLayout().CompactLeft, row.screen_pixels * 15 - 2900);
    }
}

TEST_F(StartUpTest, TheLoadTakesTheStripLayoutAndHidesTheDevelopersTabs) {
    Settings({{"chkCompressedWindow", "1"}});
    startup::Main();
    const platform::MainWindowLayout& l = platform::mainWindowLayout();
    EXPECT_EQ(l.SortButtonCaption, "Sort");
    EXPECT_EQ(l.SortButtonFontSize, 10);  // 9.75 points, rounded
    EXPECT_EQ(l.SortButtonWidth, 1215);
    EXPECT_EQ(l.CompactWidth, 2900);
    EXPECT_EQ(l.CompactHeight, 2350);
    EXPECT_EQ(l.StripHeight, 1300);  // compressed
    EXPECT_EQ(l.EndButtonLeft, 2280);
    EXPECT_EQ(l.StatusLabelTop, 600);
    EXPECT_EQ(l.MainCaption, platform::frmMain().caption);
    std::vector<std::string> shown;
    for (const platform::Tab& tab : platform::frmMain().Get("SSTab1").tabs)
        if (tab.visible) shown.push_back(tab.caption);
    EXPECT_EQ(shown, (std::vector<std::string>{"General", "Settings"}));
    EXPECT_EQ(screen::auxiliaryScreen().QBButtonCaptionCount, 22);
    EXPECT_EQ(services::errorState().whereat, "Load Complete Exiting");
    EXPECT_FALSE(platform::frmSplash().loaded);
}

TEST_F(StartUpTest, HouseKeeperSeedsTheListsAndMakesTheTablesFolderOnce) {
    startup::Main();
    EXPECT_TRUE(files.FolderExists(std::string(WorkFolder) + "Tables"));
    EXPECT_EQ(startup::startUp().TablesFolder, std::string(WorkFolder) + "Tables");
    // An existing folder is left alone.
    files.AddFile(std::string(WorkFolder) + "Tables\\kept.txt", "kept");
    startup::HouseKeeper();
    EXPECT_TRUE(files.FileExists(std::string(WorkFolder) + "Tables\\kept.txt"));

    // The seed until the package's codes replace it.
    qb::ResetSalesTaxCodeTable();
    qb::SeedSalesTaxCodes();
    EXPECT_EQ(qb::salesTaxCodeTable().SalesTaxCodeNames, (std::vector<std::string>{"NON", "TAX", "", ""}));
    EXPECT_EQ(qb::salesTaxCodeTable().SalesTaxCodeCount, 2);
}

TEST_F(StartUpTest, AFailureAfterTheLoadsHandlerReachesTheItemsIIFReport) {
    // The saved-position step asks for the screen's size a second time; here that fails.
    class FailingScreen final : public platform::Screen {
    public:
        platform::ScreenSize PrimarySize() const override {
            if (++asked_ > 1) throw platform::RunTimeError(5, "Invalid procedure call or argument");
            return {1920 * 15, 1080 * 15};
        }

    private:
        mutable int asked_ = 0;
    } failing;
    platform::ScopedSeams on_screen(platform::Seams{.screen = &failing});
    boxes.Expect(platform::box::AnswerYes, "Get Times IIF Err=5 Invalid procedure call or argument");
    startup::Main();
    EXPECT_FALSE(startup::mainFormState().FormLoaded);
    EXPECT_TRUE(platform::mainWindowLayout().MainCaption.empty());
    EXPECT_TRUE(platform::frmMain().Get("SSTab1").tabs[4].visible);  // tab hiding not done
    EXPECT_TRUE(Traced("Main "));
    EXPECT_TRUE(platform::frmMain().visible);
}

TEST_F(StartUpTest, DeveloperModeStartsAt16000AndShowsEveryTab) {
    files.PlaceProgram("D:\\Dev\\Code\\Corvantix\\Corvantix.exe");
    startup::Main();
    ASSERT_TRUE(services::errorState().DebugMode);
    EXPECT_EQ(platform::frmMain().geometry.left, 16000);
    for (const platform::Tab& tab : platform::frmMain().Get("SSTab1").tabs) EXPECT_TRUE(tab.visible) << tab.caption;
}
