#pragma once
// A program at rest after start-up (main form loaded, debug level 8, the trace in a temporary
// working folder) on a simulated desktop, with the screen records and the lists the reader
// relies on (the company name, the active templates) set as a session would leave them. A test
// starts the package when it needs it.
#include <optional>
#include <string>
#include <vector>

#include "loaded_program.h"
#include "platform/desktop/simulated_desktop.h"
#include "platform/desktop/simulated_package.h"
#include "platform/message_box.h"
#include "qb/company.h"
#include "qb/template_list.h"
#include "screen/keyboard.h"
#include "screen/screen_read.h"
#include "screen/window_search.h"

namespace screentest {

inline const std::string kCompany = "Acme Supply";
inline const std::string kCustomer = "Baker Hotels:Lobby";
inline const std::string kDate = "12/15/2026";
inline const std::string kNumber = "1001";
// The active templates; the one after the empty entry is not active.
inline const std::vector<std::string> kTemplates = {
    "Intuit Product Invoice", "Custom Sales Order", "Custom Estimate", "Custom Sales Receipt", "",
    "Retired Invoice"};

class ScreenTest : public testsupport::LoadedProgramTest {
protected:
    ScreenTest() {
        ResetScreenRecords();
        qb::companyRecord().QBCompanyName = kCompany;
        qb::templateList().TemplateNames = kTemplates;
    }
    ~ScreenTest() override { ResetScreenRecords(); }

    static void ResetScreenRecords() {
        screen::ResetWindowSearch();
        screen::ResetKeySending();
        screen::ResetScreenRead();
    }

    desktop::SimulatedPackageWindows& StartPackage(
        desktop::TitleShape shape = desktop::TitleShape::PremierEdition,
        const std::string& company = kCompany) {
        return package.emplace(desk, company, shape);
    }

    // The package in front with its main window known, as after a read.
    void PackageInFront() {
        screen::screenRead().Qbhnd = package->MainWindow();
        screen::screenRead().QBAppTitle = package->CompanyName();
        desk.Activate(package->MainWindow());
    }

    // A window of another program on top of the others.
    desktop::Hwnd OtherProgram(const std::string& text, const std::string& class_name = "Other") {
        return desk.AddWindow({.class_name = class_name, .text = text, .process_id = 31});
    }

    void UseWindowMessages(bool on) { screen::keySending().UseSendMsg = on; }

    // The boxes shown so far, their prompts only.
    std::vector<std::string> BoxPrompts() const {
        std::vector<std::string> prompts;
        for (const platform::MessageBoxRequest& box : boxes.Shown()) prompts.push_back(box.prompt);
        return prompts;
    }

    // Exactly one box was shown, with this style and title.
    void ExpectOneBox(int style, const std::optional<std::string>& title) const {
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].style, style);
        EXPECT_EQ(boxes.Shown()[0].title, title);
    }

    desktop::SimulatedDesktop desk;
    desktop::ScopedDesktop installed{desk};
    std::optional<desktop::SimulatedPackageWindows> package;
};

}  // namespace screentest
