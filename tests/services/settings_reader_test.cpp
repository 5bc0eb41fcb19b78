#include <gtest/gtest.h>

#include <functional>

#include "platform/runtime_error.h"
#include "services/settings.h"
#include "services_fixture.h"

using namespace services;
using platform::box::AnswerNo;
using platform::box::AnswerYes;
using platform::frmInternal;
using platform::frmMain;

namespace {

const char* const kMissingControls =
    "The following INI controls were not found. Usaully occurs when updating versions. Continue?";
const char* const kMissingValues = "The settings INI value(s) for the below were not found: ";

platform::Control& Main(const std::string& name, int index = -1) { return frmMain().Get(name, index); }

}  // namespace

class SettingsReader : public ServicesTest {
protected:
    SettingsReader() {
        for (int i = 0; i < 5; ++i) frmMain().Get("cboSortField", i).items = {"", "Amount", "Item Name", "Desc"};
    }
    void File(const std::string& text) { files.AddFile(std::string(WorkFolder) + "Corvantix.ini", text); }
};

TEST_F(SettingsReader, RecordsReachTheirControls) {
    struct Row {
        const char* what;
        const char* section;  // the main form's section
        std::function<void()> check;
    };
    const Row rows[] = {
        {"tags without regard to case", "CHKSKIPCFS=0",
         [] { EXPECT_EQ(Main("chkSKIPCFs").value, 0); }},
        {"a key with its trailing blank", "txtItemSubTotal =Sub Total",
         [] { EXPECT_EQ(Main("txtItemSubTotal").text, "Sub Total"); }},
        {"the value after the first =", "txtLinesMax=a=b",
         [] { EXPECT_EQ(Main("txtLinesMax").text, "a=b"); }},
        {"an index reaches only its element", "cboSortField(2)=desc",
         [] {
             EXPECT_EQ(Main("cboSortField", 2).text, "Desc");
             EXPECT_EQ(Main("cboSortField", 2).list_index, 3);
             EXPECT_EQ(Main("cboSortField", 0).text, "");
         }},
        {"no index reaches the first element", "cboSortField=Amount",
         [] {
             EXPECT_EQ(Main("cboSortField", 0).text, "Amount");
             EXPECT_EQ(Main("cboSortField", 1).text, "");
         }},
        {"a combo value left alone", "cboSortField(1)=--Default--\r\ncboSortField(2)=--None--\r\ncboSortField(3)=",
         [] {
             for (int i = 1; i < 4; ++i) EXPECT_EQ(Main("cboSortField", i).list_index, -1);
         }},
        {"an option clears its group", "optStopOnError=True",
         [] {
             EXPECT_TRUE(frmMain().IsChosen("optStopOnError"));
             EXPECT_FALSE(frmMain().IsChosen("optStopOnAll"));
         }},
        {"list items checked by T, t or 1 and cleared by anything else",
         "lstOptionsInternal[TraceMsg]=True\r\nlstOptionsInternal[tracemsg]=Yes\r\n"
         "lstOptionsInternal[Close QB Each Time]=true\r\nlstOptionsInternal[Phase One Only]=1",
         [] {
             const auto& list = Main("lstOptionsInternal");
             EXPECT_FALSE(list.IsItemChecked("TraceMsg"));
             EXPECT_TRUE(list.IsItemChecked("Close QB Each Time"));
             EXPECT_TRUE(list.IsItemChecked("Phase One Only"));
         }},
        {"comments, blank lines and a broken index are passed over",
         "; note\r\n* note\r\n# note\r\n! note\r\n   \r\nchkSortDesc(1=1\r\nchkUseMyKeys[x=0",
         [] {
             EXPECT_EQ(Main("chkSortDesc", 1).value, 0);
             EXPECT_EQ(Main("chkUseMyKeys").value, 1);
             EXPECT_EQ(errorState().LastMsg, "Invalid Control ID Ini=chkUseMyKeys[x=0, rec#=9");
         }},
        {"delays from a hand-edited file are held to the page's range",
         "lblMyKeysTime=99999999\r\nlblTimeProDelay=-5\r\nlblIterationMax=99999999\r\nlblDelay=abc",
         [] {
             EXPECT_EQ(Main("lblMyKeysTime").text, std::to_string(platform::MaxDelayMs));
             EXPECT_EQ(Main("lblTimeProDelay").text, "0");
             EXPECT_EQ(Main("lblIterationMax").text, "99999999") << "not a delay";
             EXPECT_EQ(Main("lblDelay").text, "abc") << "read as no pause";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::ResetForms();
        ResetIniReader();
        for (int i = 0; i < 5; ++i) frmMain().Get("cboSortField", i).items = {"", "Amount", "Item Name", "Desc"};
        File(std::string(";Ver=1.0.0\r\n[frmMain]\r\n") + row.section + "\r\n[]\r\n");
        ReadIni(&frmMain(), true);
        row.check();
    }
}

TEST_F(SettingsReader, NoFileLeavesTheDesignValuesAndTracesOnlyTheEntry) {
    ReadIni(&frmMain(), true);
    EXPECT_EQ(folders().INIFFN, std::string(WorkFolder) + "Corvantix.ini");
    EXPECT_TRUE(Traced("Read Ini Entered "));
    EXPECT_FALSE(Traced("Read ini Exit "));
    EXPECT_EQ(iniReader().IniLineCount, 0);
}

TEST_F(SettingsReader, SectionsAreComparedExactlyAndEachFormReadsItsOwn) {
    File(";Ver=1.0.0\r\n[FRMMAIN]\r\nchkSKIPCFs=0\r\n[]\r\n[frmInternal]\r\nchkSKIPCFs=0\r\nchkExitAtPreExit=1\r\n[]\r\n");
    ReadIni(&frmMain(), false);
    ReadIni(&frmInternal(), false);
    EXPECT_EQ(Main("chkSKIPCFs").value, 1);
    EXPECT_EQ(frmInternal().Get("chkExitAtPreExit").value, 1);
}

TEST_F(SettingsReader, TheReportsNameTheRecordsNoControlTookAndTheValuesNotFound) {
    File("[frmMain]\r\n  ;x=1\r\ncboCountry=US\r\nchkSKIPCFs(0)=1\r\ncboSortField(0)=Weight\r\n"
         "lstOptionsInternal[No Such Item]=True\r\nchkSortDesc(1e300)=1\r\nchkSKIPCFs(-1)=0\r\n[]\r\n");
    const std::string controls = std::string(kMissingControls) + "\r\n" +
                                 "Rec#=2  form [Main], record=  ;x=1 \r\n"
                                 "Rec#=3  form [Main], record=cboCountry=US \r\n"
                                 "Rec#=4  form [Main], record=chkSKIPCFs(0)=1 \r\n"
                                 "Rec#=7  form [Main], record=chkSortDesc(1e300)=1 \r\n"
                                 "Rec#=8  form [Main], record=chkSKIPCFs(-1)=0 \r\n";
    const std::string values = std::string(kMissingValues) + "\r\n" + "SortField(Weight)\r\n" +
                               "Rec#=6  form [Main], record=lstOptionsInternal[No Such Item]=True \r\n" +
                               "\r\n\r\nThis can occur if you changed QB\r\n";
    boxes.Expect(AnswerYes, "INI controls were not found");
    boxes.Expect(AnswerYes, "INI value(s) for the below were not found");
    ReadIni(&frmMain(), true);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].prompt, controls + " " + ContinuePrompt);
    EXPECT_EQ(boxes.Shown()[1].prompt, values + " " + ContinuePrompt);
    EXPECT_TRUE(Traced("Read Ini:settings not found SortField(Weight)"));
}

