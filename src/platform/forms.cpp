#include "platform/forms.h"

#include <algorithm>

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
    return f;
}

Form DesignInternal() {
    Form f = NamedForm("frmInternal");
    f.controls = {Check("chkEUAAccepted"), Check("chkExitAtPreExit"), Check("chkExitAtProExit"),
                  Check("chkDoIncludesRetElementsTaxCodes", 1,
                        "Do Includes Ret Elements for Sales Tax Codes"),
                  Check("chkDoIncludesRetElementsItems", 0, "Do Includes Ret Elements for Items")};
    return f;
}

struct FormsState {
    Form main = DesignMain();
    Form internal = DesignInternal();
    Form splash = NamedForm("frmSplash");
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

Control& Form::Get(const std::string& control_name, int index) {
    Load();
    for (Control& c : controls)
        if (c.name == control_name && c.index == index) return c;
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
MainWindowLayout& mainWindowLayout() { return State().layout; }

void ResetForms() { State() = FormsState{}; }

}  // namespace platform
