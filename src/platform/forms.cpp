#include "platform/forms.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime_error.h"
#include "platform/version.h"

namespace platform {

namespace {

Control Check(std::string name, int value = 0, std::string caption = "", bool visible = true) {
    Control c;
    c.kind = ControlKind::CheckBox;
    c.tag = name;
    c.name = std::move(name);
    c.value = value;
    c.caption = std::move(caption);
    c.visible = visible;
    return c;
}

Control Option(std::string name, std::string group, bool chosen = false, std::string caption = "") {
    Control c;
    c.kind = ControlKind::OptionButton;
    c.tag = name;
    c.name = std::move(name);
    c.group = std::move(group);
    c.value = chosen ? 1 : 0;
    c.caption = std::move(caption);
    return c;
}

Control Text(std::string name, std::string text = "", ControlKind kind = ControlKind::TextBox) {
    Control c;
    c.kind = kind;
    c.tag = name;
    c.name = std::move(name);
    c.text = std::move(text);
    return c;
}

Control Label(std::string name, std::string caption) {
    return Text(std::move(name), std::move(caption), ControlKind::Label);
}

Control Combo(std::string name) {
    Control c = Text(std::move(name), "", ControlKind::ComboBox);
    c.style = 2;
    return c;
}

Control Untagged(ControlKind kind, std::string name, std::string caption) {
    Control c;
    c.kind = kind;
    c.name = std::move(name);
    c.caption = std::move(caption);
    return c;
}

Control WithTag(Control c, std::string tag) {
    c.tag = std::move(tag);
    return c;
}

Control InArray(Control c, int index) {
    c.index = index;
    return c;
}

Form NamedForm(std::string name) {
    Form f;
    f.name = std::move(name);
    return f;
}

// Where a control lies on its form as designed: its container, place and size, and the caption
// it shows where the settings data above gave it none. One row per control; a row for a label
// the form does not have yet adds it (captions that hold no setting).
struct Placement {
    const char* name;
    int index;
    const char* container;  // "" for the form itself
    int container_index;
    Geometry geometry;
    const char* caption = nullptr;  // nullptr keeps the caption the control has
};

void Place(Form& f, std::initializer_list<Placement> rows) {
    for (const Placement& row : rows) {
        Control* it = f.Find(row.name, row.index);
        if (!it) {
            const std::string name = row.name;
            if (name.rfind("lbl", 0) != 0 && name.rfind("Lbl", 0) != 0 &&
                name.rfind("Label", 0) != 0)
                throw std::logic_error(f.name + " places a control it lacks: " + name);
            f.controls.push_back(Untagged(ControlKind::Label, row.name, ""));
            it = &f.controls.back();
            it->index = row.index;
        }
        it->container = row.container;
        it->container_index = row.container_index;
        it->geometry = row.geometry;
        if (row.caption) {
            if (it->kind == ControlKind::Label || it->kind == ControlKind::TextBox)
                it->text = row.caption;
            else
                it->caption = row.caption;
        }
    }
}

Control Frame(std::string name, int index = -1) {
    return InArray(Untagged(ControlKind::Frame, std::move(name), ""), index);
}

Control Tabs(std::initializer_list<const char*> captions, int current) {
    Control c = Untagged(ControlKind::TabControl, "SSTab1", "");
    for (const char* caption : captions) c.tabs.push_back({caption});
    c.current_tab = current;
    return c;
}

Control Hidden(Control c) {
    c.visible = false;
    return c;
}

Font Bold(double size) { return {"MS Sans Serif", size, true}; }

constexpr int32_t Red = 0x0000FF;  // colours as the platform writes them: blue, green, red bytes
constexpr int32_t Green = 0x00FF00;

// The strip's controls, the settings tabs and their pages as designed.
void LayOutMain(Form& f) {
    f.caption = MainFormDesignCaption;
    f.geometry = {0, 0, 14550, 10245};
    f.min_button = f.max_button = false;
    auto& c = f.controls;
    c.push_back(Untagged(ControlKind::CommandButton, "cmdExpand", "Expand"));
    c.push_back(Untagged(ControlKind::CommandButton, "cmdEnd", "&End"));
    c.push_back(Untagged(ControlKind::CommandButton, "cmdSave", "Save Settings"));
    c.push_back(Text("txtRefNo"));
    c.back().tag.clear();
    c.push_back(Hidden(WithTag(Combo("cboSort"), "")));
    c.back().style = 0;
    c.back().sorted = true;
    c.push_back(Untagged(ControlKind::ListBox, "lstMsgs", ""));
    c.push_back(Frame("fraTransType"));
    c.push_back(
        Tabs({"General", "Tab  1", "Settings", "Internal", "Tab 4", "Tab 5", "Tab 6", "Tab 7"}, 0));
    for (int i = 0; i < 8; ++i) c.push_back(Frame("fraBase", i));
    for (const char* name :
         {"fraSortCriteria", "fraStopOnErrorLevel", "fraBlankLines", "fraPerformance",
          "fraSleepTiming", "fraAssemblyBuild", "fraControlTiming"})
        c.push_back(Frame(name));
    c.push_back(Check("chkIniInUserAppData", 0, "Ini In User AppData"));
    c.back().tag.clear();
    c.push_back(Untagged(ControlKind::Grid, "grdLines", ""));

    Place(
        f,
        {
            // The strip.
            {"cmdGo", -1, "", -1, {0, 120, 1215, 495}},
            {"cmdExpand", -1, "", -1, {1200, 120, 1095, 255}},
            {"cmdEnd", -1, "", -1, {2280, 120, 495, 255}},
            {"cmdSave", -1, "", -1, {1200, 360, 1575, 255}},
            {"lblCopyright", -1, "", -1, {0, 600, 2775, 375}},
            {"chkSKIPCFs", -1, "", -1, {120, 1080, 2535, 255}},
            {"fraTransType", -1, "", -1, {0, 1440, 2535, 855}, "Transaction Type"},
            {"optInvoice", -1, "fraTransType", -1, {120, 240, 1095, 195}, "Invoice"},
            {"optSalesReceipt", -1, "fraTransType", -1, {120, 435, 1095, 195}, "Sales Recipt"},
            {"optSalesOrder", -1, "fraTransType", -1, {120, 630, 1095, 195}, "Sales Order"},
            {"optEstimate", -1, "fraTransType", -1, {1320, 240, 1095, 195}, "Estimate"},
            {"optPurchaseOrder", -1, "fraTransType", -1, {1320, 435, 1095, 195}, "Purchase Order"},
            {"txtRefNo", -1, "", -1, {120, 2640, 2055, 285}},
            {"cmdStop", -1, "", -1, {3000, 480, 735, 255}},
            {"chkDefaultIfBlank", -1, "", -1, {3120, 120, 1815, 255}, "Default Only If Blank"},
            {"cboSort", -1, "", -1, {3000, 840, 1215, 315}},
            {"lstMsgs", -1, "", -1, {0, 3000, 2775, 1035}},
            {"SSTab1", -1, "", -1, {2760, 840, 10095, 8295}},
            // The settings pages: one frame per tab.
            {"fraBase", 0, "SSTab1", 0, {120, 360, 9855, 7815}},
            {"fraBase", 1, "SSTab1", 1, {120, 360, 9855, 7815}},
            {"fraBase", 2, "SSTab1", 2, {120, 360, 9855, 7815}},
            {"fraBase", 3, "SSTab1", 3, {120, 360, 9855, 7815}},
            {"fraBase", 4, "SSTab1", 4, {120, 360, 9855, 7815}},
            {"fraBase", 5, "SSTab1", 5, {120, 360, 9855, 7815}},
            {"fraBase", 6, "SSTab1", 6, {120, 360, 9855, 7815}},
            {"fraBase", 7, "SSTab1", 7, {120, 360, 9855, 7815}},
            // General.
            {"fraSortCriteria",
             -1,
             "fraBase",
             0,
             {120, 240, 5055, 2175},
             "Sort Criteria (Sort Order)                  Case"},
            {"cboSortField", 0, "fraSortCriteria", -1, {120, 360, 3615, 315}},
            {"cboSortField", 1, "fraSortCriteria", -1, {120, 720, 3615, 315}},
            {"cboSortField", 2, "fraSortCriteria", -1, {120, 1080, 3615, 315}},
            {"cboSortField", 3, "fraSortCriteria", -1, {120, 1440, 3615, 315}},
            {"cboSortField", 4, "fraSortCriteria", -1, {120, 1800, 3615, 315}},
            {"chkSortCaseSensitive", 0, "fraSortCriteria", -1, {3960, 360, 255, 255}},
            {"chkSortCaseSensitive", 1, "fraSortCriteria", -1, {3960, 720, 255, 255}},
            {"chkSortCaseSensitive", 2, "fraSortCriteria", -1, {3960, 1080, 255, 255}},
            {"chkSortCaseSensitive", 3, "fraSortCriteria", -1, {3960, 1440, 255, 255}},
            {"chkSortCaseSensitive", 4, "fraSortCriteria", -1, {3960, 1800, 255, 255}},
            {"chkSortDesc", 0, "fraSortCriteria", -1, {4440, 360, 495, 255}, "Dsc"},
            {"chkSortDesc", 1, "fraSortCriteria", -1, {4440, 720, 495, 255}, "Dsc"},
            {"chkSortDesc", 2, "fraSortCriteria", -1, {4440, 1080, 495, 255}, "Dsc"},
            {"chkSortDesc", 3, "fraSortCriteria", -1, {4440, 1440, 495, 255}, "Dsc"},
            {"chkSortDesc", 4, "fraSortCriteria", -1, {4440, 1800, 495, 255}, "Dsc"},
            {"fraStopOnErrorLevel",
             -1,
             "fraBase",
             0,
             {5400, 240, 2295, 1695},
             "Stop On Error Level"},
            {"optStopOnAll", -1, "fraStopOnErrorLevel", -1, {120, 240, 1935, 255}},
            {"optStopOnInfo", -1, "fraStopOnErrorLevel", -1, {120, 495, 1935, 255}},
            {"optStopOnWarning", -1, "fraStopOnErrorLevel", -1, {120, 750, 1935, 255}},
            {"optStopOnError", -1, "fraStopOnErrorLevel", -1, {120, 1005, 1935, 255}},
            {"optStopOnNone", -1, "fraStopOnErrorLevel", -1, {120, 1260, 1935, 255}},
            // Tab 1: custom-field choices for weights, boxes and dimensions.
            {"cboCFItemNetWeightTotal", -1, "fraBase", 1, {2880, 240, 2775, 315}},
            {"cboCFNetWeight", -1, "fraBase", 1, {2880, 600, 2775, 315}},
            {"cboCFCustNetWeightTotal", -1, "fraBase", 1, {2880, 960, 2775, 315}},
            {"lblTabsToCustCFNetW", -1, "fraBase", 1, {5880, 960, 495, 255}},
            {"cboCFGrossWeight", -1, "fraBase", 1, {2880, 1320, 2775, 315}},
            {"cboCFGrossWeightTotal", -1, "fraBase", 1, {2880, 1680, 2775, 315}},
            {"lblTabsToCustCFGrossW", -1, "fraBase", 1, {5880, 1680, 495, 255}},
            {"cboCFUnitsPer", -1, "fraBase", 1, {2880, 2040, 2775, 315}},
            {"cboCFTotalBoxes", -1, "fraBase", 1, {2880, 2400, 2775, 315}},
            {"lblTabsToCustCFBoxes", -1, "fraBase", 1, {5880, 2400, 495, 255}},
            {"cboCFItemTaxSelector", -1, "fraBase", 1, {2880, 2760, 2775, 315}},
            {"cboCFItemDimensions", -1, "fraBase", 1, {2880, 3120, 2775, 315}},
            {"cboCFCustomerDimensionsTotal", -1, "fraBase", 1, {2880, 3480, 2775, 315}},
            {"lblTabsToCustCFDimensionsTotal", -1, "fraBase", 1, {5880, 3480, 495, 255}},
            {"lblColFactor4", -1, "fraBase", 1, {5880, 3840, 495, 255}},
            {"lblColFactor5", -1, "fraBase", 1, {5880, 4200, 495, 255}},
            // Settings.
            {"chkAlwaysOnTop",
             -1,
             "fraBase",
             2,
             {120, 240, 3255, 255},
             "Always On Top on other windows"},
            {"chkKeepBlankItems", -1, "fraBase", 2, {120, 600, 3255, 255}},
            {"fraBlankLines", -1, "fraBase", 2, {120, 960, 3255, 1455}, "Blank Lines"},
            {"optBlankLinesAfter", -1, "fraBlankLines", -1, {120, 240, 1095, 255}, "After"},
            {"optBlankLinesBefore", -1, "fraBlankLines", -1, {120, 540, 1095, 255}, "Before"},
            {"optBlankLinesNone", -1, "fraBlankLines", -1, {120, 840, 1095, 255}, "None"},
            {"lblBlankLinesCaption",
             -1,
             "fraBlankLines",
             -1,
             {1440, 240, 1335, 255},
             "# of Blank Lines "},
            {"txtBlankLines", -1, "fraBlankLines", -1, {2760, 240, 375, 285}},
            // Internal.
            {"lstOptionsInternal", -1, "fraBase", 3, {120, 240, 3255, 2790}},
            {"chkUseMyKeys", -1, "fraBase", 3, {3600, 240, 2415, 255}, "UseMyKeys"},
            {"chkDontUseSendMsg", -1, "fraBase", 3, {3600, 540, 2415, 255}, "Don't Use Send Msg"},
            {"chkCombineCFs", -1, "fraBase", 3, {3600, 840, 2415, 255}},
            {"chkWriteErrsToLog", -1, "fraBase", 3, {3600, 1140, 2415, 255}, "Write Errs To Log"},
            {"chkEUAAccepted", -1, "fraBase", 3, {3600, 1440, 2415, 255}, "chkEUAAccepted"},
            {"chkIniInUserAppData", -1, "fraBase", 3, {3600, 1740, 2415, 255}},
            {"chkUseExcelForCSV", -1, "fraBase", 3, {3600, 2040, 2415, 255}, "Use Excel For CSV"},
            {"chkExcelOpenFileNotOpenSheet",
             -1,
             "fraBase",
             3,
             {3600, 2340, 2415, 255},
             "Excel Open File Not Open Sheet"},
            {"txtItemSubTotal", -1, "fraBase", 3, {6240, 240, 1575, 285}},
            {"cboItemSubTotal", -1, "fraBase", 3, {6240, 600, 2775, 315}},
            {"lblMyKeysTime", -1, "fraBase", 3, {6240, 960, 495, 255}},
            {"lblScreenPosCaption",
             -1,
             "fraBase",
             3,
             {6240, 1320, 1575, 255},
             "Screen Pos Left Top"},
            {"lblScreenLeft", -1, "fraBase", 3, {6240, 1620, 735, 255}},
            {"lblScreenTop", -1, "fraBase", 3, {7080, 1620, 735, 255}},
            // Tab 5.
            {"fraPerformance", -1, "fraBase", 5, {120, 240, 4095, 1935}, "Performance Features"},
            {"chkBypassCustomerQuery", -1, "fraPerformance", -1, {120, 240, 3855, 255}},
            {"chkBypassItemsQuery", -1, "fraPerformance", -1, {120, 540, 3855, 255}},
            {"chkUseItemsIIF", -1, "fraPerformance", -1, {120, 840, 3855, 255}},
            {"chkSkipCustomerQueryEachTime", -1, "fraPerformance", -1, {120, 1140, 3855, 255}},
            {"lblIterationCaption",
             -1,
             "fraPerformance",
             -1,
             {120, 1500, 1575, 255},
             "Iteration (0 = none)"},
            {"lblIterationMax", -1, "fraPerformance", -1, {1800, 1500, 615, 255}},
            {"lblDebugLevelCaption", -1, "fraBase", 5, {120, 2400, 1095, 255}, "Debug Level"},
            {"txtDebugLevel", -1, "fraBase", 5, {1320, 2400, 495, 285}},
            {"chkMsgIsCmd",
             -1,
             "fraBase",
             5,
             {120, 2760, 3855, 255},
             "Message Area acts like Tallomir Button"},
            {"chkCompressedWindow", -1, "fraBase", 5, {120, 3060, 3855, 255}, "Compressed Window"},
            {"lblLinesMaxCaption",
             -1,
             "fraBase",
             5,
             {120, 3420, 2415, 255},
             "Max Lines on QB Transaction="},
            {"txtLinesMax", -1, "fraBase", 5, {2640, 3420, 495, 285}},
            {"fraSleepTiming", -1, "fraBase", 5, {4440, 240, 2655, 2535}, "Sleep Timing"},
            {"lblTimePreDelay", -1, "fraSleepTiming", -1, {1800, 240, 615, 255}},
            {"lblTimeProDelay", -1, "fraSleepTiming", -1, {1800, 540, 615, 255}},
            {"lblTimeDoLinesDelay", -1, "fraSleepTiming", -1, {1800, 840, 615, 255}},
            {"lblSlowTimePre", -1, "fraSleepTiming", -1, {1800, 1140, 615, 255}},
            {"lblSlowTimePro", -1, "fraSleepTiming", -1, {1800, 1440, 615, 255}},
            {"lblSlowTimeDoLines", -1, "fraSleepTiming", -1, {1800, 1740, 615, 255}},
            {"lblSleepVBA", -1, "fraSleepTiming", -1, {1800, 2040, 615, 255}},
            {"fraAssemblyBuild",
             -1,
             "fraBase",
             5,
             {4440, 2880, 2655, 2175},
             "Assembly Build Control"},
            {"chkDoBuild", 0, "fraAssemblyBuild", -1, {120, 240, 2295, 255}, "Do Build"},
            {"chkDoBuild",
             1,
             "fraAssemblyBuild",
             -1,
             {120, 540, 2295, 255},
             "Do Build Sub Assemblies"},
            {"chkDoBuildAsmWAsm",
             -1,
             "fraAssemblyBuild",
             -1,
             {120, 840, 2295, 255},
             "Build Asm W Asm"},
            {"lblBuildMinQty", -1, "fraAssemblyBuild", -1, {1800, 1140, 615, 255}},
            {"lblBuildReserveQty", -1, "fraAssemblyBuild", -1, {1800, 1440, 615, 255}},
            {"lblAsmWAsmMaxDepth", -1, "fraAssemblyBuild", -1, {1800, 1740, 615, 255}},
            {"fraControlTiming",
             -1,
             "fraBase",
             5,
             {7320, 240, 2415, 1575},
             "Control Timing (milli Seconds)"},
            {"lblTimePreDelayTest", -1, "fraControlTiming", -1, {1560, 240, 615, 255}},
            {"lblTimeProDelayTest", -1, "fraControlTiming", -1, {1560, 540, 615, 255}},
            {"lblTimeDoLinesDelayTest", -1, "fraControlTiming", -1, {1560, 840, 615, 255}},
            {"lblDelay", -1, "fraControlTiming", -1, {1560, 1140, 615, 255}},
            // Tab 6.
            {"grdLines", -1, "fraBase", 6, {120, 240, 9615, 7335}},
        });
    Control& sort = Designed(f, "cmdGo");
    sort.font = Bold(9.75);
    sort.default_button = true;
    sort.tool_tip = "Click here to sort the transaction";
    Designed(f, "cmdExpand").tool_tip = "Click here to see settings";
    Control& end = Designed(f, "cmdEnd");
    end.tool_tip = "End Program";
    end.causes_validation = false;
    Designed(f, "chkSKIPCFs").tool_tip = "If Custom Fields will not be copied.";
    for (const char* hidden :
         {"fraStopOnErrorLevel", "lblMyKeysTime", "chkDefaultIfBlank", "lstMsgs"})
        Designed(f, hidden).visible = false;
}

Form DesignMain() {
    Form f = NamedForm("frmMain");
    auto& c = f.controls;
    c.push_back(Check("chkSKIPCFs", 1, "Skip Custom Flds copying"));
    c.push_back(Check("chkUseExcelForCSV"));
    c.push_back(Check("chkExcelOpenFileNotOpenSheet", 1));
    c.push_back(Check("chkEUAAccepted"));
    c.push_back(Check("chkWriteErrsToLog", 0, "", false));
    c.push_back(Check("chkUseMyKeys", 1));
    c.push_back(Check("chkDontUseSendMsg"));
    c.push_back(Check("chkCombineCFs", 1, "Combine CFs"));
    c.push_back(Check("chkKeepBlankItems", 0, "Keep Blank Items"));
    c.push_back(Check("chkAlwaysOnTop", 1, "Always on top"));
    c.push_back(Check("chkMsgIsCmd", 1));
    c.push_back(Check("chkCompressedWindow"));
    c.push_back(Check("chkDoBuildAsmWAsm"));
    c.push_back(Check("chkSkipCustomerQueryEachTime", 0, "Skip Customer Query Each Time"));
    c.push_back(Check("chkBypassItemsQuery", 1, "Bypass Initial Items Query"));
    c.push_back(Check("chkUseItemsIIF", 0, "Use Items.iif file instead of QB Item Query"));
    c.push_back(Check("chkBypassCustomerQuery", 1, "Bypass Initial Customer Query"));
    c.push_back(Check("chkDefaultIfBlank", 0, "", false));

    for (const char* name : {"optPurchaseOrder", "optSalesOrder", "optEstimate", "optSalesReceipt"})
        c.push_back(Option(name, "TransactionKind"));
    c.push_back(Option("optInvoice", "TransactionKind", true));
    c.push_back(Option("optStopOnError", "StopOnErrorLevel", false, "Error only"));
    c.push_back(Option("optStopOnWarning", "StopOnErrorLevel", false, "Warning + Higher"));
    c.push_back(Option("optStopOnAll", "StopOnErrorLevel", true, "All"));
    c.push_back(Option("optStopOnNone", "StopOnErrorLevel", false, "None"));
    c.push_back(Option("optStopOnInfo", "StopOnErrorLevel", false, "Info + Higher"));
    c.push_back(Option("optBlankLinesNone", "BlankLines", true));
    c.push_back(Option("optBlankLinesBefore", "BlankLines"));
    c.push_back(Option("optBlankLinesAfter", "BlankLines"));

    c.push_back(WithTag(Text("txtItemSubTotal", "SubTotal"), "txtItemSubTotal "));
    c.push_back(Text("txtBlankLines"));
    c.push_back(Text("txtLinesMax", "40"));
    c.push_back(Text("txtDebugLevel", "8"));

    c.push_back(Label("lblMyKeysTime", "50"));
    c.push_back(Label("lblScreenTop", "0"));
    c.push_back(Label("lblScreenLeft", "0"));
    for (const char* name : {"lblTimePreDelayTest", "lblTimePreDelay", "lblTimeProDelayTest",
                             "lblTimeProDelay", "lblTimeDoLinesDelay", "lblTimeDoLinesDelayTest"})
        c.push_back(Label(name, "50"));
    c.push_back(WithTag(Label("lblSlowTimeDoLines", "0"), "lblSlowTime2"));
    c.push_back(Label("lblSlowTimePre", "0"));
    c.push_back(Label("lblSlowTimePro", "0"));
    c.push_back(Label("lblSleepVBA", "500"));
    c.push_back(Label("lblDelay", "500"));
    c.push_back(Label("lblBuildReserveQty", "0"));
    c.push_back(Label("lblBuildMinQty", "0"));
    c.push_back(Label("lblAsmWAsmMaxDepth", "10"));
    c.push_back(Label("lblIterationMax", "500"));
    for (const char* name : {"lblTabsToCustCFNetW", "lblTabsToCustCFGrossW", "lblTabsToCustCFBoxes",
                             "lblTabsToCustCFDimensionsTotal", "lblColFactor4", "lblColFactor5"})
        c.push_back(Label(name, "-1"));

    for (const char* name : {"cboItemSubTotal", "cboCFItemNetWeightTotal", "cboCFGrossWeightTotal",
                             "cboCFGrossWeight"})
        c.push_back(Combo(name));
    c.push_back(WithTag(Combo("cboCFCustNetWeightTotal"), "cboCFNetWeightTotal"));
    for (const char* name : {"cboCFNetWeight", "cboCFTotalBoxes", "cboCFUnitsPer",
                             "cboCFItemTaxSelector", "cboCFItemDimensions",
                             "cboCFCustomerDimensionsTotal"})
        c.push_back(Combo(name));

    Control options = Text("lstOptionsInternal", "", ControlKind::ListBox);
    options.style = 1;
    options.items = {"App Active Pre",  "App Active Pro", "App Active Dolines", "chkReadBypassNew",
                     "Close QB Each Time", "Do All",     "ChkDebugLoop",       "TraceMsg",
                     "chkFullScreenMode", "Phase One Only", "Pass Group Lines"};
    options.checked.assign(options.items.size(), false);
    c.push_back(options);

    for (int i = 0; i < 5; ++i) {
        c.push_back(InArray(Combo("cboSortField"), i));
        c.push_back(InArray(Check("chkSortCaseSensitive"), i));
        c.push_back(InArray(Check("chkSortDesc"), i));
    }
    for (int i = 0; i < 2; ++i) c.push_back(InArray(Check("chkDoBuild"), i));

    // Controls that hold no setting: the status line and the buttons the Sort command drives.
    Control status = Untagged(ControlKind::Label, "lblCopyright", "");
    status.text = ProgramVersion().legal_notice;  // the resting text
    c.push_back(status);
    c.push_back(Untagged(ControlKind::CommandButton, "cmdGo", "Sort"));
    Control stop = Untagged(ControlKind::CommandButton, "cmdStop", "Stop");
    stop.visible = false;
    c.push_back(stop);
    LayOutMain(f);
    return f;
}

Form DesignInternal() {
    Form f = NamedForm("frmInternal");
    f.caption = "Tallomir Internal";
    f.geometry = {0, 0, 13470, 8835};
    f.start_position = StartPosition::WindowsDefault;
    f.controls = {Check("chkEUAAccepted", 0, "chkEUAAccepted"),
                  Check("chkExitAtPreExit", 0, "Exit At Pre Exit"),
                  Check("chkExitAtProExit", 0, "Exit At Pro Exit"),
                  Check("chkDoIncludesRetElementsTaxCodes", 1,
                        "Do Includes Ret Elements for Sales Tax Codes"),
                  Check("chkDoIncludesRetElementsItems", 0, "Do Includes Ret Elements for Items")};
    auto& c = f.controls;
    c.push_back(Untagged(ControlKind::CommandButton, "cmdClose", "Close and Save Settings"));
    c.push_back(Untagged(ControlKind::CommandButton, "cmdReturn", "Return (Do NOT save settings)"));
    c.push_back(Tabs({"Tab 0", "Tab 1", "Tab 2"}, 1));
    // The frame of the four developer switches belongs to no tab, so only the settings file
    // sets them.
    c.push_back(Hidden(Frame("fraBase", 0)));
    c.push_back(Frame("fraBase", 1));
    for (const char* name :
         {"fraSalesTransactions", "fraTypeToBeCreated", "fraPurchaseTransactions", "fraLists"})
        c.push_back(Frame(name));
    // Option groups of the visible page that nothing reads; they hold no setting.
    auto untagged_option = [&](const char* name, const char* group, bool chosen = false) {
        c.push_back(WithTag(Option(name, group, chosen), ""));
    };
    for (const char* name :
         {"optTempInvoice", "optTempSalesReceipt", "optTempEstimate", "optTempSalesOrder",
          "optTempCreditMemo", "optTempPurchaseOrder", "optTempSalesNone"})
        untagged_option(name, "SalesTransactions");
    untagged_option("Option1", "PurchaseTransactions", true);
    for (const char* name : {"optTempBill", "optTempPurchaseNeither"})
        untagged_option(name, "PurchaseTransactions");
    for (const char* name :
         {"optTempCustomers", "optTempVendors", "optTempItems", "optTempItemAssmb"})
        untagged_option(name, "Lists");
    c.push_back(InArray(WithTag(Check("chksTEMPNOTUSED", 0, "General Journal"), ""), 15));
    Place(
        f,
        {
            {"cmdClose", -1, "", -1, {12360, 0, 975, 735}},
            {"cmdReturn", -1, "", -1, {12480, 1680, 975, 735}},
            {"SSTab1", -1, "", -1, {120, 120, 12135, 8295}},
            {"fraBase", 0, "", -1, {120, 8520, 6015, 1575}},
            {"chkExitAtPreExit", -1, "fraBase", 0, {120, 240, 4335, 255}},
            {"chkExitAtProExit", -1, "fraBase", 0, {120, 540, 4335, 255}},
            {"chkDoIncludesRetElementsTaxCodes", -1, "fraBase", 0, {120, 840, 4335, 255}},
            {"chkDoIncludesRetElementsItems", -1, "fraBase", 0, {120, 1140, 4335, 255}},
            {"fraBase", 1, "SSTab1", 1, {120, 360, 11895, 7815}},
            {"chkEUAAccepted", -1, "fraBase", 1, {120, 240, 2415, 255}},
            {"fraSalesTransactions",
             -1,
             "fraBase",
             1,
             {120, 600, 3255, 2415},
             "Sales Transactions"},
            {"optTempInvoice", -1, "fraSalesTransactions", -1, {120, 240, 2895, 255}, "Invoice"},
            {"optTempSalesReceipt",
             -1,
             "fraSalesTransactions",
             -1,
             {120, 540, 2895, 255},
             "Sales (Cash) Receipt"},
            {"optTempEstimate", -1, "fraSalesTransactions", -1, {120, 840, 2895, 255}, "Estimate"},
            {"optTempSalesOrder",
             -1,
             "fraSalesTransactions",
             -1,
             {120, 1140, 2895, 255},
             "Sales Order"},
            {"optTempCreditMemo",
             -1,
             "fraSalesTransactions",
             -1,
             {120, 1440, 2895, 255},
             "Credit Memo"},
            {"optTempPurchaseOrder",
             -1,
             "fraSalesTransactions",
             -1,
             {120, 1740, 2895, 255},
             "Purchase Order"},
            {"optTempSalesNone", -1, "fraSalesTransactions", -1, {120, 2040, 2895, 255}, "None"},
            {"fraTypeToBeCreated",
             -1,
             "fraBase",
             1,
             {3600, 600, 3495, 2415},
             "Transaction Type to be created"},
            {"fraPurchaseTransactions",
             -1,
             "fraTypeToBeCreated",
             -1,
             {120, 240, 3255, 1335},
             "Purchase Transactions"},
            {"Option1",
             -1,
             "fraPurchaseTransactions",
             -1,
             {120, 240, 2895, 255},
             "Receive Payment"},
            {"optTempBill", -1, "fraPurchaseTransactions", -1, {120, 540, 2895, 255}, "Bill"},
            {"optTempPurchaseNeither",
             -1,
             "fraPurchaseTransactions",
             -1,
             {120, 840, 2895, 255},
             "Neither"},
            {"fraLists", -1, "fraBase", 1, {7320, 600, 2535, 1575}, "Lists"},
            {"optTempCustomers", -1, "fraLists", -1, {120, 240, 2175, 255}, "Customers"},
            {"optTempVendors", -1, "fraLists", -1, {120, 540, 2175, 255}, "Vendors"},
            {"optTempItems", -1, "fraLists", -1, {120, 840, 2175, 255}, "Items"},
            {"optTempItemAssmb", -1, "fraLists", -1, {120, 1140, 2175, 255}, "Item Assemblies"},
            {"chksTEMPNOTUSED", 15, "fraBase", 1, {120, 3240, 2415, 255}},
        });
    return f;
}

Form DesignSplash() {
    Form f = NamedForm("frmSplash");
    f.geometry = {0, 0, 11295, 7290};
    f.border = BorderStyle::FixedDialog;
    f.start_position = StartPosition::CentreScreen;
    f.control_box = f.min_button = f.max_button = f.show_in_taskbar = false;
    f.key_preview = true;
    auto& c = f.controls;
    c.push_back(Frame("Frame1"));
    for (const char* name : {"imgLogo", "Image1", "Image2"})
        c.push_back(Untagged(ControlKind::Image, name, ""));
    Place(f, {
                 {"Frame1", -1, "", -1, {240, 120, 10785, 6915}},
                 {"lblProductName", -1, "Frame1", -1, {360, 1560, 9660, 480}, ProductName},
                 {"lblVersion", -1, "Frame1", -1, {4320, 2400, 1935, 285}, "Build 1.6.276"},
                 {"Label1", 1, "Frame1", -1, {1080, 2040, 1035, 255}, "on platforms"},
                 {"lblPlatform",
                  -1,
                  "Frame1",
                  -1,
                  {2160, 2040, 4575, 375},
                  "Windows 2003, XP, Vista, 2008"},
                 {"Label1", 0, "Frame1", -1, {3240, 2640, 255, 255}, "by"},
                 {"lblCompany", -1, "Frame1", -1, {3840, 2640, 3615, 375}},
                 {"imgLogo", -1, "Frame1", -1, {3840, 2880, 2655, 2265}},
                 {"Image1", -1, "Frame1", -1, {120, 240, 1215, 1215}},
                 {"Image2", -1, "Frame1", -1, {8880, 360, 1215, 1215}},
                 {"Label3", -1, "Frame1", -1, {120, 5280, 1575, 255}, "Working Folder is:"},
                 {"lblWorkingFolder", -1, "Frame1", -1, {480, 5520, 10095, 375}, "Label2"},
                 {"lblMsg", -1, "Frame1", -1, {120, 5880, 9495, 375}},
                 {"lblCopyright", -1, "Frame1", -1, {120, 6480, 6735, 255}},
             });
    Control& product = Designed(f, "lblProductName");
    product.font = Bold(20.25);
    product.alignment = Alignment::Centre;
    product.auto_size = true;
    Designed(f, "lblVersion").font = Bold(12);
    for (const char* name : {"lblPlatform", "lblCompany"}) Designed(f, name).font = Bold(15.75);
    Designed(f, "lblVersion").auto_size = Designed(f, "lblPlatform").auto_size = true;
    return f;
}

Form DesignAbout() {
    Form f = NamedForm("frmAbout");
    f.geometry = {0, 0, 15090, 8805};
    f.border = BorderStyle::FixedDialog;
    f.start_position = StartPosition::CentreScreen;
    f.min_button = f.max_button = f.show_in_taskbar = false;
    auto& c = f.controls;
    c.push_back(Frame("fraQBInfo"));
    c.push_back(Frame("fraRegisteredInfo"));
    for (const char* name : {"txtRegisteredOwner", "txtRegisteredOrg"}) {
        c.push_back(WithTag(Text(name), ""));
        c.back().enabled = false;
    }
    Control ok = Untagged(ControlKind::CommandButton, "cmdOK", "OK");
    ok.default_button = ok.cancel_button = true;
    ok.back_color = Green;
    c.push_back(ok);
    c.push_back(Hidden(Untagged(ControlKind::CommandButton, "cmdSysInfo", "&System Info...")));
    Place(
        f,
        {
            {"lblTitle", -1, "", -1, {1560, 120, 6855, 375}, "Application Title"},
            {"lblVersion", -1, "", -1, {1560, 600, 6855, 255}, "Version"},
            {"lblDescription", -1, "", -1, {1560, 960, 6855, 495}, "App Description"},
            {"Label1", -1, "", -1, {1560, 1560, 375, 255}, "by"},
            {"lblCompany", -1, "", -1, {2040, 1560, 6375, 855}},
            {"LblCopyright", -1, "", -1, {1560, 2520, 6855, 495}},
            {"fraQBInfo", -1, "", -1, {120, 3120, 8295, 2655}, "QuickBooks Info"},
            {"lblQBInfoHeader",
             -1,
             "fraQBInfo",
             -1,
             {120, 240, 8055, 255},
             "QB Name / File Name                             QBW Size      TLG Size"},
            {"lblQBCompName", -1, "fraQBInfo", -1, {120, 540, 4815, 255}},
            {"lblQBFileName", -1, "fraQBInfo", -1, {120, 840, 4815, 255}},
            {"lblQBWSize", -1, "fraQBInfo", -1, {5040, 840, 1335, 255}},
            {"lblQBTlgSize", -1, "fraQBInfo", -1, {6480, 840, 1335, 255}},
            {"lblQBVerHeader",
             -1,
             "fraQBInfo",
             -1,
             {120, 1260, 4815, 255},
             "Ver#       Product Name"},
            {"lblQBVer", -1, "fraQBInfo", -1, {120, 1560, 855, 255}, "lblQBVer"},
            {"lblQBProductName", -1, "fraQBInfo", -1, {1080, 1560, 3855, 255}, "lblQBProductName"},
            {"lblQBIsUnattendedCaption",
             -1,
             "fraQBInfo",
             -1,
             {120, 1980, 1335, 255},
             "Is Unattended="},
            {"lblQBIsUnattended", -1, "fraQBInfo", -1, {1560, 1980, 2415, 255}, "QBIsUnattended"},
            {"lblQBCountryCaption", -1, "fraQBInfo", -1, {4200, 1980, 855, 255}, "Country="},
            {"lblQBCountry", -1, "fraQBInfo", -1, {5160, 1980, 1335, 255}},
            {"fraRegisteredInfo",
             -1,
             "",
             -1,
             {120, 5880, 8295, 1335},
             "Your Windows Registered Info"},
            {"lblOwnerCaption", -1, "fraRegisteredInfo", -1, {120, 240, 3615, 255}, "Owner / Name"},
            {"lblOrgCaption", -1, "fraRegisteredInfo", -1, {3840, 240, 3015, 255}, "Organization"},
            {"txtRegisteredOwner", -1, "fraRegisteredInfo", -1, {120, 540, 3615, 285}},
            {"txtRegisteredOrg", -1, "fraRegisteredInfo", -1, {3840, 540, 3015, 285}},
            {"lblOSCountryCaption", -1, "fraRegisteredInfo", -1, {6960, 240, 1215, 255}, "Country"},
            {"lblOSCountry", -1, "fraRegisteredInfo", -1, {6960, 540, 1215, 255}},
            {"lblWorkingFolderCaption",
             -1,
             "",
             -1,
             {8640, 3120, 6255, 255},
             "Working Folder (Double Click below to explore)"},
            {"lblWorkingFolder", -1, "", -1, {8640, 3420, 6255, 495}},
            {"lblExeFolderCaption",
             -1,
             "",
             -1,
             {8640, 4080, 6255, 255},
             "Execute Folder (Double Click below to explore)"},
            {"lblExeFolder", -1, "", -1, {8640, 4380, 6255, 495}},
            {"lblMsg", -1, "", -1, {8640, 5040, 6255, 1215}},
            {"cmdOK", -1, "", -1, {12960, 7560, 1935, 855}},
            {"cmdSysInfo", -1, "", -1, {10800, 7560, 1935, 375}},
        });
    Designed(f, "lblTitle").font.size = 12;
    Control& company = Designed(f, "lblCompany");
    company.font.size = 12;
    company.fore_color = Red;
    Designed(f, "LblCopyright").font.size = 9.75;
    Designed(f, "lblMsg").fore_color = Red;
    return f;
}

// The agreement and read-me forms: a text or list with Accept and Declined on its right.
Form DesignAcceptForm(const char* name, const char* caption, Geometry size, Control body) {
    Form f = NamedForm(name);
    f.caption = caption;
    f.geometry = size;
    f.min_button = f.max_button = false;
    f.controls.push_back(std::move(body));
    f.controls.push_back(Untagged(ControlKind::CommandButton, "cmdAccept", "Accept"));
    f.controls.push_back(Untagged(ControlKind::CommandButton, "cmdDeclined", "Declined"));
    return f;
}

Form DesignEUA() {
    Control text = WithTag(Text("Text1"), "");
    text.multi_line = true;
    Form f = DesignAcceptForm("frmEUA", "End User Agreement for Software Product License",
                              {0, 0, 12495, 6420}, std::move(text));
    f.control_box = false;
    Place(f, {{"Text1", -1, "", -1, {120, 120, 10575, 5775}},
              {"cmdAccept", -1, "", -1, {10920, 120, 1335, 495}},
              {"cmdDeclined", -1, "", -1, {10920, 840, 1335, 495}}});
    return f;
}

Form DesignReadMe() {
    Form f = DesignAcceptForm("frmReadMe", "Form1", {0, 0, 10275, 5445},
                              Untagged(ControlKind::ListBox, "lstReadMe", ""));
    Place(f, {{"lstReadMe", -1, "", -1, {120, 120, 8415, 4815}},
              {"cmdAccept", -1, "", -1, {8760, 120, 1335, 495}},
              {"cmdDeclined", -1, "", -1, {8760, 840, 1335, 495}}});
    return f;
}

struct FormsState {
    Form main = DesignMain();
    Form internal = DesignInternal();
    Form splash = DesignSplash();
    Form about = DesignAbout();
    Form eua = DesignEUA();
    Form read_me = DesignReadMe();
    MainWindowLayout layout;
};

FormsState& State() {
    static FormsState state;
    return state;
}

}  // namespace

bool Control::IsItemChecked(const std::string& item) const {
    auto it = std::find(items.begin(), items.end(), item);
    return it != items.end() && checked[static_cast<size_t>(it - items.begin())];
}

void Control::SetItemChecked(const std::string& item, bool on) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) throw RunTimeError(errnum::InvalidProcedureCall, "no list entry " + item);
    checked[static_cast<size_t>(it - items.begin())] = on;
}

