#include <algorithm>
#include "startup/main_form_load.h"

#include <cmath>

#include "startup/list_loading.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/company.h"
#include "qb/customers.h"
#include "qb/item_cache.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "screen/auxiliary.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/message_box.h"
#include "services/numeric.h"
#include "services/settings.h"
#include "services/trace.h"

namespace startup {

namespace {

MainFormState& State() {
    static MainFormState state;
    return state;
}

constexpr int32_t CompactWidth = 2900;
constexpr int32_t CompactHeight = 2350;
constexpr int32_t CompressedHeight = 1300;
constexpr int32_t DeveloperLeft = 16000;

platform::Control& Main(const char* name) { return platform::frmMain().Get(name); }

// The number a text begins with, written back as text: "0" when it begins with none.
std::string LeadingNumberText(const std::string& text) {
    const double number = services::Val(text);
    const auto whole = static_cast<long long>(number);
    return static_cast<double>(whole) == number ? std::to_string(whole) : std::to_string(number);
}

void TakeDebugLevel() {
    services::errorState().DebugLevel = LeadingNumberText(Main("txtDebugLevel").text);
}

void Trace(const std::string& text) { services::fnDebug(text); }

// A saved coordinate: its number, 0 when the text is not a number (a hand-edited file).
int32_t SavedCoordinate(const std::string& text) {
    return services::IsNumericText(text) ? static_cast<int32_t>(services::Val(text)) : 0;
}

}  // namespace

void TakeStripLayout(platform::Form& f) {
    platform::MainWindowLayout& l = platform::mainWindowLayout();
    l.MainBackColor = f.back_color;
    f.geometry.width = CompactWidth;
    f.geometry.height = CompactHeight;
    const platform::Control& sort = f.Get("cmdGo");
    l.SortButtonCaption = sort.caption;
    l.SortButtonFontSize = static_cast<int32_t>(std::nearbyint(sort.font.size));
    l.SortButtonFont = sort.font;
    l.SortButtonHeight = sort.geometry.height;
    l.SortButtonWidth = sort.geometry.width;
    l.CompactWidth = f.geometry.width;
    l.StripHeight = l.CompactHeight = f.geometry.height;
    l.EndButtonLeft = f.Get("cmdEnd").geometry.left;
    l.EndButtonTop = f.Get("cmdEnd").geometry.top;
    l.SaveButtonLeft = f.Get("cmdSave").geometry.left;
    l.SaveButtonTop = f.Get("cmdSave").geometry.top;
    l.ExpandButtonLeft = f.Get("cmdExpand").geometry.left;
    l.ExpandButtonTop = f.Get("cmdExpand").geometry.top;
    l.StatusLabelLeft = f.Get("lblCopyright").geometry.left;
    l.StatusLabelTop = f.Get("lblCopyright").geometry.top;
}

void PlaceAtRightEdge(platform::Form& f) {
    const platform::ScreenSize screen = platform::screen().PrimarySize();
    // A screen narrower than the strip puts it at the left edge, not beyond it.
    f.geometry.left =
        services::errorState().DebugMode ? DeveloperLeft : std::max(0, screen.width - f.geometry.width);
    platform::mainWindowLayout().CompactLeft = f.geometry.left;
    f.geometry.top = 0;
}

namespace {

void RestoreSavedPosition(platform::Form& f) {
    const platform::ScreenSize screen = platform::screen().PrimarySize();
    platform::Control& left = f.Get("lblScreenLeft");
    platform::Control& top = f.Get("lblScreenTop");
    const int32_t saved_left = SavedCoordinate(left.text);
    if (saved_left > screen.width || saved_left < 0)
        left.text = std::to_string(screen.width - f.geometry.width);
    const int32_t saved_top = SavedCoordinate(top.text);
    if (saved_top > screen.height || saved_top < 0) top.text = "0";
    if (left.text != "0" && services::IsNumericText(left.text)) f.geometry.left = SavedCoordinate(left.text);
    if (top.text != "0" && services::IsNumericText(top.text)) f.geometry.top = SavedCoordinate(top.text);
}

// Outside developer mode only the pages whose captions begin with neither "Tab " nor "Inter"
// are shown; the first page always is.
void HideTabs(platform::Form& f) {
    std::vector<platform::Tab>& tabs = f.Get("SSTab1").tabs;
    for (size_t i = 1; i < tabs.size(); ++i)
        if (tabs[i].caption.starts_with("Tab ") || tabs[i].caption.starts_with("Inter"))
            tabs[i].visible = false;
}

void CloseSplash() {
    try {
        platform::frmSplash().Unload();
    } catch (const std::exception&) {
    }
}

// A step of the load under its handler: a failure ends the program with its message.
template <class Step>
void Handled(Step&& step) {
    services::Guarded(step, [](const std::exception& e) {
        services::RecordError(e, "Load", " err=");
        services::ErrorState& err = services::errorState();
        err.LastMsg += " whereat=" + err.whereat;
        services::CloseWMsg(err.LastMsg);
    });
}

}  // namespace

MainFormState& mainFormState() { return State(); }
void ResetMainFormState() { State() = MainFormState{}; }

void InstallFormLoads() {
    platform::frmMain().on_load = MainFormLoad;
    platform::frmSplash().on_load = SplashFormLoad;
    platform::frmInternal().on_load = InternalFormLoad;
    platform::frmSplash().on_unload = [](platform::Form&) { Trace("frm Spash Unloading"); };
}

void MainFormLoad(platform::Form& f) {
    const platform::VersionInfo& version = platform::ProgramVersion();
    services::ErrorState& err = services::errorState();
    // Steps 1 to 27, under the load's handler.
    Handled([&] { TakeDebugLevel(); });
    Handled([&] { screen::ResetTabStops(); });
    Handled([&] { platform::frmSplash().Get("lblWorkingFolder").text = services::folders().ProdPath; });
    Handled([&] { f.Get("lblCopyright").text = version.legal_notice; });
    Handled([&] { TakeStripLayout(f); });
    Handled([&] { PlaceAtRightEdge(f); });
    Handled([&] {
        f.Get("lblScreenLeft").text = std::to_string(f.geometry.left);
        f.Get("lblScreenTop").text = std::to_string(f.geometry.top);
    });
    Handled([&] { services::ReadIni(&f, false, &services::FirstPassKeys()); });
    Handled([&] { TakeDebugLevel(); });
    SplashText("HouseKeeping");
    Handled([&] { screen::LoadQBButtonCaptions(); });
    Handled([&] { Trace("Load back from Housekeeper"); });
    Handled([&] {
        services::ClearCollection(qb::customers().CustomerCache);
        services::ClearCollection(qb::itemX().AllItemsColl);
        services::ClearCollection(qb::itemX().ServiceItemsColl);
    });
    Handled([&] { f.Get("SSTab1").current_tab = 0; });
    bool opened = false;
    Handled([&] { opened = qb::QBOpen(2); });
    if (opened) {
        Handled([&] { LoadSortFieldCombos(); });
        Handled([&] {
            qb::ResetTemplateNames();
            qb::TemplateQuerySub();
            Trace("Load doing Templates ");
            qb::CopyActiveTemplates();
            Trace("Load doing Templates complete ");
        });
        Handled([&] { QBInit(); });
    }
    SplashText("Getting Ini and Map files");
    Handled([&] { services::ReadIni(&f, true); });
    Handled([&] {
        Trace("Loading other forms");
        LoadOtherForms();
    });
    Handled([&] {
        Trace("Load 2b New Files Ctls");
        err.whereat = "B4  bUseNewFileCtls";
    });
    try {
        platform::frmSplash().Get("lblCopyright").text = "Get Map";
        Trace("Load Get Map ");
        Trace("Load Back from Get Map ");
    } catch (const std::exception&) {
    }
    CloseSplash();
    Handled([&] {
        err.whereat = "33333333";
        if (f.Get("chkAlwaysOnTop").value == 1) services::SetFormTopMost(f);
    });
    CloseSplash();

    // Steps 28 to 36 have no handler: a failure goes to the code whose use started the load.
    Trace(std::string("Loaded ") + (err.DebugMode ? "True" : "False"));
    f.Get("SSTab1").current_tab = 0;
    err.whereat = "55555555";
    f.caption = std::string(platform::MainFormDesignCaption) + " B" + std::to_string(version.major) + "." +
                std::to_string(version.minor) + "." + std::to_string(version.revision) + " for " +
                qb::companyRecord().QBCompanyName;
    DoCompressCheck();
    RestoreSavedPosition(f);
    Trace("Load Complete Exiting ");
    err.whereat = "Load Complete Exiting";
    if (!err.DebugMode) HideTabs(f);
    platform::mainWindowLayout().MainCaption = f.caption;
    CloseSplash();
    State().FormLoaded = true;
}

bool DoCompressCheck() {
    platform::Form& f = platform::frmMain();
    platform::MainWindowLayout& l = platform::mainWindowLayout();
    platform::Control& sort = f.Get("cmdGo");
    platform::Control& end = f.Get("cmdEnd");
    platform::Control& status = f.Get("lblCopyright");
    platform::Control& save = f.Get("cmdSave");
    platform::Control& expand = f.Get("cmdExpand");
    if (f.Get("chkCompressedWindow").value == 1) {
        end.geometry.left = sort.geometry.width;
        end.geometry.top = sort.geometry.top;
        sort.font.size = 8;
        sort.geometry.width = l.SortButtonWidth + 500;
        end.geometry.left = sort.geometry.left + sort.geometry.width;
        sort.geometry.height = end.geometry.height;
        status.geometry.top = sort.geometry.top + sort.geometry.height;
        save.geometry.top = status.geometry.top + status.geometry.height;
        expand.geometry.top = save.geometry.top;
        f.geometry.height = CompressedHeight;
        l.StripHeight = f.geometry.height;
    } else {
        l.StripHeight = l.CompactHeight;
        f.geometry.height = l.CompactHeight;
        end.geometry.left = l.EndButtonLeft;
        end.geometry.top = l.EndButtonTop;
        save.geometry.top = l.SaveButtonTop;
        save.geometry.left = l.SaveButtonLeft;
        status.geometry.top = l.StatusLabelTop;
        expand.geometry.top = l.ExpandButtonTop;
        expand.geometry.left = l.ExpandButtonLeft;
        // The font as designed (9.75 points), not the whole points the layout also records.
        sort.font = l.SortButtonFont;
        sort.geometry.width = l.SortButtonWidth;
        sort.geometry.height = l.SortButtonHeight;
        sort.caption = l.SortButtonCaption;
    }
    return true;
}

void SplashFormLoad(platform::Form& f) {
    const platform::VersionInfo& version = platform::ProgramVersion();
    const std::string product = platform::ProductName;
    f.Get("lblVersion").text = "Build " + State().BuildText;
    f.caption = product;
    platform::Control& name = f.Get("lblProductName");
    if (product.size() > 30) name.font.size = 16;
    f.Get("lblCompany").text = version.company_name;
    f.Get("lblCopyright").text = version.legal_notice;
    f.Get("lblPlatform").text = "Windows 2003, XP";
    name.text = product;
    f.caption += " Bld" + State().BuildText;
    f.Get("lblWorkingFolder").text = services::folders().ProdPath;
}

void InternalFormLoad(platform::Form& f) { services::ReadIni(&f, true); }

}  // namespace startup
