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

TEST_F(FormsModel, EveryControlLiesInsideAContainerThatExists) {
    for (Form* form :
         {&frmMain(), &frmInternal(), &frmSplash(), &frmAbout(), &frmEUA(), &frmReadMe()}) {
        for (const Control& c : form->controls) {
            SCOPED_TRACE(form->name + "." + c.name + "(" + std::to_string(c.index) + ")");
            // A control the design table never placed (a misspelt name) would have no size.
            EXPECT_GT(c.geometry.width, 0);
            EXPECT_GT(c.geometry.height, 0);
            if (c.container.empty()) continue;
            // On a tab control the index names the page; on a frame array, the frame.
            const bool on_tabs = c.container == "SSTab1";
            const Control& holder = form->Get(c.container, on_tabs ? -1 : c.container_index);
            if (holder.kind == ControlKind::TabControl) {
                EXPECT_LT(static_cast<size_t>(c.container_index), holder.tabs.size());
            } else {
                EXPECT_EQ(holder.kind, ControlKind::Frame);
                EXPECT_LE(c.geometry.left + c.geometry.width, holder.geometry.width);
                EXPECT_LE(c.geometry.top + c.geometry.height, holder.geometry.height);
            }
        }
    }
}

TEST_F(FormsModel, StripControlsHaveTheirDesignGeometryAndFonts) {
    struct Row {
        const char* name;
        Geometry geometry;
        const char* caption;
    };
    const Row rows[] = {
        {"cmdGo", {0, 120, 1215, 495}, "Sort"},
        {"cmdExpand", {1200, 120, 1095, 255}, "Expand"},
        {"cmdEnd", {2280, 120, 495, 255}, "&End"},
        {"cmdSave", {1200, 360, 1575, 255}, "Save Settings"},
        {"cmdStop", {3000, 480, 735, 255}, "Stop"},
        {"chkSKIPCFs", {120, 1080, 2535, 255}, "Skip Custom Flds copying"},
        {"fraTransType", {0, 1440, 2535, 855}, "Transaction Type"},
        {"SSTab1", {2760, 840, 10095, 8295}, ""},
    };
    Form& main = frmMain();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Control& c = main.Get(row.name);
        EXPECT_EQ(c.geometry.left, row.geometry.left);
        EXPECT_EQ(c.geometry.top, row.geometry.top);
        EXPECT_EQ(c.geometry.width, row.geometry.width);
        EXPECT_EQ(c.geometry.height, row.geometry.height);
        EXPECT_EQ(c.caption, row.caption);
    }
    EXPECT_EQ(main.Get("lblCopyright").geometry.top, 600);
    EXPECT_DOUBLE_EQ(main.Get("cmdGo").font.size, 9.75);
    EXPECT_TRUE(main.Get("cmdGo").font.bold);
    EXPECT_TRUE(main.Get("cmdGo").default_button);
    EXPECT_FALSE(main.Get("cmdEnd").causes_validation);
    EXPECT_EQ(main.caption, MainFormDesignCaption);
    EXPECT_EQ(main.geometry.width, 14550);
    EXPECT_FALSE(main.Get("cmdStop").visible);
    EXPECT_FALSE(main.Get("lstMsgs").visible);
    EXPECT_TRUE(main.Get("txtRefNo").tag.empty());
    EXPECT_TRUE(main.Get("cboSort").sorted);
}

