#include "app/dialogs.h"

#include <functional>
#include <sstream>

#include "app/main_window.h"
#include "platform/forms.h"
#include "platform/launcher.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/company.h"
#include "qb/request.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/message_box.h"
#include "services/trace.h"
#include "startup/main_form_load.h"

namespace app {

namespace {

DialogsState& State() {
    static DialogsState state;
    return state;
}

const std::string& BuildText() { return startup::mainFormState().BuildText; }

void SetText(platform::Form& form, const char* name, const std::string& text) { form.Get(name).text = text; }

void OnClick(platform::Form& form, const char* name, std::function<void()> handler) {
    Designed(form, name).on_click = [handler = std::move(handler)](platform::Control&) { handler(); };
}

constexpr int32_t kRed = 0x0000FF;
constexpr double kLargeFileKb = 1000000;

// A file's size in kilobytes as "#,##0K": whole kilobytes (halves away from zero), thousands
// separated.
std::string KilobyteText(uintmax_t bytes) {
    const auto kb = static_cast<uintmax_t>(static_cast<double>(bytes) / 1024.0 + 0.5);
    std::string digits = std::to_string(kb);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits + "K";
}

// Shows a company or log file's size; true when the file is large.
bool ShowFileSize(const std::string& path, platform::Control& label) {
    if (!platform::files().FileExists(path)) return false;
    const auto bytes = static_cast<uintmax_t>(platform::files().FileSize(path));
    label.text = KilobyteText(bytes);
    if (static_cast<double>(bytes) / 1024.0 <= kLargeFileKb) return false;
    label.fore_color = kRed;
    return true;
}

void OpenFolder(const std::string& folder) {
    services::errorState().MsgAnswer = static_cast<int>(platform::OpenWithDesktop(folder));
}

}  // namespace

DialogsState& dialogs() { return State(); }
void ResetDialogs() { State() = DialogsState{}; }

void Frame1_Click() {
    services::errorState().MsgAnswer = static_cast<int>(platform::OpenWithDesktop(kProductWebAddress));
}

void frmInternal_cmdClose_Click() {
    mainWindow().WriteSettings();
    platform::frmInternal().Hide();
}

void frmInternal_cmdReturn_Click() { platform::frmInternal().Hide(); }

void frmInternal_CloseBox() { platform::frmInternal().Hide(); }

void frmAbout_Load() {
    platform::Form& f = platform::frmAbout();
    const platform::VersionInfo& v = platform::ProgramVersion();
    const std::string product = platform::ProductName;
    const services::Folders& folders = services::folders();
    SetText(f, "lblMsg", "");
    f.caption = "About " + product;
    SetText(f, "lblVersion", "Build " + BuildText());
    SetText(f, "lblTitle", product);
    SetText(f, "lblDescription", product + " sorts the lines of a sales transaction");
    SetText(f, "lblCompany", v.company_name + "\r\nwww.corvantix.example\r\nContact: support@corvantix.example");
    SetText(f, "LblCopyright", v.legal_notice);
    SetText(f, "lblWorkingFolder", folders.ProdPath);
    SetText(f, "lblExeFolder", folders.ProgramProductFolder);
    SetText(f, "txtRegisteredOrg", folders.RegisteredOrganization);
    SetText(f, "txtRegisteredOwner", folders.RegisteredOwner);
    SetText(f, "lblQBCompName", qb::companyRecord().QBCompanyName);
    // From here on a failure leaves the field as it is and the next one is filled.
    const auto step = [](auto&& fill) {
        try {
            fill();
        } catch (const std::exception&) {
        }
    };
    const qb::QBSession& session = qb::session();
    step([&] {
        SetText(f, "lblQBCountry", "");
        SetText(f, "lblQBFileName", session.FFN);
        SetText(f, "lblQBWSize", "");
        SetText(f, "lblQBTlgSize", "");
    });
    step([&] {
        if (session.FFN.empty()) return;
        if (!platform::files().FileExists(session.FFN)) {
            services::fnDebug("frm About load - QB file not found " + session.FFN);
            return;
        }
        if (ShowFileSize(session.FFN, f.Get("lblQBWSize"))) f.Get("lblMsg").text += "QBW Size is large ";
        if (!session.QBTlgFileName.empty() &&
            ShowFileSize(session.QBTlgFileName, f.Get("lblQBTlgSize")))
            f.Get("lblMsg").text += "TLG Size is large ";
    });
    step([&] {
        const sdk::Object* host = session.HostRetObj.get();
        if (!host) return;
        SetText(f, "lblQBProductName", qb::GetQBValue(host->Find("ProductName")));
        SetText(f, "lblQBVer", qb::GetQBValue(host->Find("MajorVersion")) + "." +
                                   qb::GetQBValue(host->Find("MinorVersion")));
        const sdk::Object* automatic = host->Find("IsAutomaticLogin");
        SetText(f, "lblQBIsUnattended",
                automatic ? (qb::GetQBValue(automatic) == "1" || qb::GetQBValue(automatic) == "true"
                                 ? "True"
                                 : "False")
                          : "Not Defined in Host Resp");
    });
    step([&] { SetText(f, "lblOSCountry", ""); });
}

// No system information program exists on this machine.
void StartSysInfo() {
    platform::boxes().Show({"System Information Is Unavailable At This Time", platform::box::OkOnly,
                            std::nullopt});
}

void frmEUA_Load() {
    platform::Form& f = platform::frmEUA();
    services::SetFormTopMost(f);
    SetText(f, "Text1", "");
    const std::string path = services::folders().ProdPath + "EUA" + ".txt";
    if (!platform::files().FileExists(path)) {
        services::fnDebug("frm eua = file not found " + path);
        f.Hide();
        f.hidden_by_load = true;
        return;
    }
    services::fnDebug("frm eua = file found " + path);
    std::istringstream in(platform::files().ReadAll(path));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line + "\r\n";
    }
    SetText(f, "Text1", text);
}

void InstallDialogHandlers() {
    OnClick(platform::frmSplash(), "Frame1", Frame1_Click);

    OnClick(platform::frmInternal(), "cmdClose", frmInternal_cmdClose_Click);
    OnClick(platform::frmInternal(), "cmdReturn", frmInternal_cmdReturn_Click);

    platform::Form& about = platform::frmAbout();
    about.on_load = [](platform::Form&) { frmAbout_Load(); };
    OnClick(about, "cmdOK", [] { platform::frmAbout().Unload(); });
    OnClick(about, "cmdSysInfo", StartSysInfo);
    OnClick(about, "lblExeFolder", [] { OpenFolder(services::folders().ProgramProductFolder); });
    Designed(about, "lblWorkingFolder").on_dbl_click = [](platform::Control& label) { OpenFolder(label.text); };

    platform::Form& eua = platform::frmEUA();
    eua.on_load = [](platform::Form&) { frmEUA_Load(); };
    OnClick(eua, "cmdAccept", [] {
        platform::frmMain().Get("chkEUAAccepted").SetValue(1);
        platform::frmEUA().Unload();
    });
    OnClick(eua, "cmdDeclined", [] { services::CloseEnd(); });

    for (const bool accepted : {true, false})
        OnClick(platform::frmReadMe(), accepted ? "cmdAccept" : "cmdDeclined", [accepted] {
            State().ReadMeAccepted = accepted;
            platform::frmReadMe().Unload();
        });
}

}  // namespace app
