// The settings reader: applies one form's section of the settings file to the form's tagged
// controls. The file is read once per run into a line cache; records name a control by its tag
// (without regard to case), optionally with "(index)" for an element of a control array and
// "[item]" for an item of a check-box list.
#include <cmath>
#include <exception>

#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "platform/version.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/numeric.h"
#include "services/settings.h"
#include "services/trace.h"

namespace services {

namespace {

using platform::Control;
using platform::ControlKind;
using platform::TrimBlanks;
using platform::Upper;

constexpr const char* kCrLf = "\r\n";

IniReader& State() {
    static IniReader state;
    return state;
}

void Trace(const std::string& message, int16_t level = 5) { fnDebug(message, level, false, true, true); }

// Lines split at CR LF; a line end of LF alone counts too (its CR, when there is one, dropped).
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
        std::string line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    lines.push_back(text.substr(start));
    return lines;
}

void FillCache(const std::string& text) {
    IniReader& r = State();
    r.IniLines = SplitLines(text);
    for (const std::string& line : r.IniLines) Trace(line, -1);
    // A file without sections comes from an old version: all of it belongs to the main form.
    if (r.IniLines.size() > 1 && r.IniLines[1].substr(0, 1) != "[") {
        r.IniLines[0] = "[" + platform::frmMain().name + "]";
        Trace("Read ini forced [frmMain]");
    }
    r.IniLineCount = static_cast<int32_t>(r.IniLines.size());
}

std::string MissingLine(int record, const std::string& line) {
    const std::string& section = State().IniSection;
    return "Rec#=" + std::to_string(record) + " " + " form [" + (section.size() > 3 ? section.substr(3) : "") +
           "], record=" + line + " " + kCrLf;
}

void ApplyCheckBox(Control& c, const std::string& value) {
    if (value == "0" || value == "1" || value == "2") {
        c.value = value[0] - '0';
        return;
    }
    if (IsNumericText(value)) throw platform::RunTimeError(380, "Invalid property value");
    throw platform::RunTimeError(13, "Type mismatch");
}

void ApplyOption(platform::Form& form, Control& c, const std::string& value) {
    const std::string v = Upper(TrimBlanks(value));
    const bool on = v == "TRUE" || (IsNumericText(v) && Val(v) != 0);
    if (!on && v != "FALSE" && !IsNumericText(v)) throw platform::RunTimeError(13, "Type mismatch");
    if (!on) {
        c.value = 0;
        return;
    }
    for (Control& other : form.controls)
        if (other.kind == ControlKind::OptionButton && other.group == c.group) other.value = 0;
    c.value = 1;
}

void ApplyCombo(Control& c, const std::string& value) {
    IniReader& r = State();
    if (value.empty() || value == "--Default--") return;
    for (size_t i = 0; i < c.items.size(); ++i) {
        if (Upper(c.items[i]) != Upper(value)) continue;
        c.list_index = static_cast<int>(i);
        c.text = c.items[i];
        return;
    }
    if (value == "--None--") return;
    if (c.style == 0) {
        c.items.push_back(value);
        c.list_index = static_cast<int>(c.items.size() - 1);
        c.text = value;
        return;
    }
    r.MissingValues += (c.tag.size() > 3 ? c.tag.substr(3) : "") + "(" + value + ")" + kCrLf;
    Trace("Read Ini:settings not found " + r.MissingValues);
}

void ApplyCheckedItem(Control& c, const std::string& value, int record, const std::string& line) {
    IniReader& r = State();
    for (size_t i = 0; i < c.items.size(); ++i) {
        if (Upper(c.items[i]) != Upper(r.IniCurItem)) continue;
        const bool on = (!value.empty() && (value[0] == 'T' || value[0] == 't')) || value == "1";
        if (c.checked.size() < c.items.size()) c.checked.resize(c.items.size(), false);
        c.checked[i] = on;
        return;
    }
    r.MissingValues += MissingLine(record, line);
    Trace("Read Ini:settings not found " + r.MissingValues);
}

// A delay a hand-edited file sets beyond what the settings page accepts is held to that range,
// so one value cannot stall every key press for days.
void HoldDelayInRange(Control& c) {
    if (!platform::IsDelayLabel(c) || !IsNumericText(c.text)) return;
    const double ms = Val(c.text);
    if (ms > platform::MaxDelayMs) c.text = std::to_string(platform::MaxDelayMs);
    if (ms < 0) c.text = "0";
}

// The first control the record goes to takes it; false when none takes it.
bool ApplyRecord(platform::Form& form, int record, const std::string& line) {
    IniReader& r = State();
    const std::string key = Upper(r.IniCurKey);
    const double index = Val(r.IniCurIndex);
    for (Control& c : form.controls) {
        if (c.tag.empty() || Upper(c.tag) != key) continue;
        // A control outside any array (index -1) takes no record with an index.
        if (!r.IniCurIndex.empty() && (c.index < 0 || static_cast<double>(c.index) != std::trunc(index)))
            continue;
        switch (c.kind) {
            case ControlKind::CheckBox:
                ApplyCheckBox(c, r.IniCurValue);
                return true;
            case ControlKind::TextBox:
                c.text = r.IniCurValue;
                return true;
            case ControlKind::Label:
                c.text = r.IniCurValue;
                HoldDelayInRange(c);
                return true;
            case ControlKind::OptionButton:
                ApplyOption(form, c, r.IniCurValue);
                return true;
            case ControlKind::ComboBox:
                ApplyCombo(c, r.IniCurValue);
                return true;
            case ControlKind::ListBox:
                if (c.style != 1) break;  // a plain list takes no record
                ApplyCheckedItem(c, r.IniCurValue, record, line);
                return true;
            default:
                break;
        }
    }
    return false;
}

// Cuts "(index)" and "[item]" out of the key; false for a broken part (the record is skipped).
bool SplitKey(const std::string& line, int record) {
    IniReader& r = State();
    struct Part {
        char open, close;
        std::string IniReader::*into;
        bool drops_rest;  // an index ends the key; an item is cut out of it
        const char* broken;
    };
    static const Part parts[] = {{'(', ')', &IniReader::IniCurIndex, true, "Invalid Control Array Ini="},
                                 {'[', ']', &IniReader::IniCurItem, false, "Invalid Control ID Ini="}};
    std::string& key = r.IniCurKey;
    for (const Part& p : parts) {
        const size_t open = key.find(p.open);
        if (open == std::string::npos) continue;
        const size_t close = key.find(p.close, open);
        if (close == std::string::npos) {
            errorState().LastMsg = p.broken + line + ", rec#=" + std::to_string(record);
            return false;
        }
        r.*p.into = key.substr(open + 1, close - open - 1);
        key = key.substr(0, open) + (p.drops_rest ? "" : key.substr(close + 1));
    }
    return true;
}

// False: the rename table drops the record.
bool ApplyRenames() {
    IniReader& r = State();
    const IniRenameTable& t = r.Renames;
    for (size_t i = 0; i < t.IniRenameOldKeys.size(); ++i) {
        if (!platform::LikeIgnoringCase(r.IniCurKey, t.IniRenameOldKeys[i]) ||
            Upper(r.IniSection) != Upper(t.IniRenameForms.at(i)))
            continue;
        if (t.IniRenameNewKeys.at(i).empty() && t.IniRenameNewValues.at(i).empty()) return false;
        if (!t.IniRenameNewKeys[i].empty())
            r.IniCurKey = t.IniRenameNewKeys[i];
        else if (platform::Like(r.IniCurValue, t.IniRenameOldValues.at(i)))
            r.IniCurValue = t.IniRenameNewValues[i];
    }
    return true;
}

// Whether the key list takes the record; a match by a pattern without "*" counts down KeysLeft.
bool InKeyList(const std::vector<std::string>& keys) {
    IniReader& r = State();
    for (const std::string& entry : keys) {
        if (entry.empty()) return false;
        if (!platform::LikeIgnoringCase(r.IniCurKey, entry)) continue;
        if (entry.find('*') == std::string::npos) --r.KeysLeft;
        return true;
    }
    return false;
}

// False when the program was to end (a fatal line in developer mode, where it goes on).
bool ApplySection(platform::Form& form, const std::vector<std::string>* keys) {
    IniReader& r = State();
    for (size_t i = 0; i < r.IniLines.size(); ++i) {
        const std::string& line = r.IniLines[i];
        const int record = static_cast<int>(i) + 1;
        if (!line.empty() && line[0] == ';') continue;
        const std::string trimmed = TrimBlanks(line);
        if (!trimmed.empty() && trimmed[0] == '[') {
            // "[" alone closes the section as "[]" does.
            r.IniSection = trimmed == "[]" || trimmed.size() < 2 ? "" : line.substr(1, trimmed.size() - 2);
            continue;
        }
        if (trimmed.empty() || trimmed[0] == '*' || trimmed[0] == '#' || trimmed[0] == '!') continue;
        const size_t eq = trimmed.find('=');
        if (eq == std::string::npos) {
            CloseWMsg(std::string(platform::ProductName) + " invalid ini record #=" + std::to_string(record) +
                      kCrLf + line);
            return false;
        }
        if (r.IniSection != form.name) continue;
        r.IniCurKey = trimmed.substr(0, eq);
        r.IniCurValue = trimmed.substr(eq + 1);
        r.IniCurIndex.clear();
        r.IniCurItem.clear();
        const bool taken = SplitKey(line, record) && ApplyRenames() && (!keys || InKeyList(*keys));
        if (taken && !ApplyRecord(form, record, line)) r.MissingControls += MissingLine(record, line);
        if (keys && r.KeysLeft < 0) break;
    }
    return true;
}

void Report(const std::string& text) {
    errorState().LastMsg = text;
    DoErrorsNoReturn(text, "INFO\t" + text, ContinuePrompt, platform::box::YesNo, platform::box::AnswerNo,
                     false, true, ReportColour);
}

void ReportMissingRecords() {
    IniReader& r = State();
    if (!r.MissingControls.empty())
        Report("The following INI controls were not found. Usaully occurs when updating versions. Continue?" +
               std::string(kCrLf) + r.MissingControls);
    if (!r.MissingValues.empty())
        Report("The settings INI value(s) for the below were not found: " + std::string(kCrLf) +
               r.MissingValues + kCrLf + kCrLf + "This can occur if you changed QB" + kCrLf);
}

enum class Source { File, Text };

void Read(Source source, const std::string& text, platform::Form& form, bool report,
          const std::vector<std::string>* keys) {
    IniReader& r = State();
    Trace("Read Ini Entered ");
    folders().INIFFN = folders().ProdPath + platform::ProductName + ".ini";
    platform::FileSystem& fs = platform::files();
    if (source == Source::File && !fs.FileExists(folders().INIFFN)) return;
    r.MissingControls.clear();
    r.MissingValues.clear();
    r.IniSection.clear();
    r.KeysLeft = keys ? static_cast<int16_t>(static_cast<int>(keys->size()) - 1) : 0;
    for (int attempts = 0;;) {
        try {
            if (r.IniLineCount == 0) {
                if (source == Source::File && !fs.FileExists(folders().INIFFN)) return;
                FillCache(source == Source::File ? fs.ReadAll(folders().INIFFN) : text);
            }
            if (!ApplySection(form, keys)) return;
            if (report) ReportMissingRecords();
            break;
        } catch (const std::exception& e) {
            if (RetryInDebugger(attempts)) continue;
            RecordError(e, "Read ini");
            ErrorState& err = errorState();
            if (err.ErrNum == platform::fileerr::PermissionDenied && r.IniLineCount == 0) {
                err.LastMsg = folders().INIFFN + " is held by another process, retry?";
                err.MsgAnswer =
                    platform::boxes().Show({err.LastMsg, platform::box::YesNo, platform::ProductName});
                if (err.MsgAnswer == platform::box::AnswerNo) CloseEnd();
                continue;
            }
            CloseWMsg(err.LastMsg);
            return;
        }
    }
    Trace("Read ini Exit ");
}

}  // namespace

IniReader& iniReader() { return State(); }
void ResetIniReader() { State() = IniReader{}; }

void ReadIni(platform::Form* Frm, bool ReportMissing, const std::vector<std::string>* Keys) {
    Read(Source::File, "", Frm ? *Frm : platform::frmMain(), ReportMissing, Keys);
}

void ReadIniText(const std::string& text, platform::Form& Frm, bool ReportMissing,
                 const std::vector<std::string>* Keys) {
    Read(Source::Text, text, Frm, ReportMissing, Keys);
}

const std::vector<std::string>& FirstPassKeys() {
    static const std::vector<std::string> keys = {"cboCountry", "chkBypass*", "lblIterationMax",
                                                  "optSDK", "txtDebugLevel", ""};
    return keys;
}

}  // namespace services