TEST_F(SettingsReader, NoToTheMissingControlsReportEndsTheProgram) {
    File("[frmMain]\r\ncboCountry=US\r\n[]\r\n");
    boxes.Expect(AnswerNo, kMissingControls);
    EXPECT_THROW(ReadIni(&frmMain(), true), platform::ProgramEnded);
}

TEST_F(SettingsReader, TheFirstPassAppliesOnlyItsKeysAndReportsNothing) {
    File("[frmMain]\r\nchkBypassItemsQuery=0\r\nchkSKIPCFs=0\r\ncboCountry=US\r\ntxtDebugLevel=3\r\n[]\r\n");
    ReadIni(&frmMain(), false, &FirstPassKeys());
    EXPECT_EQ(Main("chkBypassItemsQuery").value, 0);
    EXPECT_EQ(Main("chkSKIPCFs").value, 1);
    EXPECT_EQ(Main("txtDebugLevel").text, "3");
    EXPECT_EQ(iniReader().KeysLeft, 3) << "two matches without a star, one with";
}

TEST_F(SettingsReader, AKeyListEndsThePassAfterAsManyPlainMatchesAsItHasEntries) {
    File("[frmMain]\r\ntxtDebugLevel=3\r\nlblIterationMax=7\r\ntxtDebugLevel=4\r\n[]\r\n");
    const std::vector<std::string> keys = {"TXTDEBUGLEVEL", "lbliterationmax"};
    ReadIni(&frmMain(), false, &keys);
    EXPECT_EQ(Main("txtDebugLevel").text, "3") << "the third record comes after the end";
    EXPECT_EQ(Main("lblIterationMax").text, "7");
    EXPECT_EQ(iniReader().KeysLeft, -1);
}

