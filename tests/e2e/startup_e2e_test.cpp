#include <gtest/gtest.h>

#include <algorithm>

#include "app/main_window.h"
#include "e2e_fixture.h"
#include "qb/custom_fields.h"
#include "qb/customers.h"
#include "qb/item_cache.h"
#include "qb/sales_tax_codes.h"
#include "qb/template_list.h"
#include "services/errors.h"
#include "services/settings.h"
#include "sort/sort_command.h"
#include "startup_fixture.h"

namespace {

// Whether `wanted` appears in `lines` in this order, each as part of a line.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& wanted) {
    auto at = lines.begin();
    for (const std::string& w : wanted) {
        at = std::find_if(at, lines.end(), [&](const std::string& l) { return l.find(w) != std::string::npos; });
        if (at == lines.end()) return ::testing::AssertionFailure() << "\"" << w << "\" missing or out of order";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

class StartedProgram : public StartUpTest {};

TEST_F(StartedProgram, StartsThroughItsEntrySortsSavesAndEnds) {
    const std::map<std::string, std::string> changes = {
        {"chkBypassCustomerQuery", "0"}, {"chkBypassItemsQuery", "0"}, {"lblIterationMax", "10"}};
    Settings(changes);
    app::InstallMainWindowHandlers();
    app::mainWindow().WriteSettings = [] { services::SaveAllSettings(); };
    startup::Main();

    // The trace of the load, then "Main ". The lines asked for before the load set the debug
    // level (the housekeeping's own) are not written.
    const auto trace = TraceLines();
    EXPECT_FALSE(Traced("Common House Keeper ProdPath="));
    EXPECT_TRUE(InOrder(trace, {"Read Ini Entered", "Load back from Housekeeper", "QB Open Entered",
                                "Load doing Templates ", "Load doing Templates complete ",
                                "QB Init Getting All Customers ", "Customer Query Sub Exit",
                                "QB Init Getting Templates ", "Item QuerySub entered",
                                "Read Ini Entered",  // the internal settings form, loaded by the item query
                                "Item Query Sub Exit", "Read Ini Entered", "Loading other forms",
                                "Load 2b New Files Ctls", "Load Get Map ", "Load Back from Get Map ",
                                "frm Spash Unloading", "Loaded False", "Load Complete Exiting ",
                                "Main "}));
    EXPECT_NE(trace.back().find("Main "), std::string::npos);

    EXPECT_EQ(splash_texts,
              (std::vector<std::string>{"HouseKeeping", "Opening QuickBooks\xC2\xAE",
                                        "Getting Customer Types from QuickBooks\xC2\xAE",
                                        "Getting Customers from QuickBooks\xC2\xAE",
                                        "Getting Templates from QuickBooks\xC2\xAE",
                                        "Getting Items from QuickBooks\xC2\xAE", "QB Init Complete ",
                                        "Getting Ini and Map files"}));
    // 8 customers in batches of 10, 34 items in batches of 10.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"HostQueryRq", "CompanyQueryRq", "DataExtDefQueryRq",
                                                    "PreferencesQueryRq", "TemplateQueryRq",
                                                    "CustomerQueryRq", "TemplateQueryRq", "ItemQueryRq",
                                                    "ItemQueryRq", "ItemQueryRq", "ItemQueryRq",
                                                    "SalesTaxCodeQueryRq"}));

    platform::Form& main = platform::frmMain();
    EXPECT_TRUE(main.caption.ends_with(" for Harrowgate Lantern Works"));
    EXPECT_TRUE(main.visible);
    EXPECT_FALSE(platform::frmSplash().loaded);
    EXPECT_TRUE(platform::frmInternal().loaded);
    EXPECT_FALSE(platform::frmInternal().visible);
    EXPECT_EQ(qb::customers().CustomerCache->size(), 8u);
    ASSERT_EQ(qb::itemX().ItemXCount, 34);
    EXPECT_EQ(qb::ItemXTypesOf("Subtotal"), 1u << qb::SubtotalItem);
    EXPECT_EQ(qb::salesTaxCodeTable().SalesTaxCodeNames, (std::vector<std::string>{"Tax", "Non", "Out", ""}));
    EXPECT_EQ(qb::salesTaxCodeTable().SalesTaxCodeCount, 3);
    EXPECT_EQ(qb::templateList().TemplateCount, 6);
    std::vector<std::string> sort_fields = {"",      "Amount", "Item Name", "Item Full Name", "Desc", "Class",
                                            "Qty",   "Price",  "Tax Code",  "Other1",         "Other2"};
    for (const std::string& name : qb::customFieldDefs().ItemCFNames) sort_fields.push_back(name);
    EXPECT_EQ(sort_fields.size(), 15u);  // the four item custom fields of the company
    for (int i = 0; i < 5; ++i) EXPECT_EQ(main.Get("cboSortField", i).items, sort_fields) << i;

    // The user sorts the open invoice by item name and description.
    const qbsim::TxnView before = *package.simulator()->company().FindTxnByRefNumber(qbsim::TxnKind::Invoice, "1001");
    package.OpenTransaction(qbsim::TxnKind::Invoice, before.txn_id);
    platform::frmMain().Get("cboSortField", 0).text = "Item Name";
    platform::frmMain().Get("cboSortField", 1).text = "Desc";
    sort::cmdGo_Click();
    const qbsim::TxnView after = *package.simulator()->company().FindTxn(qbsim::TxnKind::Invoice, before.txn_id);
    const auto expected = e2e::ExpectedLines(before.lines);
    ASSERT_EQ(after.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(after.lines[i].desc, expected[i].desc) << i;

    // Saved: the settings file as it was read, with the chosen sort fields.
    app::cmdSave_Click();
    EXPECT_EQ(platform::frmMain().Get("lblCopyright").text, "Settings Saved");
    std::string saved_expected = SettingsWith(changes);
    for (const char* record : {"cboSortField(0)=Item Name", "cboSortField(1)=Desc"}) {
        const std::string index = std::string(record).substr(12, 3);
        const size_t at = saved_expected.find("chkSortCaseSensitive" + index + "=");
        saved_expected.insert(at, std::string(record) + "\r\n");
    }
    const std::string saved = files.ReadAll(SettingsFile());
    EXPECT_EQ(saved.substr(saved.find("\r\n")), saved_expected.substr(saved_expected.find("\r\n")));

    // End, answered Yes.
    boxes.Expect(platform::box::AnswerYes, "Are you sure you want to exit?");
    try {
        app::cmdEnd_Click();
        FAIL() << "the program did not end";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.path, platform::EndPath::CloseEnd);
    }
    EXPECT_TRUE(Traced("CloseEnd Entered "));
}
