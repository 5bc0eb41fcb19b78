#include <gtest/gtest.h>

#include "loaded_program.h"
#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "qb/item_cache.h"
#include "qb/items_iif.h"
#include "qb/sales_tax_codes.h"

using namespace qb;

class ItemsIIF : public testsupport::LoadedProgramTest {
protected:
    ItemsIIF() {
        RedimItemArrays(true, 2000, 1000);
        SeedSalesTaxCodes();
    }

    const ItemXEntry& Entry(int i) const { return itemX().Entries[static_cast<size_t>(i)]; }

    void WriteExport(const std::string& text) { files.AddFile(ExportPath(), text); }
    static std::string ExportPath() { return std::string(WorkFolder) + "Items.iif"; }
};

constexpr const char* Header = "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tPRICE\tCOST\n";

TEST_F(ItemsIIF, ReadsItemsTypesSideListsAndTaxCodes) {
    const std::string text = std::string(Header) +
                             "INVITEM\tLabor\tSERV\tHours on site\t45\t0\n"
                             "INVITEM\tParts:Widget\tINVENTORY\tA widget\t3\t1\n"
                             "INVITEM\tSubtotal\tSUBT\t\t\t\n"
                             "INVITEM\tState Tax\tCOMPTAX\tState\t7.5%\t0\n"
                             "INVITEM\tKit\tassembly\tKit\t0\t0\n"
                             "INVITEM\tOdd\tNOSUCH\tOdd\t0\t0\n"
                             "INVITEM\t\tSERV\tNo name\t0\t0\n"
                             "SALESTAXCODE\tTax\n"
                             "!ACCNT\tNAME\n";
    EXPECT_TRUE(ReadItemsIIF(text));
    ASSERT_EQ(itemX().ItemXCount, 6);  // the row without a name is skipped
    EXPECT_EQ(Entry(0).Type, ServiceItem);
    EXPECT_EQ(Entry(1).FullName, "Parts:Widget");
    EXPECT_EQ(Entry(1).Key, "Widget");
    EXPECT_EQ(Entry(1).Name, "Widget");
    EXPECT_EQ(Entry(1).Desc, "A widget");
    EXPECT_EQ(Entry(1).Type, InventoryItem);
    EXPECT_EQ(Entry(2).Type, SubtotalItem);
    EXPECT_EQ(Entry(3).Type, SalesTaxItem);
    EXPECT_EQ(Entry(4).Type, InventoryAssemblyItem);  // the type text's case does not count
    EXPECT_EQ(Entry(5).Type, NoItemTypeCode);
    const ItemsIIFLists& lists = itemsIIFLists();
    EXPECT_EQ(lists.SubtotalItemCount, 1);
    EXPECT_EQ(lists.SubtotalItemNames[0], "Subtotal");
    ASSERT_EQ(lists.TaxItemCount, 1);
    EXPECT_EQ(lists.TaxItemNames[0], "State Tax");
    EXPECT_DOUBLE_EQ(lists.TaxItemRates[0], 7.5);
    EXPECT_EQ(lists.SalesTaxItemNames, std::vector<std::string>{"State Tax"});
    EXPECT_EQ(lists.AssemblyItemNames, std::vector<std::string>{"Kit"});
    // Sort leaves subtotal and sales tax lines where they are, whichever list they came from.
    EXPECT_TRUE(IsSubtotalOrSalesTaxItem("Subtotal"));
    EXPECT_TRUE(IsSubtotalOrSalesTaxItem("State Tax"));
    EXPECT_FALSE(IsSubtotalOrSalesTaxItem("Parts:Widget"));
    const SalesTaxCodeTable& codes = salesTaxCodeTable();
    ASSERT_EQ(codes.SalesTaxCodeCount, 3);
    EXPECT_EQ(codes.SalesTaxCodeNames[2], "TAX");  // after the seeded NON and TAX
}

