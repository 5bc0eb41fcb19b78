#include "platform/desktop/simulated_package.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime_error.h"

using namespace desktop;

namespace {

const std::string kCompany = "Acme Supply";
// The header of the invoice most tests open: customer, template, date and number.
const std::string kCustomer = "Baker Hotels:Lobby";
const std::string kTemplate = "Product Invoice";
const std::string kDate = "12/15/2026";
const std::string kNumber = "1001";

SalesFormContent Invoice(int template_field = 2, int fields_to_date = 1) {
    return {.kind = FormKind::Invoice,
            .customer_full_name = kCustomer,
            .template_name = kTemplate,
            .date_text = kDate,
            .ref_number = kNumber,
            .template_field = template_field,
            .fields_from_template_to_date = fields_to_date};
}

WindowSpec OtherProgramWindow() {
    return {.class_name = "Other", .text = "Other", .process_id = 9};
}

// Drives the package the way the screen reader does, through the desktop interface only.
class PackageTest : public ::testing::Test {
protected:
    void BringPackageToFront() { ASSERT_TRUE(desk.SetForegroundWindow(package.MainWindow())); }

    void FocusCustomerField() {
        desk.SendKeys(std::string("%") + package.Shape().customer_field_letter, true);
    }

    // Keystroke mode: select the field, copy it, read the clipboard, go to the next field.
    std::vector<std::string> ReadByClipboard(int fields) {
        std::vector<std::string> read;
        for (int i = 0; i < fields; ++i) {
            desk.ClipboardClear();
            desk.SendKeys("(^{HOME})", true);
            desk.SendKeys("(^(+{END}))", true);
            desk.SendKeys("^c", true);
            read.push_back(desk.ClipboardGetText());
            desk.SendKeys("{TAB}", true);
        }
        return read;
    }

    // Window-message mode: read the form's Edit window, go to the next field.
    std::vector<std::string> ReadByMessages(Hwnd form, int fields) {
        const Hwnd edit = desk.FindWindowExA(form, 0, "Edit");
        std::vector<std::string> read;
        for (int i = 0; i < fields; ++i) {
            const auto length = desk.SendMessageA(edit, wm::GetTextLength, 0, 0);
            std::string buffer(static_cast<size_t>(length) + 1, '\0');
            const auto copied = desk.SendMessageA(edit, wm::GetText, buffer.size(), buffer);
            read.push_back(buffer.substr(0, static_cast<size_t>(copied)));
            desk.SendKeys("{TAB}", true);
        }
        return read;
    }

    // Presses Alt+A until the form is gone; the press that closed it, or nullopt.
    std::optional<int> PressAltAUntilClosed(Hwnd form, int most) {
        for (int press = 1; press <= most; ++press) {
            desk.SendKeys("%a", true);
            if (!desk.IsWindow(form)) return press;
        }
        return std::nullopt;
    }