TEST_F(SettingsReader, RenameRulesDropRenameAndReplaceInOrder) {
    IniRenameTable& t = iniReader().Renames;
    t = IniRenameTable{};
    auto rule = [&](const char* old_key, const char* form, const char* new_key, const char* new_value,
                    const char* old_value) {
        t.IniRenameOldKeys.push_back(old_key);
        t.IniRenameForms.push_back(form);
        t.IniRenameNewKeys.push_back(new_key);
        t.IniRenameSpareA.push_back("");
        t.IniRenameSpareB.push_back("");
        t.IniRenameNewValues.push_back(new_value);
        t.IniRenameOldValues.push_back(old_value);
    };
    rule("chkGone*", "FRMMAIN", "", "", "");                  // dropped
    rule("chkOldSkip", "frmMain", "chkSKIPCFs", "", "");      // renamed
    rule("chkskipcfs", "frmMain", "", "2", "[1]");            // a later rule sees the new key
    rule("txtLinesMax", "frmInternal", "", "99", "*");        // another form's rule
    File("[frmMain]\r\nchkGoneSoon=1\r\nchkOldSkip=1\r\ntxtLinesMax=50\r\n[]\r\n");
    ReadIni(&frmMain(), true);  // no report: the dropped record is not missing
    EXPECT_EQ(Main("chkSKIPCFs").value, 2);
    EXPECT_EQ(Main("txtLinesMax").text, "50");
}

TEST_F(SettingsReader, AnOldFileWithoutSectionsBelongsToTheMainForm) {
    File("chkSKIPCFs=0\r\nchkUseMyKeys=0\r\nchkExitAtPreExit=1\r\n");
    boxes.Expect(AnswerYes, "record=chkExitAtPreExit=1");
    ReadIni(&frmMain(), true);
    ReadIni(&frmInternal(), true);
    EXPECT_EQ(Main("chkSKIPCFs").value, 1) << "the first line gives way to the section line";
    EXPECT_EQ(Main("chkUseMyKeys").value, 0);
    EXPECT_EQ(frmInternal().Get("chkExitAtPreExit").value, 0);
    EXPECT_TRUE(Traced("Read ini forced [frmMain]"));
}

TEST_F(SettingsReader, LineEndsOfLFAloneAnEmptyFileAndALoneBracket) {
    File("[frmMain]\nchkSKIPCFs=0\r\nchkUseMyKeys=0\n[\nchkAlwaysOnTop=0\n");
    ReadIni(&frmMain(), true);
    EXPECT_EQ(Main("chkSKIPCFs").value, 0);
    EXPECT_EQ(Main("chkUseMyKeys").value, 0);
    EXPECT_EQ(Main("chkAlwaysOnTop").value, 1) << "\"[\" closes the section";

    ResetIniReader();
    File("");
    ReadIni(&frmMain(), true);
    EXPECT_EQ(iniReader().IniLineCount, 1) << "one empty line, read as no record";
}

TEST_F(SettingsReader, TheCacheIsReadOnce) {
    File("[frmMain]\r\ntxtLinesMax=50\r\n[]\r\n");
    ReadIni(&frmMain(), false);
    File("[frmMain]\r\ntxtLinesMax=70\r\n[]\r\n");
    ReadIni(&frmMain(), false);
    EXPECT_EQ(Main("txtLinesMax").text, "50");
}

TEST_F(SettingsReader, FatalRecordsEndTheProgramAlsoInTheFirstPass) {
    struct Row {
        const char* file;
        const char* message;
    };
    const Row rows[] = {
        {"[frmInternal]\r\nchkExitAtPreExit=1\r\n[]\r\nabc\r\n", "Corvantix invalid ini record #=4\r\nabc"},
        {"[frmMain]\r\nchkBypassItemsQuery\r\n[]\r\n", "Corvantix invalid ini record #=2\r\nchkBypassItemsQuery"},
        {"[frmMain]\r\nchkSKIPCFs=x\r\n[]\r\n", "Read ini Err=13 Type mismatch"},
        {"[frmMain]\r\nchkSKIPCFs=3\r\n[]\r\n", "Read ini Err=380 Invalid property value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        ResetIniReader();
        File(row.file);
        boxes.Expect(platform::box::AnswerOk, row.message);
        const bool first_pass = std::string(row.message).find("invalid ini record") != std::string::npos;
        EXPECT_THROW(ReadIni(&frmMain(), false, first_pass ? &FirstPassKeys() : nullptr), platform::ProgramEnded);
        EXPECT_EQ(boxes.Shown().back().style, platform::box::Critical);
    }
}

TEST_F(SettingsReader, AHeldFileAsksYesReadsItOnceReleasedAndNoEnds) {
    const std::string ini = std::string(WorkFolder) + "Corvantix.ini";
    File("[frmMain]\r\ntxtLinesMax=50\r\n[]\r\n");
    files.Hold(ini);
    boxes.Expect(AnswerYes, ini + " is held by another process, retry?", [&] { files.Hold(ini, false); });
    ReadIni(&frmMain(), false);
    EXPECT_EQ(Main("txtLinesMax").text, "50");
    EXPECT_EQ(boxes.Shown().at(0).title, "Corvantix");

    ResetIniReader();
    files.Hold(ini);
    boxes.Expect(AnswerNo, "is held by another process");
    EXPECT_THROW(ReadIni(&frmMain(), false), platform::ProgramEnded);
}

TEST_F(SettingsReader, TheReaderRunsOverATextBufferAsOverTheFile) {
    ReadIniText("[frmMain]\r\ntxtLinesMax=55\r\n[]\r\n", frmMain(), false, nullptr);
    EXPECT_EQ(Main("txtLinesMax").text, "55");
}