TEST_F(ItemsIIF, LineEndsQuotesAndShortRows) {
    struct Row {
        const char* what;
        std::string text;
        std::string full_name;
        std::string desc;
    };
    const std::string header = "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tPRICE\tCOST";
    const Row rows[] = {
        {"CR LF", header + "\r\nINVITEM\tLabor\tSERV\tOn site\t1\t0\r\n", "Labor", "On site"},
        {"LF", header + "\nINVITEM\tLabor\tSERV\tOn site\t1\t0\n", "Labor", "On site"},
        {"CR", header + "\rINVITEM\tLabor\tSERV\tOn site\t1\t0", "Labor", "On site"},
        {"quoted fields", header + "\nINVITEM\t\"Labor, per hour\"\tSERV\t \"6\"\" pipe\" \t1\t0\n",
         "Labor, per hour", "6\"\" pipe"},
        {"short row", header + "\nINVITEM\tLabor\tSERV\n", "Labor", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RedimItemArrays(true, 2000, 1000);
        EXPECT_TRUE(ReadItemsIIF(row.text));
        ASSERT_EQ(itemX().ItemXCount, 1);
        EXPECT_EQ(Entry(0).FullName, row.full_name);
        EXPECT_EQ(Entry(0).Desc, row.desc);
        EXPECT_EQ(Entry(0).Type, ServiceItem);
    }
}

TEST_F(ItemsIIF, AMissingColumnIsReportedOnceAndTheRowsReadOn) {
    struct Row {
        const char* what;
        const char* text;
        bool prompts;
        int32_t stored;
        int type_of_first;
    };
    const Row rows[] = {
        {"no COST",
         "!INVITEM\tNAME\tINVITEMTYPE\tDESC\tPRICE\nINVITEM\tLabor\tSERV\tOn site\t1\n"
         "INVITEM\tTravel\tSERV\tMiles\t1\n",
         true, 2, ServiceItem},
        {"no NAME",
         "!INVITEM\tINVITEMTYPE\tDESC\tPRICE\tCOST\nINVITEM\tSERV\tOn site\t1\t0\n"
         "INVITEM\tSERV\tMiles\t1\t0\n",
         true, 0, 0},
        // Without INVITEMTYPE the type is field 0, INVITEM, which is no type; nothing is missing.
        {"no INVITEMTYPE",
         "!INVITEM\tNAME\tDESC\tPRICE\tCOST\nINVITEM\tLabor\tOn site\t1\t0\n"
         "INVITEM\tTravel\tMiles\t1\t0\n",
         false, 2, NoItemTypeCode},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RedimItemArrays(true, 2000, 1000);
        const size_t shown_before = boxes.Shown().size();
        if (row.prompts) boxes.Expect(platform::box::AnswerYes, "Could not find all iif fields");
        EXPECT_TRUE(ReadItemsIIF(row.text));
        EXPECT_EQ(boxes.Shown().size() - shown_before, row.prompts ? 1u : 0u);  // once, not per row
        EXPECT_EQ(itemX().ItemXCount, row.stored);
        if (row.stored > 0) {
            EXPECT_EQ(Entry(0).Type, row.type_of_first);
        }
    }
}

TEST_F(ItemsIIF, ManyTaxItemsAndRowsGrowTheirLists) {
    std::string text = Header;
    for (int i = 0; i < 12; ++i) text += "INVITEM\tTax " + std::to_string(i) + "\tCOMPTAX\t\t" + std::to_string(i) + "%\t0\n";
    for (int i = 0; i < 40000; ++i) text += "INVITEM\tItem " + std::to_string(i) + "\tSERV\t\t1\t0\n";
    EXPECT_TRUE(ReadItemsIIF(text));
    EXPECT_EQ(itemsIIFLists().TaxItemCount, 12);
    EXPECT_EQ(itemsIIFLists().TaxItemNames.size(), 22u);  // upper bound 21
    EXPECT_DOUBLE_EQ(itemsIIFLists().TaxItemRates[11], 11);
    EXPECT_EQ(itemX().ItemXCount, 40012);  // beyond a 16-bit count
    EXPECT_EQ(Entry(40011).FullName, "Item 39999");
}

TEST_F(ItemsIIF, TheStartUpStepReadsTheWorkingFoldersExportOnlyWhenAsked) {
    WriteExport(std::string(Header) + "INVITEM\tLabor\tSERV\tOn site\t1\t0\r\n");
    EXPECT_EQ(GetTimesIIF(), std::nullopt);  // the switch is clear at design
    EXPECT_EQ(itemX().ItemXCount, 0);

    platform::frmMain().Get("chkUseItemsIIF").value = 1;
    EXPECT_EQ(GetTimesIIF(), std::optional<bool>(true));
    EXPECT_EQ(itemX().ItemXCount, 1);

    files.Delete(ExportPath());
    EXPECT_EQ(GetTimesIIF(), std::optional<bool>(true));
    EXPECT_TRUE(Traced("File not found " + ExportPath()));
}

TEST_F(ItemsIIF, AFailureOfTheFormsLoadIsReportedByTheReader) {
    platform::ResetForms();  // unloaded, with a load that fails at its end
    platform::frmMain().on_load = [](platform::Form&) {
        throw platform::RunTimeError(13, "Type mismatch");
    };
    boxes.Expect(platform::box::AnswerYes, "Get Times IIF Err=13 Type mismatch");
    EXPECT_EQ(GetTimesIIF(), std::nullopt);
    EXPECT_EQ(itemX().ItemXCount, 0);
}