    SimulatedDesktop sim;
    Desktop& desk = sim;
    SimulatedPackageWindows package{sim, kCompany};
};

// --- title shapes ---

class TitleShapeTest : public PackageTest, public ::testing::WithParamInterface<TitleShapeRow> {
protected:
    void SetUp() override { package.SetTitleShape(GetParam().shape); }
};

TEST_P(TitleShapeTest, TheTitleCarriesTheCompanyAndTheProductMarkers) {
    const std::string title = desk.GetWindowTextA(package.MainWindow(), 255);
    EXPECT_EQ(title.rfind(kCompany + " - ", 0), 0u) << title;
    EXPECT_NE(title.find("QuickBooks"), std::string::npos) << title;

    std::string upper = title;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool known_edition = false;
    for (const char* marker :
         {" QUICKBOOKS PR", " QUICKBOOKS ENT", " QUICKBOOKS: PR", " QUICKBOOKS: ENT"}) {
        known_edition = known_edition || upper.find(marker) != std::string::npos;
    }
    EXPECT_EQ(known_edition, GetParam().shape != TitleShape::UnrecognisedProduct) << title;
    // Only a release without a year uses the older customer-field letter.
    EXPECT_EQ(GetParam().customer_field_letter, GetParam().release_year.empty() ? 'c' : 'j');
}

TEST_P(TitleShapeTest, OnlyTheProductsLetterFocusesTheCustomerFieldAndEveryFieldCanBeCopied) {
    const Hwnd form = package.OpenSalesForm(Invoice());
    BringPackageToFront();
    desk.SendKeys("{TAB 2}", true);
    const char other_letter = GetParam().customer_field_letter == 'j' ? 'c' : 'j';
    desk.SendKeys(std::string("%") + other_letter, true);
    EXPECT_EQ(package.FocusedField(form), 2);

    FocusCustomerField();
    EXPECT_EQ(package.FocusedField(form), 0);
    EXPECT_EQ(ReadByClipboard(6),
              (std::vector<std::string>{kCustomer, "", kTemplate, kDate, kNumber, ""}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleShapeTest, ::testing::ValuesIn(TitleShapes()),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST_F(PackageTest, AMaximisedFormPutsItsCaptionInBracketsAfterTheCompany) {
    package.SetFormsMaximised(true);
    EXPECT_EQ(desk.GetWindowTextA(package.MainWindow(), 255),
              "Acme Supply - QuickBooks Premier Edition 2009");  // nothing open to maximise

    SalesFormContent receipt = Invoice();
    receipt.kind = FormKind::SalesReceipt;
    const Hwnd form = package.OpenSalesForm(receipt);
    EXPECT_EQ(desk.GetWindowTextA(package.MainWindow(), 255),
              "Acme Supply - [Enter Sales Receipts] - QuickBooks Premier Edition 2009");

    BringPackageToFront();
    ASSERT_EQ(PressAltAUntilClosed(form, 1), 1);
    EXPECT_EQ(desk.GetWindowTextA(package.MainWindow(), 255),
              "Acme Supply - QuickBooks Premier Edition 2009");
}

// --- forms ---

TEST_F(PackageTest, EachFormLiesBelowTheMainWindowWithItsCaptionAndOneEditWindow) {
    for (const FormKindRow& kind : FormKinds()) {
        SalesFormContent content = Invoice();
        content.kind = kind.kind;
        const Hwnd form = package.OpenSalesForm(content);

        EXPECT_EQ(desk.GetParent(desk.GetParent(form)), package.MainWindow());
        EXPECT_EQ(desk.GetClassNameA(desk.GetParent(form), 255), "MDIClient");
        EXPECT_EQ(desk.GetWindowTextA(form, 255).rfind(kind.caption, 0), 0u) << kind.caption;
        const Hwnd edit = desk.FindWindowExA(form, 0, "Edit");
        EXPECT_NE(edit, 0);
        EXPECT_EQ(desk.FindWindowExA(form, edit, "Edit"), 0) << "a second Edit window";
        std::uint32_t process = 0;
        desk.GetWindowThreadProcessId(form, &process);
        EXPECT_EQ(process, SimulatedPackageWindows::kProcessId);
    }
}

TEST_F(PackageTest, AnOpenedFormHasTheFocusInItsCustomerFieldAndLeavesTheForegroundAlone) {
    const Hwnd elsewhere = sim.AddWindow(OtherProgramWindow());
    desk.SetForegroundWindow(elsewhere);
    const Hwnd form = package.OpenSalesForm(Invoice());
    EXPECT_EQ(package.FocusedField(form), 0);
    EXPECT_EQ(ReadByMessages(form, 1), (std::vector<std::string>{kCustomer}));
    EXPECT_EQ(desk.GetForegroundWindow(), elsewhere);
}

struct LayoutCase {
    int template_field;
    int fields_to_date;
    std::vector<std::string> first_six;
};

class HeaderLayoutTest : public PackageTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HeaderLayoutTest, TabOrderPlacesTemplateDateAndNumberInTheirFields) {
    const Hwnd form =
        package.OpenSalesForm(Invoice(GetParam().template_field, GetParam().fields_to_date));
    BringPackageToFront();
    FocusCustomerField();
    EXPECT_EQ(ReadByMessages(form, 6), GetParam().first_six);
    FocusCustomerField();
    EXPECT_EQ(ReadByClipboard(6), GetParam().first_six);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HeaderLayoutTest,
    ::testing::Values(LayoutCase{2, 1, {kCustomer, "", kTemplate, kDate, kNumber, ""}},
                      LayoutCase{2, 2, {kCustomer, "", kTemplate, "", kDate, kNumber}},
                      LayoutCase{3, 1, {kCustomer, "", "", kTemplate, kDate, kNumber}},
                      LayoutCase{3, 2, {kCustomer, "", "", kTemplate, "", kDate}},
                      LayoutCase{4, 1, {kCustomer, "", "", "", kTemplate, kDate}},
                      LayoutCase{5, 2, {kCustomer, "", "", "", "", kTemplate}}));

TEST_F(PackageTest, TheNumberFollowsTheDateEvenBeyondTheSixthField) {
    const Hwnd form = package.OpenSalesForm(Invoice(5, 2));
    const std::vector<std::string> fields = package.HeaderFields(form);
    ASSERT_GE(fields.size(), 9u);
    EXPECT_EQ(fields[5], kTemplate);
    EXPECT_EQ(fields[7], kDate);
    EXPECT_EQ(fields[8], kNumber);
}

TEST_F(PackageTest, OtherHeaderFieldsShowTheTextsGiven) {
    SalesFormContent content = Invoice(3, 2);
    content.other_fields = {{1, "Retail"}, {2, "product invoice"}, {4, "Net 30"}};
    const Hwnd form = package.OpenSalesForm(content);
    BringPackageToFront();
    FocusCustomerField();
    EXPECT_EQ(ReadByMessages(form, 6),
              (std::vector<std::string>{kCustomer, "Retail", "product invoice", kTemplate, "Net 30",
                                        kDate}));
}

TEST_F(PackageTest, RefusesLayoutsTheHeaderDoesNotHave) {
    SalesFormContent clash = Invoice(2, 1);
    clash.other_fields = {{3, "not the date"}};
    SalesFormContent outside = Invoice(2, 1);
    outside.other_fields = {{40, "far"}};
    for (const SalesFormContent& content :
         {Invoice(1, 1), Invoice(6, 1), Invoice(2, 0), Invoice(2, 3), clash, outside}) {
        EXPECT_THROW(package.OpenSalesForm(content), std::invalid_argument);
    }
    EXPECT_TRUE(package.OpenForms().empty());
}

TEST_F(PackageTest, TabAndShiftTabWrapAroundTheHeader) {
    const Hwnd form = package.OpenSalesForm(Invoice());
    const int last = static_cast<int>(package.HeaderFields(form).size()) - 1;
    BringPackageToFront();
    desk.SendKeys("+{TAB}", true);
    EXPECT_EQ(package.FocusedField(form), last);
    desk.SendKeys("{TAB}", true);
    EXPECT_EQ(package.FocusedField(form), 0);
    desk.SendKeys("{TAB 3}+{TAB}", true);
    EXPECT_EQ(package.FocusedField(form), 2);
}

TEST_F(PackageTest, CtrlCCopiesOnlyWhatIsSelected) {
    package.OpenSalesForm(Invoice());
    BringPackageToFront();
    desk.ClipboardSetText("stale");

    desk.SendKeys("^c", true);  // entering a field selects nothing
    EXPECT_EQ(desk.ClipboardGetText(), "stale");
    desk.SendKeys("{HOME}+({END})^c", true);
    EXPECT_EQ(desk.ClipboardGetText(), kCustomer);
    desk.SendKeys("{TAB 2}{END}+{HOME}^c", true);
    EXPECT_EQ(desk.ClipboardGetText(), kTemplate);
    desk.SendKeys("{HOME}^c", true);  // the caret moved, the selection went
    EXPECT_EQ(desk.ClipboardGetText(), kTemplate);
    desk.ClipboardClear();
    desk.SendKeys("^c", true);
    EXPECT_EQ(desk.ClipboardGetText(), "");
}

TEST_F(PackageTest, ALockedClipboardKeepsWhatItHeldWhenTheFieldIsCopied) {
    package.OpenSalesForm(Invoice());
    BringPackageToFront();
    desk.ClipboardSetText("earlier");
    sim.SetClipboardLocked(true);
    desk.SendKeys("(^{HOME})(^(+{END}))^c", true);
    EXPECT_THROW(desk.ClipboardGetText(), platform::RunTimeError);
    EXPECT_EQ(sim.ClipboardContents(), "earlier");
}

TEST_F(PackageTest, AFormWithoutItsEditWindowStillCopiesThroughTheClipboard) {
    SalesFormContent content = Invoice();
    content.with_edit_window = false;
    const Hwnd form = package.OpenSalesForm(content);
    EXPECT_EQ(desk.FindWindowExA(form, 0, "Edit"), 0);
    EXPECT_EQ(package.EditWindow(form), 0);
    BringPackageToFront();
    FocusCustomerField();
    EXPECT_EQ(ReadByClipboard(1), (std::vector<std::string>{kCustomer}));
}

// --- Alt+A ---

struct SaveCase {
    std::optional<int> presses_to_save;
    std::optional<int> closed_at;
};

class SaveTest : public PackageTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, AltAClosesTheFormAtTheChosenPress) {
    package.SetPressesToSave(GetParam().presses_to_save);
    const Hwnd form = package.OpenSalesForm(Invoice());
    BringPackageToFront();
    EXPECT_EQ(PressAltAUntilClosed(form, 61), GetParam().closed_at);
    EXPECT_EQ(package.OpenForms().empty(), GetParam().closed_at.has_value());
}

INSTANTIATE_TEST_SUITE_P(Presses, SaveTest,
                         ::testing::Values(SaveCase{1, 1}, SaveCase{3, 3}, SaveCase{60, 60},
                                           SaveCase{std::nullopt, std::nullopt}));

TEST_F(PackageTest, AModalDialogTakesTheKeysUntilItCloses) {
    const Hwnd form = package.OpenSalesForm(Invoice());
    const Hwnd elsewhere = sim.AddWindow(OtherProgramWindow());
    desk.SetForegroundWindow(elsewhere);
    const Hwnd behind = package.ShowModalDialog("Warning");
    EXPECT_EQ(desk.GetForegroundWindow(), elsewhere);  // shown behind the program in front
    package.CloseModalDialog();
    EXPECT_FALSE(desk.IsWindow(behind));

    BringPackageToFront();
    const Hwnd dialog = package.ShowModalDialog("Warning");
    EXPECT_EQ(desk.GetForegroundWindow(), dialog);
    EXPECT_EQ(PressAltAUntilClosed(form, 5), std::nullopt);
    desk.SetForegroundWindow(package.MainWindow());  // activating the package finds the dialog
    EXPECT_EQ(desk.GetForegroundWindow(), dialog);
    EXPECT_EQ(sim.KeysReceivedBy(dialog).size(), 5u);
    EXPECT_TRUE(sim.KeysReceivedBy(package.MainWindow()).empty());

    package.CloseModalDialog();
    EXPECT_EQ(desk.GetForegroundWindow(), package.MainWindow());
    EXPECT_EQ(PressAltAUntilClosed(form, 1), 1);
}

// --- several forms, decoys and faults ---

TEST_F(PackageTest, KeysActOnTheActiveFormOfSeveral) {
    const Hwnd invoice = package.OpenSalesForm(Invoice());
    SalesFormContent estimate_content = Invoice(3, 1);
    estimate_content.kind = FormKind::Estimate;
    const Hwnd estimate = package.OpenSalesForm(estimate_content);
    EXPECT_EQ(package.OpenForms(), (std::vector<Hwnd>{estimate, invoice}));
    EXPECT_EQ(desk.SendMessageA(package.MdiClient(), wm::MdiGetActive, 0, 0), estimate);

    BringPackageToFront();
    desk.SendKeys("{TAB}", true);
    EXPECT_EQ(package.FocusedField(estimate), 1);
    EXPECT_EQ(package.FocusedField(invoice), 0);

    ASSERT_EQ(PressAltAUntilClosed(estimate, 1), 1);
    EXPECT_EQ(package.ActiveForm(), invoice);
    EXPECT_EQ(desk.SendMessageA(package.MdiClient(), wm::MdiGetActive, 0, 0), invoice);
}

TEST_F(PackageTest, ALookalikeWindowAboveThePackageTakesWhatIsMeantForThePackage) {
    const Hwnd form = package.OpenSalesForm(Invoice());
    const Hwnd lookalike = package.AddLookalikeWindow(" Notes - Editor");
    EXPECT_EQ(desk.GetWindow(desk.GetDesktopWindow(), gw::Child), lookalike);

    // Activated by the company name alone, the look-alike wins: it is above and begins with it.
    desk.AppActivate(kCompany);
    EXPECT_EQ(desk.GetForegroundWindow(), lookalike);
    desk.SendKeys("{TAB}", true);
    EXPECT_EQ(package.FocusedField(form), 0);
    EXPECT_EQ(sim.KeysReceivedBy(lookalike), (std::vector<KeyEvent>{{"TAB"}}));

    // Activated by its handle, the package gets the keys and the look-alike nothing more.
    desk.SetForegroundWindow(package.MainWindow());
    desk.SendKeys("{TAB}", true);
    EXPECT_EQ(package.FocusedField(form), 1);
    EXPECT_EQ(sim.KeysReceivedBy(lookalike).size(), 1u);
    std::uint32_t process = 0;
    desk.GetWindowThreadProcessId(lookalike, &process);
    EXPECT_NE(process, SimulatedPackageWindows::kProcessId);
}

TEST_F(PackageTest, AFormClosedBehindThePackagesBackIsForgotten) {
    const Hwnd invoice = package.OpenSalesForm(Invoice());
    SalesFormContent order = Invoice();
    order.kind = FormKind::SalesOrder;
    const Hwnd sales_order = package.OpenSalesForm(order);
    BringPackageToFront();
    sim.DestroyWindowAfterCalls(sales_order, 0);

    desk.SendKeys("{TAB}", true);
    EXPECT_FALSE(desk.IsWindow(sales_order));
    EXPECT_EQ(package.OpenForms(), (std::vector<Hwnd>{invoice}));
    EXPECT_EQ(package.FocusedField(invoice), 1);
    EXPECT_EQ(package.FocusedField(sales_order), std::nullopt);
}

TEST_F(PackageTest, AfterQuittingNoPackageWindowIsLeft) {
    const Hwnd form = package.OpenSalesForm(Invoice());
    const Hwnd lookalike = package.AddLookalikeWindow(" Notes - Editor");
    package.ShowModalDialog("Warning");
    package.Quit();

    EXPECT_FALSE(desk.IsWindow(package.MainWindow()));
    EXPECT_FALSE(desk.IsWindow(form));
    EXPECT_EQ(desk.GetWindow(desk.GetDesktopWindow(), gw::Child), lookalike);
    EXPECT_EQ(desk.GetWindow(lookalike, gw::HwndNext), 0);
    EXPECT_THROW(desk.AppActivate(kCompany + " - QuickBooks"), platform::RunTimeError);
    EXPECT_THROW(package.OpenSalesForm(Invoice()), std::logic_error);
}

}  // namespace