void Control::Click() {
    if (on_click) on_click(*this);
}

void Control::DblClick() {
    if (on_dbl_click) on_dbl_click(*this);
}

bool Control::Validate() {
    bool cancel = false;
    if (on_validate) on_validate(*this, cancel);
    return !cancel;
}

void Control::SetValue(int new_value) {
    if (value == new_value) return;
    value = new_value;
    if (on_change) on_change(*this);
    if (kind == ControlKind::CheckBox || kind == ControlKind::OptionButton) Click();
}

void Control::SetText(const std::string& new_text) {
    if (text == new_text) return;
    text = new_text;
    if (on_change) on_change(*this);
}

void Form::Show(bool modal) {
    Load();
    if (hidden_by_load) {
        hidden_by_load = false;
        return;
    }
    visible = true;
    if (modal && on_show_modal) on_show_modal(*this);
}

void Form::Hide() { visible = false; }

void Form::Refresh() {
    if (on_refresh) on_refresh(*this);
}

void Form::Load() {
    if (loaded) return;
    loaded = true;  // set first: the load handler itself uses the form
    if (on_load) on_load(*this);
}

void Form::Unload() {
    if (!loaded) return;
    loaded = false;
    visible = false;
    if (on_unload) on_unload(*this);
}

Control* Form::Find(const std::string& control_name, int index) {
    for (Control& c : controls)
        if (c.name == control_name && c.index == index) return &c;
    return nullptr;
}

