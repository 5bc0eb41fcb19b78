#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/runtime_error.h"

using namespace platform;

class FormsModel : public ::testing::Test {
protected:
    void SetUp() override { ResetForms(); }
    void TearDown() override { ResetForms(); }
};

TEST_F(FormsModel, HoldsTheDesignValuesUnderTheirTags) {
    Form& main = frmMain();
    struct Row {
        const char* name;
        const char* tag;
        int value;
        const char* text;
    };
    const Row rows[] = {
        {"chkSKIPCFs", "chkSKIPCFs", 1, ""},
        {"chkCombineCFs", "chkCombineCFs", 1, ""},
        {"chkKeepBlankItems", "chkKeepBlankItems", 0, ""},
        {"chkBypassItemsQuery", "chkBypassItemsQuery", 1, ""},
        {"chkUseItemsIIF", "chkUseItemsIIF", 0, ""},
        {"txtItemSubTotal", "txtItemSubTotal ", 0, "SubTotal"},
        {"txtDebugLevel", "txtDebugLevel", 0, "8"},
        {"lblIterationMax", "lblIterationMax", 0, "500"},
        {"lblSlowTimeDoLines", "lblSlowTime2", 0, "0"},
        {"cboCFCustNetWeightTotal", "cboCFNetWeightTotal", 0, ""},
        {"lblColFactor5", "lblColFactor5", 0, "-1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Control& c = main.Get(row.name);
        EXPECT_EQ(c.tag, row.tag);
        EXPECT_EQ(c.value, row.value);
        EXPECT_EQ(c.text, row.text);
    }
    EXPECT_FALSE(main.Get("chkWriteErrsToLog").visible);
    EXPECT_EQ(frmInternal().Get("chkDoIncludesRetElementsTaxCodes").value, 1);
    EXPECT_EQ(frmInternal().Get("chkDoIncludesRetElementsItems").value, 0);
}

TEST_F(FormsModel, ControlArraysShareOneTagAndAreReachedByIndex) {
    Form& main = frmMain();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(main.Get("cboSortField", i).tag, "cboSortField");
        EXPECT_EQ(main.Get("chkSortCaseSensitive", i).index, i);
    }
    EXPECT_EQ(main.Get("cboSortField", 0).style, 2);
    EXPECT_THROW(main.Get("cboSortField", 5), RunTimeError);
    EXPECT_THROW(main.Get("cboSortField"), RunTimeError);  // an array has no element -1
    EXPECT_THROW(main.Get("chkNoSuchThing"), RunTimeError);
}

TEST_F(FormsModel, ChoosingAnOptionClearsTheOthersOfItsGroupOnly) {
    Form& main = frmMain();
    EXPECT_TRUE(main.IsChosen("optStopOnAll"));
    EXPECT_TRUE(main.IsChosen("optBlankLinesNone"));
    main.Choose("optStopOnError");
    EXPECT_TRUE(main.IsChosen("optStopOnError"));
    EXPECT_FALSE(main.IsChosen("optStopOnAll"));
    EXPECT_TRUE(main.IsChosen("optBlankLinesNone"));
    EXPECT_TRUE(main.IsChosen("optInvoice"));
}

TEST_F(FormsModel, CheckBoxListEntriesStartUncheckedAndAreSetByText) {
    Control& list = frmMain().Get("lstOptionsInternal");
    EXPECT_EQ(list.items.size(), 11u);
    EXPECT_EQ(list.style, 1);
    for (const std::string& item : list.items) EXPECT_FALSE(list.IsItemChecked(item)) << item;
    list.SetItemChecked("Close QB Each Time", true);
    EXPECT_TRUE(list.IsItemChecked("Close QB Each Time"));
    EXPECT_FALSE(list.IsItemChecked("TraceMsg"));
    EXPECT_THROW(list.SetItemChecked("No such option", true), RunTimeError);
}

TEST_F(FormsModel, FirstUseLoadsTheFormOnce) {
    int loads = 0;
    Form& main = frmMain();
    main.on_load = [&](Form& f) {
        ++loads;
        f.Get("txtDebugLevel").text = "5";  // a load that reads its own controls loads nothing again
    };
    EXPECT_FALSE(main.loaded);
    EXPECT_EQ(main.Get("txtDebugLevel").text, "5");
    main.Get("chkSKIPCFs");
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(main.loaded);
}
