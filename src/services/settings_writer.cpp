// The settings writer: every tagged control of a form as one record (or one per checked item of
// a list), in the form's control order, under its tag. See settings.h for how a save stays whole.
#include <exception>

#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/trace.h"

namespace services {

namespace {

using platform::Control;
using platform::ControlKind;

constexpr const char* kCrLf = "\r\n";

SettingsSave& State() {
    static SettingsSave state;
    return state;
}

// A line break inside a value would split its record and stop every later start.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

void AppendRecords(const Control& c, std::string& out) {
    const bool in_array = c.index >= 0;
    const std::string index = in_array ? "(" + std::to_string(c.index) + ")" : "";
    auto record = [&](const std::string& key, const std::string& value) {
        out += OneLine(key) + "=" + OneLine(value) + kCrLf;
    };
    switch (c.kind) {
        case ControlKind::CheckBox:
            record(c.tag + index, std::to_string(c.value));
            break;
        case ControlKind::TextBox:
        case ControlKind::Label:
            record(c.tag + index, c.text);
            break;
        case ControlKind::ComboBox:
            if (!c.text.empty()) record(c.tag + index, c.text);
            break;
        case ControlKind::OptionButton:
            if (c.value == 1) record(c.tag + index, "True");
            break;
        case ControlKind::ListBox:
            if (c.style == 1 || !in_array) {
                for (size_t i = 0; i < c.items.size(); ++i)
                    if (i < c.checked.size() && c.checked[i])
                        record(c.tag + "[" + c.items[i] + "]" + index, "True");
            } else {
                const bool chosen = c.list_index >= 0 && static_cast<size_t>(c.list_index) < c.items.size();
                record(c.tag + index, chosen ? c.items[static_cast<size_t>(c.list_index)] : "");
            }
            break;
        default:
            record(c.tag + index, std::to_string(c.value));
            break;
    }
}

std::string VersionLine() {
    const auto& v = platform::ProgramVersion();
    return ";Ver=" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.revision) + kCrLf;
}

void Forget(const std::string& path) {
    try {
        if (platform::files().FileExists(path)) platform::files().Delete(path);
    } catch (const std::exception&) {
    }
}

// Drops the unfinished new text; the settings file and the backup stay as they were.
void Discard() {
    SettingsSave& s = State();
    s.file.reset();
    if (!s.NewPath.empty()) Forget(s.NewPath);
    s.NewPath.clear();
}

void WriteWhole(const std::string& path, const std::string& text) {
    auto out = platform::files().Open(path, platform::OpenMode::Output);
    out->Write(text);
    out->Sync();
    out->Close();
}

void StartFile() {
    SettingsSave& s = State();
    s.file.reset();
    s.NewPath = NewSettingsPath();
    s.file = platform::files().Open(s.NewPath, platform::OpenMode::Output);
    s.file->Write(VersionLine());
}

void WriteSection(platform::Form& Frm) {
    SettingsSave& s = State();
    if (!s.file) throw platform::RunTimeError(52, "Bad file name or number");
    std::string text = "[" + Frm.name + "]" + kCrLf;
    for (const Control& c : Frm.controls)
        if (!c.tag.empty()) AppendRecords(c, text);
    text += std::string("[]") + kCrLf;
    s.file->Write(text);
}

// The old settings file becomes the backup. Only a held settings file stops the save; any other
// failure leaves the backup with its older contents.
void MakeBackup() {
    platform::FileSystem& fs = platform::files();
    const std::string ini = folders().INIFFN;
    if (!fs.FileExists(ini)) return;
    const std::string old = fs.ReadAll(ini);
    const std::string next_backup = BackupPath() + ".new";
    try {
        WriteWhole(next_backup, old);
        fs.Replace(next_backup, BackupPath());
    } catch (const std::exception&) {
        Forget(next_backup);
    }
}

void CommitFile() {
    SettingsSave& s = State();
    if (s.file) {
        s.file->Sync();
        auto file = std::move(s.file);
        file->Close();
    }
    if (s.NewPath.empty()) throw platform::RunTimeError(52, "Bad file name or number");
    MakeBackup();
    platform::files().Replace(s.NewPath, folders().INIFFN);
    s.NewPath.clear();
}

// The save's one handler. A settings file held by another process asks whether to try again
// (true: try the step again); No ends the program. Any other failure is fatal.
bool RetryAfterFailure(const std::exception& e, bool held_asks) {
    RecordError(e, "Save settings do it", " err=");
    ErrorState& err = errorState();
    if (held_asks && err.ErrNum == platform::fileerr::PermissionDenied) {
        err.LastMsg = folders().INIFFN + " is held by another process, retry?";
        err.MsgAnswer = platform::boxes().Show({err.LastMsg, platform::box::YesNo, platform::ProductName});
        if (err.MsgAnswer != platform::box::AnswerNo) return true;
        Discard();
        CloseEnd();
    }
    Discard();
    CloseWMsg(err.LastMsg);
    return false;
}

template <class Step>
bool RunStep(Step&& step, bool held_asks) {
    for (int attempts = 0;;) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            if (RetryInDebugger(attempts)) continue;
            if (!RetryAfterFailure(e, held_asks)) return false;
        }
    }
}

}  // namespace

SettingsSave& settingsSave() { return State(); }

void ResetSettingsSave() {
    State().file.reset();
    State() = SettingsSave{};
}

std::string BackupPath() {
    return folders().ProdPath + platform::ProductName + ".ino";
}

std::string NewSettingsPath() { return folders().INIFFN + ".new"; }

void SaveAllSettings(platform::Form*) {
    SaveSettings(platform::frmMain(), true, false);
    if (!State().file) return;  // the first section failed and was reported
    SaveSettings(platform::frmInternal(), false, false);
    if (!State().file) return;
    RunStep(CommitFile, true);
}

void SaveSettings(platform::Form& Frm, bool OpenFile, bool CloseFile) {
    fnDebug("Save Settings Entered " + Frm.name, 5, false, true, true);
    const bool written = OpenFile ? RunStep([&] {
        StartFile();
        WriteSection(Frm);
    }, true)
                                  : RunStep([&] { WriteSection(Frm); }, false);
    if (!written) return;
    if (CloseFile && !RunStep(CommitFile, true)) return;
    fnDebug("Save Settings Exit", 5, false, true, true);
}

}  // namespace services