Control& Designed(Form& form, const std::string& name, int index) {
    if (Control* c = form.Find(name, index)) return *c;
    throw RunTimeError(errnum::MemberNotFound, form.name + " has no control " + name);
}

Control& Form::Get(const std::string& control_name, int index) {
    Load();
    if (Control* c = Find(control_name, index)) return *c;
    throw RunTimeError(errnum::MemberNotFound,
                       name + " has no control " + control_name +
                           (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
}

void Form::Choose(const std::string& option_name) {
    Control& chosen = Get(option_name);
    for (Control& c : controls)
        if (c.kind == ControlKind::OptionButton && c.group == chosen.group) c.value = 0;
    chosen.value = 1;
}

bool Form::IsChosen(const std::string& option_name) { return Get(option_name).value == 1; }

bool IsDelayLabel(const Control& c) {
    static const char* const delays[] = {
        "lblMyKeysTime",   "lblTimePreDelayTest", "lblTimePreDelay",        "lblTimeProDelayTest",
        "lblTimeProDelay", "lblTimeDoLinesDelay", "lblTimeDoLinesDelayTest", "lblSlowTime2",
        "lblSlowTimePre",  "lblSlowTimePro",      "lblSleepVBA",            "lblDelay"};
    if (c.kind != ControlKind::Label) return false;
    return std::any_of(std::begin(delays), std::end(delays), [&](const char* tag) { return c.tag == tag; });
}

Form& frmMain() { return State().main; }
Form& frmInternal() { return State().internal; }
Form& frmSplash() { return State().splash; }
Form& frmAbout() { return State().about; }
Form& frmEUA() { return State().eua; }
Form& frmReadMe() { return State().read_me; }
MainWindowLayout& mainWindowLayout() { return State().layout; }

void ResetForms() { State() = FormsState{}; }

}  // namespace platform
