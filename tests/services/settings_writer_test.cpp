#include <gtest/gtest.h>

#include <tuple>

#include "platform/runtime_error.h"
#include "platform/version.h"
#include "services/settings.h"
#include "services_fixture.h"

using namespace services;
using platform::box::AnswerNo;
using platform::box::AnswerYes;
using platform::frmInternal;
using platform::frmMain;

namespace {

std::string VersionNumbers() {
    const auto& v = platform::ProgramVersion();
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

// Every tagged control's state, for comparing whole forms.
using ControlState = std::tuple<std::string, int, int, std::string, std::vector<bool>>;
std::vector<ControlState> TaggedState(platform::Form& form) {
    std::vector<ControlState> out;
    for (const platform::Control& c : form.controls)
        if (!c.tag.empty()) out.emplace_back(c.name, c.index, c.value, c.text, c.checked);
    return out;
}

// The drop-down lists get their entries at start-up, before the settings are applied.
void FillLists() {
    for (int i = 0; i < 5; ++i) frmMain().Get("cboSortField", i).items = {"", "Amount", "Item Name", "Desc"};
    frmMain().Get("cboCFNetWeight").items = {"Weight", "Net Weight"};
}

}  // namespace

class SettingsWriter : public ServicesTest {
protected:
    SettingsWriter() {
        folders().INIFFN = Ini();
        frmInternal().Load();
    }
    static std::string Ini() { return std::string(WorkFolder) + "Corvantix.ini"; }
    static std::string Ino() { return std::string(WorkFolder) + "Corvantix.ino"; }
    std::vector<std::string> Records() {
        std::vector<std::string> lines;
        const std::string text = files.ReadAll(Ini());
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }
    bool HasRecord(const std::string& record) {
        for (const std::string& line : Records())
            if (line == record) return true;
        return false;
    }
};

TEST_F(SettingsWriter, TheDesignValuesGiveTheGoldenFile) {
    SaveAllSettings();
    std::string golden = testsupport::ReadFile(testsupport::SourcePath("tests/services/data/design_settings.ini"));
    ASSERT_EQ(golden.rfind(";Ver=1.0.0\r\n", 0), 0u);
    golden.replace(0, golden.find("\r\n"), ";Ver=" + VersionNumbers());
    EXPECT_EQ(files.ReadAll(Ini()), golden);
    EXPECT_FALSE(files.FileExists(Ino())) << "the first save has nothing to keep";
    EXPECT_FALSE(files.FileExists(NewSettingsPath()));
    EXPECT_TRUE(Traced("Save Settings Entered frmMain"));
    EXPECT_TRUE(Traced("Save Settings Entered frmInternal"));
    EXPECT_TRUE(Traced("Save Settings Exit"));
}

TEST_F(SettingsWriter, RecordsOfEachKindOfControl) {
    auto& options = frmMain().Get("lstOptionsInternal");
    options.SetItemChecked("Phase One Only", true);
    options.SetItemChecked("Close QB Each Time", true);
    frmMain().Get("txtLinesMax").text = "a=b";
    frmMain().Get("txtBlankLines").text = "two\r\nlines\n";
    frmMain().Get("cboCFNetWeight").text = "Net Weight";
    frmMain().Get("cboSortField", 0).text = "Item Name";
    frmMain().Get("chkSortCaseSensitive", 3).value = 2;
    frmMain().Choose("optStopOnNone");
    SaveAllSettings();

    const auto records = Records();
    const auto at = [&](const std::string& r) { return std::find(records.begin(), records.end(), r) - records.begin(); };
    EXPECT_LT(at("lstOptionsInternal[Close QB Each Time]=True"), at("lstOptionsInternal[Phase One Only]=True"))
        << "checked items in list order";
    EXPECT_LT(at("lstOptionsInternal[Phase One Only]=True"), static_cast<long>(records.size()));
    for (const char* record : {"txtLinesMax=a=b", "txtBlankLines=two  lines ", "cboCFNetWeightTotal=",
                               "cboCFNetWeight=Net Weight", "cboSortField(0)=Item Name",
                               "chkSortCaseSensitive(3)=2", "optStopOnNone=True"})
        EXPECT_EQ(HasRecord(record), std::string(record) != "cboCFNetWeightTotal=") << record;
    EXPECT_FALSE(HasRecord("optStopOnAll=True")) << "only the chosen option of a group";
    EXPECT_EQ(std::count(records.begin(), records.end(), std::string(";Ver=") + VersionNumbers()), 1)
        << "one version line for both sections";
}

TEST_F(SettingsWriter, EveryKindOfControlComesBackAfterARoundTrip) {
    FillLists();
    frmMain().Get("chkSKIPCFs").value = 0;
    frmMain().Get("chkUseExcelForCSV").value = 2;
    frmMain().Choose("optEstimate");
    frmMain().Choose("optStopOnWarning");
    frmMain().Choose("optBlankLinesAfter");
    frmMain().Get("txtItemSubTotal").text = "Sub = Total";
    frmMain().Get("txtDebugLevel").text = "";
    frmMain().Get("lblIterationMax").text = "0";
    frmMain().Get("lblSlowTimeDoLines").text = "7";
    frmMain().Get("cboCFNetWeight").text = "Net Weight";
    frmMain().Get("cboSortField", 2).text = "Desc";
    frmMain().Get("chkSortDesc", 4).value = 1;
    frmMain().Get("chkDoBuild", 1).value = 1;
    frmMain().Get("lstOptionsInternal").SetItemChecked("TraceMsg", true);
    frmInternal().Get("chkDoIncludesRetElementsTaxCodes").value = 0;
    frmInternal().Get("chkExitAtProExit").value = 1;
    // The entries chosen on the combo boxes, as the reader chooses them.
    frmMain().Get("cboCFNetWeight").list_index = 1;
    frmMain().Get("cboSortField", 2).list_index = 3;
    const auto main_saved = TaggedState(frmMain());
    const auto internal_saved = TaggedState(frmInternal());
    SaveAllSettings();

    platform::ResetForms();
    ResetIniReader();
    FillLists();
    ReadIni(&frmMain(), true);
    ReadIni(&frmInternal(), true);
    EXPECT_EQ(TaggedState(frmMain()), main_saved);
    EXPECT_EQ(TaggedState(frmInternal()), internal_saved);
}

TEST_F(SettingsWriter, ALaterSaveKeepsTheFileBeforeItAsTheBackup) {
    files.AddFile(Ino(), "oldest");
    SaveAllSettings();
    const std::string first = files.ReadAll(Ini());
    frmMain().Get("txtLinesMax").text = "60";
    SaveAllSettings();
    EXPECT_EQ(files.ReadAll(Ino()), first);
    EXPECT_TRUE(HasRecord("txtLinesMax=60"));
}

class InterruptedSave : public SettingsWriter {
protected:
    InterruptedSave() {
        errorState().DebugLevel = "";  // no trace, so every file operation counted is the save's
        files.AddFile(Ini(), kOldIni);
        files.AddFile(Ino(), kOldIno);
        frmMain().Get("txtLinesMax").text = "60";
    }
    static constexpr const char* kOldIni = ";Ver=0.9.0\r\n[frmMain]\r\ntxtLinesMax=40\r\n[]\r\n";
    static constexpr const char* kOldIno = ";Ver=0.8.0\r\n[frmMain]\r\ntxtLinesMax=30\r\n[]\r\n";
};

TEST_F(InterruptedSave, AFailureOrTheEndAtAnyStepLeavesACompleteFileAndBackup) {
    // A clean save, for the new text and the number of file operations it makes.
    int operations = 0;
    files.before = [&](platform::MemoryFileSystem::Op, const std::string&) { ++operations; };
    SaveAllSettings();
    const std::string new_ini = files.ReadAll(Ini());
    ASSERT_EQ(files.ReadAll(Ino()), kOldIni);
    ASSERT_GT(operations, 5);

    for (int fail_at = 1; fail_at <= operations; ++fail_at) {
        for (bool program_ends : {false, true}) {
            SCOPED_TRACE("operation " + std::to_string(fail_at) + (program_ends ? ": the program ends" : ": disk full"));
            files.before = nullptr;
            files.AddFile(Ini(), kOldIni);
            files.AddFile(Ino(), kOldIno);
            ResetSettingsSave();
            int count = 0;
            files.before = [&](platform::MemoryFileSystem::Op, const std::string& path) {
                if (++count != fail_at) return;
                if (program_ends) throw platform::ProgramEnded{platform::EndPath::Immediate};
                throw platform::RunTimeError(platform::fileerr::DiskFull, "Disk full: " + path);
            };
            platform::ScriptedMessageBoxes any_answer;  // answers whatever is shown
            platform::ScopedSeams seams(platform::Seams{.boxes = &any_answer});
            bool ended = false;
            try {
                SaveAllSettings();
            } catch (const platform::ProgramEnded&) {
                ended = true;
            }
            files.before = nullptr;

            const std::string ini = files.ReadAll(Ini()), ino = files.ReadAll(Ino());
            EXPECT_TRUE(ini == kOldIni || ini == new_ini) << ini;
            // A backup that fails is passed over: the backup then keeps its older contents.
            EXPECT_TRUE(ino == kOldIno || ino == kOldIni) << ino;
            if (!program_ends && ended) {
                ASSERT_EQ(any_answer.Shown().size(), 1u);
                EXPECT_EQ(any_answer.Shown()[0].prompt.rfind("Save settings do it err=61 Disk full", 0), 0u);
                EXPECT_EQ(any_answer.Shown()[0].style, platform::box::Critical);
                EXPECT_FALSE(files.FileExists(NewSettingsPath())) << "the unfinished text is dropped";
            }
            if (!ended) {
                EXPECT_TRUE(any_answer.Shown().empty());
                EXPECT_EQ(ini, new_ini) << "a failure the save passes over (the backup's) still saves";
            }
        }
    }
}

TEST_F(InterruptedSave, AHeldFileAsksAndYesAfterItIsReleasedSaves) {
    files.Hold(Ini());
    boxes.Expect(AnswerYes, "", [&] { files.Hold(Ini(), false); });
    SaveAllSettings();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].prompt, Ini() + " is held by another process, retry?");
    EXPECT_EQ(boxes.Shown()[0].style, platform::box::YesNo);
    EXPECT_EQ(boxes.Shown()[0].title, "Corvantix");
    EXPECT_EQ(errorState().MsgAnswer, AnswerYes);
    EXPECT_TRUE(HasRecord("txtLinesMax=60"));
    EXPECT_EQ(files.ReadAll(Ino()), kOldIni);
}

TEST_F(InterruptedSave, NoToTheHeldFileQuestionEndsTheProgramWithTheFilesAsTheyWere) {
    files.Hold(Ini());
    boxes.Expect(AnswerNo, "is held by another process, retry?");
    EXPECT_THROW(SaveAllSettings(), platform::ProgramEnded);
    files.Hold(Ini(), false);
    EXPECT_EQ(files.ReadAll(Ini()), kOldIni);
    EXPECT_EQ(files.ReadAll(Ino()), kOldIno);
    EXPECT_FALSE(files.FileExists(NewSettingsPath()));
}

TEST_F(InterruptedSave, AMissingWorkingFolderIsFatal) {
    folders().INIFFN = "C:\\Nowhere\\Corvantix.ini";
    boxes.Expect(platform::box::AnswerOk, "Save settings do it err=76 ");
    EXPECT_THROW(SaveAllSettings(), platform::ProgramEnded);
}
