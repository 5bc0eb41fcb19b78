#pragma once
// The settings file: the values of the two forms' tagged controls as "key=value" records, one
// section per form ("[frmMain]" ... "[]"), every line ending in CR LF. The writer rewrites the
// whole file from the controls; the reader applies a form's section to its controls at start-up
// from a line cache read once per run.
//
// A save never leaves a broken file: the new text is written beside the settings file, synced,
// and only then put in its place in one rename, after the old file has become the backup ".ino"
// (also put in place in one rename). A failure at any step, or the end of the program in the
// middle, leaves a complete settings file and a complete backup.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/forms.h"

namespace services {

// --- writer ---------------------------------------------------------------------------------

// The file of one save, open from the main form's section to the end of SaveAllSettings.
struct SettingsSave {
    std::unique_ptr<platform::OutputFile> file;
    std::string NewPath;  // where the new text is written before it replaces INIFFN
};

SettingsSave& settingsSave();
void ResetSettingsSave();

// Writes the whole file: the main form's section, then the internal settings form's.
void SaveAllSettings(platform::Form* Frm = nullptr);
// Writes one form's section; OpenFile starts the file, CloseFile puts it in place.
void SaveSettings(platform::Form& Frm, bool OpenFile, bool CloseFile);

// The backup's and the new text's paths beside the settings file.
std::string BackupPath();
std::string NewSettingsPath();

// --- reader ---------------------------------------------------------------------------------

// Rules that rename old keys or replace old values, seven parallel lists indexed from 0.
struct IniRenameTable {
    std::vector<std::string> IniRenameOldKeys{""};  // key pattern
    std::vector<std::string> IniRenameForms{""};
    std::vector<std::string> IniRenameNewKeys{""};
    std::vector<std::string> IniRenameSpareA{""};
    std::vector<std::string> IniRenameSpareB{""};
    std::vector<std::string> IniRenameNewValues{""};
    std::vector<std::string> IniRenameOldValues{""};  // value pattern
};

struct IniReader {
    std::vector<std::string> IniLines;  // the file's lines, read once per run
    int32_t IniLineCount = 0;           // 0: not read yet
    std::string IniCurKey, IniCurValue, IniCurIndex, IniCurItem;
    std::string IniSection;
    int16_t KeysLeft = 0;
    std::string MissingControls;
    std::string MissingValues;
    IniRenameTable Renames;
};

IniReader& iniReader();
void ResetIniReader();

// Applies Frm's section (the main form when none is given). With Keys only the records whose
// key matches one of the patterns are applied, and the pass may end early. ReportMissing reports
// the records no control took and the values a control could not take.
void ReadIni(platform::Form* Frm = nullptr, bool ReportMissing = false,
             const std::vector<std::string>* Keys = nullptr);
// The same over the file's text instead of the file (the cache is filled from it once).
void ReadIniText(const std::string& text, platform::Form& Frm, bool ReportMissing,
                 const std::vector<std::string>* Keys);

// The key list of the main form's first pass, before the package is opened.
const std::vector<std::string>& FirstPassKeys();

}  // namespace services