TEST_F(FormsModel, SettingsPagesHoldTheirControls) {
    Form& main = frmMain();
    const Control& tabs = main.Get("SSTab1");
    std::vector<std::string> captions;
    for (const Tab& t : tabs.tabs) captions.push_back(t.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"General", "Tab  1", "Settings", "Internal",
                                                  "Tab 4", "Tab 5", "Tab 6", "Tab 7"}));
    // The page a control shows on: follow its containers up to the tab's frame.
    auto page_of = [&](const std::string& name, int index = -1) {
        const Control* c = &main.Get(name, index);
        while (c->container != "fraBase") c = &main.Get(c->container);
        return c->container_index;
    };
    EXPECT_EQ(page_of("cboSortField", 4), 0);
    EXPECT_EQ(page_of("optStopOnNone"), 0);
    EXPECT_EQ(page_of("cboCFNetWeight"), 1);
    EXPECT_EQ(page_of("txtBlankLines"), 2);
    EXPECT_EQ(page_of("lblScreenTop"), 3);
    EXPECT_EQ(page_of("chkUseItemsIIF"), 5);
    EXPECT_EQ(page_of("lblIterationMax"), 5);
    EXPECT_EQ(page_of("grdLines"), 6);
    EXPECT_EQ(main.Get("chkAlwaysOnTop").caption, "Always On Top on other windows");

    Form& internal = frmInternal();
    EXPECT_EQ(internal.caption, "Tallomir Internal");
    EXPECT_EQ(internal.Get("SSTab1").current_tab, 1);
    EXPECT_FALSE(internal.Get("fraBase", 0).visible);  // the developer switches' frame
    EXPECT_EQ(internal.Get("chkDoIncludesRetElementsItems").container, "fraBase");
    EXPECT_TRUE(internal.Get("Option1").tag.empty());
    EXPECT_TRUE(internal.IsChosen("Option1"));
}

TEST_F(FormsModel, SplashAndUnopenedFormsAsDesigned) {
    Form& splash = frmSplash();
    EXPECT_EQ(splash.geometry.width, 11295);
    EXPECT_EQ(splash.start_position, StartPosition::CentreScreen);
    EXPECT_FALSE(splash.control_box);
    EXPECT_EQ(splash.Get("lblWorkingFolder").text, "Label2");
    EXPECT_EQ(splash.Get("lblVersion").text, "Build 1.6.276");
    EXPECT_DOUBLE_EQ(splash.Get("lblProductName").font.size, 20.25);
    EXPECT_EQ(splash.Get("lblCopyright").geometry.top, 6480);
    EXPECT_EQ(splash.Get("Label1", 1).text, "on platforms");

    EXPECT_EQ(frmAbout().Get("lblQBIsUnattended").text, "QBIsUnattended");
    EXPECT_FALSE(frmAbout().Get("cmdSysInfo").visible);
    EXPECT_FALSE(frmAbout().Get("txtRegisteredOwner").enabled);
    EXPECT_EQ(frmEUA().caption, "End User Agreement for Software Product License");
    EXPECT_TRUE(frmEUA().Get("Text1").multi_line);
    EXPECT_EQ(frmReadMe().caption, "Form1");
    EXPECT_EQ(frmReadMe().Get("cmdDeclined").caption, "Declined");
}

TEST_F(FormsModel, ValueChangesRaiseChangeAndClickOnce) {
    Control& on_top = frmMain().Get("chkAlwaysOnTop");
    int changes = 0, clicks = 0;
    on_top.on_change = [&](Control&) { ++changes; };
    on_top.on_click = [&](Control&) { ++clicks; };
    on_top.SetValue(1);  // already 1: no change
    on_top.SetValue(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);

    Control& blank = frmMain().Get("txtBlankLines");
    std::vector<std::string> seen;
    blank.on_change = [&](Control& c) { seen.push_back(c.text); };
    blank.SetText("3");
    blank.SetText("3");
    EXPECT_EQ(seen, std::vector<std::string>{"3"});

    blank.on_validate = [](Control& c, bool& cancel) { cancel = c.text != "3"; };
    EXPECT_TRUE(blank.Validate());
    blank.SetText("x");
    EXPECT_FALSE(blank.Validate());
    EXPECT_TRUE(frmMain().Get("txtLinesMax").Validate());  // no handler accepts

    int double_clicks = 0;
    frmMain().Get("lblCopyright").on_dbl_click = [&](Control&) { ++double_clicks; };
    frmMain().Get("lblCopyright").DblClick();
    frmMain().Get("lblCopyright").Click();
    EXPECT_EQ(double_clicks, 1);
}

TEST_F(FormsModel, ModalShowReturnsWhenTheToolkitHidesTheForm) {
    Form& internal = frmInternal();
    bool shown_while_modal = false;
    internal.on_show_modal = [&](Form& f) {
        shown_while_modal = f.visible && f.loaded;
        f.Hide();
    };
    internal.Show(true);
    EXPECT_TRUE(shown_while_modal);
    EXPECT_FALSE(internal.visible);
    EXPECT_TRUE(internal.loaded);  // hidden, not unloaded
}
