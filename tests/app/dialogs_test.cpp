#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "main_window_fixture.h"
#include "platform/version.h"
#include "qb/session.h"
#include "services/folders.h"
#include "startup/main_form_load.h"

namespace {

class DialogsTest : public MainWindowTest {
protected:
    std::vector<std::string> Opened(const std::string& what) const { return {"xdg-open", what}; }
};

TEST_F(DialogsTest, TheSplashFrameOpensTheProductsAddressAsTheOpenersOnlyArgument) {
    app::FormWindow splash(platform::frmSplash());
    platform::frmSplash().Show();
    app::SyncAllForms();
    QTest::mouseClick(splash.Widget("Frame1"), Qt::LeftButton);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], Opened(app::kProductWebAddress));
    EXPECT_EQ(services::errorState().MsgAnswer, launcher.answer);
}

TEST_F(DialogsTest, TheAboutFormsFoldersOpenAsOneArgumentEachAndSystemInformationIsUnavailable) {
    services::folders().ProgramProductFolder = "/opt/Corvantix Program";
    app::FormWindow about(platform::frmAbout());
    platform::frmAbout().Show();
    platform::frmAbout().Get("lblWorkingFolder").text = "/home/user/My Work; $(id)";
    app::SyncAllForms();
    QTest::mouseDClick(about.Widget("lblWorkingFolder"), Qt::LeftButton);
    QTest::mouseClick(about.Widget("lblExeFolder"), Qt::LeftButton);
    EXPECT_EQ(launcher.started, (std::vector<std::vector<std::string>>{
                                    Opened("/home/user/My Work; $(id)"), Opened("/opt/Corvantix Program")}));

    boxes.Expect(platform::box::AnswerOk, "System Information Is Unavailable At This Time");
    qobject_cast<QPushButton*>(about.Widget("cmdSysInfo"))->click();
    EXPECT_EQ(launcher.started.size(), 2u) << "no system information program is started";
}

TEST_F(DialogsTest, TheAgreementFormShowsTheAgreementFileOrHidesWithoutIt) {
    platform::Form& eua = platform::frmEUA();
    eua.Show();
    EXPECT_FALSE(eua.visible) << "no agreement file in the working folder";
    EXPECT_TRUE(Traced("frm eua = file not found " + services::folders().ProdPath + "EUA.txt"));
    eua.Unload();

    files.AddFile(std::string(WorkFolder) + "EUA.txt", "First line\nSecond line\n");
    eua.Show();
    EXPECT_TRUE(eua.visible);
    EXPECT_TRUE(eua.top_most);
    EXPECT_EQ(eua.Get("Text1").text, "First line\r\nSecond line\r\n");
    eua.Get("cmdAccept").Click();
    EXPECT_EQ(Main("chkEUAAccepted").value, 1);
    EXPECT_FALSE(eua.loaded);
}

TEST_F(DialogsTest, TheReadMeFormRecordsItsAnswerAndUnloads) {
    for (const auto& [button, accepted] : {std::pair{"cmdAccept", true}, std::pair{"cmdDeclined", false}}) {
        platform::frmReadMe().Show();
        platform::frmReadMe().Get(button).Click();
        EXPECT_EQ(app::dialogs().ReadMeAccepted, accepted) << button;
        EXPECT_FALSE(platform::frmReadMe().loaded) << button;
    }
}

TEST_F(DialogsTest, TheAboutFormShowsTheCompanyFilesSizeInKilobytes) {
    const std::string file = "C:\\Company Files\\lanterns.qbw";
    files.AddFolder("C:\\Company Files\\");
    files.AddFile(file, std::string(2048000, 'x'));
    qb::session().FFN = file;
    platform::Form& about = platform::frmAbout();
    about.Load();
    EXPECT_EQ(about.Get("lblQBWSize").text, "2,000K");
    EXPECT_EQ(about.Get("lblMsg").text, "");
    EXPECT_EQ(about.Get("lblQBFileName").text, file);
    EXPECT_EQ(about.caption, "About Corvantix");
}

}  // namespace
