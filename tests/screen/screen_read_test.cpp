#include "screen/screen_read.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/forms.h"
#include "platform/version.h"
#include "qb/company.h"
#include "screen_fixture.h"
#include "services/errors.h"

using desktop::FormKind;
using desktop::Hwnd;
using desktop::SalesFormContent;
using desktop::TitleShape;
using screen::GetTrnsNo;
using screen::screenRead;
using screentest::kCustomer;
using screentest::kDate;
using screentest::kNumber;

namespace {

struct KindRow {
    FormKind kind;
    const char* name;
    const char* caption;
    const char* template_name;
};

const KindRow kSalesKinds[] = {
    {FormKind::Invoice, "Invoice", "Create Invoices", "Intuit Product Invoice"},
    {FormKind::Estimate, "Estimate", "Create Estimates", "Custom Estimate"},
    {FormKind::SalesOrder, "SalesOrder", "Create Sales Orders", "Custom Sales Order"},
    {FormKind::SalesReceipt, "SalesReceipt", "Enter Sales Receipts", "Custom Sales Receipt"},
};

void PrintTo(const KindRow& kind, std::ostream* out) {
    *out << kind.name;
}

SalesFormContent Content(const KindRow& kind, int template_field = 2, int to_date = 1) {
    return {.kind = kind.kind,
            .customer_full_name = kCustomer,
            .template_name = kind.template_name,
            .date_text = kDate,
            .ref_number = kNumber,
            .template_field = template_field,
            .fields_from_template_to_date = to_date};
}

const KindRow& Invoice() {
    return kSalesKinds[0];
}

class ScreenReadTest : public screentest::ScreenTest {
protected:
    // The package with an unrelated program in front, as when the user clicks Sort.
    void StartInBackground(TitleShape shape = TitleShape::PremierEdition,
                           const std::string& company = screentest::kCompany) {
        StartPackage(shape, company);
        desk.Activate(OtherProgram("QuickBooks help - Browser"));
    }

    // Every key of the run went to the package's main window.
    void ExpectKeysOnlyToThePackage() {
        for (const desktop::DeliveredKey& key : desk.KeyLog())
            EXPECT_EQ(key.target, package->MainWindow()) << key.key;
    }

    std::vector<std::string> Prompts() const { return BoxPrompts(); }
};

// --- the main window's title ---

struct TitleRow {
    const char* year;
    const char* company_part;
    const char* key;
};

// The company part of a title without a year runs up to the first letter of "Edition"; the
// company name, which follows the session or is cut before the product's word, is what finds
// the window.
const std::map<TitleShape, TitleRow> kTitleReadings = {
    {TitleShape::PremierEdition, {"2009", "Acme Supply", "j"}},
    {TitleShape::ProEditionMultiUser, {"2007", "Acme Supply", "j"}},
    {TitleShape::AccountantEditionColon, {"2010", "Acme Supply", "j"}},
    {TitleShape::EnterpriseEdition, {"2011", "Acme Supply", "j"}},
    {TitleShape::EnterpriseSolutions, {"2008", "Acme Supply", "j"}},
    {TitleShape::EnterpriseSolutionsIndustry, {"2010", "Acme Supply", "j"}},
    {TitleShape::EditionWithoutYear, {"1999", "Acme Supply - QuickBooks Premier E", "c"}},
    {TitleShape::ProductWithoutEditionWord, {"2008", "Acme Supply", "j"}},
};

TEST(MainWindowTitle, EveryTitleShapeGivesYearCompanyPartKeyAndFullScreenMarker) {
    for (const desktop::TitleShapeRow& shape : desktop::TitleShapes()) {
        for (bool maximised : {false, true}) {
            const std::string title = "Acme Supply - " +
                                      std::string(maximised ? "[Create Estimates] - " : "") +
                                      std::string(shape.product_text);
            SCOPED_TRACE(title);
            const auto read = screen::ReadMainWindowTitle(title);
            const auto expected = kTitleReadings.find(shape.shape);
            if (expected == kTitleReadings.end()) {
                EXPECT_EQ(shape.shape, TitleShape::UnrecognisedProduct) << "no expected reading";
                EXPECT_FALSE(read.has_value());
                continue;
            }
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->QBYear, expected->second.year);
            EXPECT_EQ(read->CompanyPart, maximised && shape.release_year.empty()
                                             ? "Acme Supply"
                                             : expected->second.company_part);
            EXPECT_EQ(screen::CustomerFieldKeyFor(read->QBYear), expected->second.key);
            EXPECT_EQ(std::string(1, shape.customer_field_letter), expected->second.key);
            EXPECT_EQ(read->FullScreen, maximised);
        }
    }
}

TEST(MainWindowTitle, EdgesOfTheTitleAnalysis) {
    struct Case {
        const char* title;
        const char* year;
        std::optional<std::string> company;
        bool full_screen;
    };
    const Case cases[] = {
        {"  Acme Supply - QuickBooks Premier Edition 2009  ", "2009", "Acme Supply", false},
        {"Acme - Supply - QuickBooks Pro Edition 2006", "2006", "Acme - Supply", false},
        {"Acme Supply - QuickBooks Enterprise Solutions 11", "1999", std::nullopt, false},
        {"Acme Supply - QuickBooks Pro Edition 2009 - Extra", "2009",
         "Acme Supply - QuickBooks Pro Edition 2009", false},
        {"Acme Supply QuickBooks Pro Edition 2009", "2009", "", false},  // no " - " before it
        {"Acme Supply - [Enter Sales Receipts] - QuickBooks Pro Edition 2009", "2009",
         "Acme Supply", true},
        {"Acme Supply - [Create Purchase Orders] - QuickBooks Pro Edition 2009", "2009",
         "Acme Supply", false},
        // The product's words in the company's name are no product text.
        {"Edition Press - QuickBooks Pro Edition 2009", "2009", "Edition Press", false},
        {"Edition Press - QuickBooks Enterprise Solutions 10.0", "2010", "Edition Press", false},
        {"Field Solutions - QuickBooks Enterprise Solutions 8.0", "2008", "Field Solutions", false},
        {"Field Solutions - QuickBooks Premier Edition 2009", "2009", "Field Solutions", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto read = screen::ReadMainWindowTitle(c.title);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->QBYear, c.year);
        EXPECT_EQ(read->CompanyPart, c.company);
        EXPECT_EQ(read->FullScreen, c.full_screen);
    }
    for (const char* other : {"QuickBooks Pro Edition 2009", "Inbox - Mail", ""})
        EXPECT_FALSE(screen::ReadMainWindowTitle(other).has_value()) << other;
}

class TitleShapeRead : public ScreenReadTest,
                       public ::testing::WithParamInterface<desktop::TitleShapeRow> {};

TEST_P(TitleShapeRead, ReadsTheInvoiceWithTheCustomerKeyTheTitleCallsFor) {
    StartInBackground(GetParam().shape);
    package->OpenSalesForm(Content(Invoice()));
    if (GetParam().shape == TitleShape::UnrecognisedProduct) {
        boxes.Expect(platform::box::AnswerOk, "Unable to find Ap Company info");
        EXPECT_EQ(GetTrnsNo(), "");
        EXPECT_FALSE(screenRead().QBIdentified);
        EXPECT_TRUE(desk.KeyLog().empty());
        return;
    }
    EXPECT_EQ(GetTrnsNo(), kNumber);
    const TitleRow& row = kTitleReadings.at(GetParam().shape);
    EXPECT_EQ(screenRead().QBYear, row.year);
    EXPECT_EQ(screenRead().QBAppTitle, row.company_part);
    EXPECT_EQ(screenRead().CustomerFieldKey, row.key);
    EXPECT_EQ(desk.SendLog().at(0).keys, std::string("%") + row.key);
    ExpectKeysOnlyToThePackage();
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleShapeRead, ::testing::ValuesIn(desktop::TitleShapes()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// --- the four kinds, every header layout, both modes ---

struct LayoutRow {
    int template_field;
    int to_date;
    const char* result;   // empty: the read fails with the message
    const char* message;  // the failure's message
};

const LayoutRow kLayouts[] = {
    {2, 1, "1001", nullptr},
    {2, 2, "1001", nullptr},
    {3, 1, "1001", nullptr},
    {3, 2, "-NoTrns#", nullptr},  // the number sits in the seventh field, which is not read
    {4, 1, "-NoTrns#", nullptr},
    {4, 2, "", "Could not find Date in transaction "},  // the date is beyond the fields read
    {5, 1, "", "Could get find header info in transaction"},
};

void PrintTo(const LayoutRow& layout, std::ostream* out) {
    *out << "template in field " << layout.template_field << ", date in field "
         << layout.template_field + layout.to_date;
}

class KindLayoutRead : public ScreenReadTest,
                       public ::testing::WithParamInterface<std::tuple<KindRow, LayoutRow, bool>> {
};

TEST_P(KindLayoutRead, PicksCustomerTemplateDateAndNumber) {
    const auto& [kind, layout, window_messages] = GetParam();
    StartInBackground();
    UseWindowMessages(window_messages);
    const Hwnd form = package->OpenSalesForm(Content(kind, layout.template_field, layout.to_date));
    if (layout.message) boxes.Expect(platform::box::AnswerOk, layout.message);

    EXPECT_EQ(GetTrnsNo(), layout.result);
    const screen::ScreenRead& s = screenRead();
    EXPECT_EQ(s.TrnsWindowCaption, kind.caption);
    EXPECT_EQ(s.TrnsWindowHwnd, form);
    EXPECT_EQ(s.TrnsEditHwnd, package->EditWindow(form));
    EXPECT_EQ(s.ScreenCustomer, kCustomer);
    EXPECT_EQ(s.ScreenTemplate, kind.template_name);
    EXPECT_EQ(s.TemplateFieldIndex, layout.template_field);
    EXPECT_EQ(s.QBIdentified, layout.message == nullptr);
    if (!layout.message) {
        EXPECT_EQ(s.ScreenTrnsDate, kDate);
        EXPECT_EQ(s.ScreenTrnsNo, layout.result);
    }
    ExpectKeysOnlyToThePackage();
}

std::string KindLayoutName(
    const ::testing::TestParamInfo<std::tuple<KindRow, LayoutRow, bool>>& param_info) {
    const auto& [kind, layout, messages] = param_info.param;
    return std::string(kind.name) + "_Template" + std::to_string(layout.template_field) + "_Date" +
           std::to_string(layout.template_field + layout.to_date) +
           (messages ? "_WindowMessages" : "_Keystrokes");
}

INSTANTIATE_TEST_SUITE_P(All, KindLayoutRead,
                         ::testing::Combine(::testing::ValuesIn(kSalesKinds),
                                            ::testing::ValuesIn(kLayouts), ::testing::Bool()),
                         KindLayoutName);

// --- answers without a number ---

class FullScreenRead : public ScreenReadTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(FullScreenRead, AMaximisedSalesFormIsRefusedWithItsMessage) {
    StartInBackground();
    package->SetFormsMaximised(true);
    package->OpenSalesForm(Content(GetParam()));
    boxes.Expect(platform::box::AnswerOk, "Program does not support full screen transaction mode");
    EXPECT_EQ(GetTrnsNo(), screen::FullScreenResult);
    ExpectOneBox(platform::box::Information, platform::ProductName);
    EXPECT_FALSE(screenRead().QBIdentified);
    EXPECT_EQ(screenRead().QBAppTitle, "Acme Supply");
    EXPECT_TRUE(desk.KeyLog().empty());

    platform::frmMain().Get("lstOptionsInternal").SetItemChecked("chkFullScreenMode", true);
    EXPECT_EQ(GetTrnsNo(), kNumber);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullScreenRead, ::testing::ValuesIn(kSalesKinds),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ScreenReadTest, TheFullScreenCheckIsMadeOnEveryRead) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    ASSERT_EQ(GetTrnsNo(), kNumber);
    ASSERT_TRUE(screenRead().QBIdentified);

    package->SetFormsMaximised(true);
    boxes.Expect(platform::box::AnswerOk, "full screen");
    EXPECT_EQ(GetTrnsNo(), screen::FullScreenResult);
}

TEST_F(ScreenReadTest, AMaximisedPurchaseOrderIsNoFullScreenSalesForm) {
    StartInBackground();
    package->SetFormsMaximised(true);
    package->OpenSalesForm({.kind = FormKind::PurchaseOrder});
    EXPECT_EQ(GetTrnsNo(), "");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(screenRead().QBIdentified);
}

TEST_F(ScreenReadTest, SeveralSalesFormsAreRefusedWithTheirMessage) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    package->OpenSalesForm(Content(kSalesKinds[3]));
    boxes.Expect(platform::box::AnswerOk, "Multiple transaction screens are up");
    EXPECT_EQ(GetTrnsNo(), screen::SeveralFormsResult);
    ExpectOneBox(platform::box::Critical, platform::ProductName);
    EXPECT_FALSE(screenRead().QBIdentified);
    EXPECT_TRUE(desk.KeyLog().empty());
}

TEST_F(ScreenReadTest, APurchaseOrderIsFoundButNeverRead) {
    StartInBackground();
    const Hwnd order = package->OpenSalesForm({.kind = FormKind::PurchaseOrder});
    EXPECT_EQ(GetTrnsNo(), "");
    EXPECT_EQ(screenRead().PurchaseOrderHwnd, order);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(screenRead().QBIdentified);

    const Hwnd sales_order = package->OpenSalesForm(Content(kSalesKinds[2]));
    EXPECT_EQ(GetTrnsNo(), kNumber);
    EXPECT_EQ(screenRead().TrnsWindowHwnd, sales_order);
}

TEST_F(ScreenReadTest, WithoutAnOpenFormTheReadEndsQuietlyAndKeepsNothingOfTheLastRead) {
    StartInBackground();
    const Hwnd form = package->OpenSalesForm(Content(Invoice()));
    ASSERT_EQ(GetTrnsNo(), kNumber);
    desk.DestroyWindow(form);
    desk.ClearKeyLogs();

    EXPECT_EQ(GetTrnsNo(), "");
    const screen::ScreenRead& s = screenRead();
    for (const std::string* field : {&s.TrnsWindowCaption, &s.ScreenCustomer, &s.ScreenTemplate,
                                     &s.ScreenTrnsDate, &s.ScreenTrnsNo}) {
        EXPECT_EQ(*field, "");
    }
    EXPECT_EQ(s.TrnsWindowHwnd, 0);
    EXPECT_EQ(s.TrnsEditHwnd, 0);
    EXPECT_TRUE(s.ScreenFields.empty());
    EXPECT_TRUE(s.QBIdentified);
    EXPECT_EQ(s.QBAppTitle, "Acme Supply");
    EXPECT_TRUE(desk.KeyLog().empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ScreenReadTest, WithoutThePackageTheCompanyIsNotFound) {
    OtherProgram("Inbox - Mail");
    OtherProgram("Acme Supply - Quickbooks Pro Edition 2009");  // the product's word misspelt
    boxes.Expect(platform::box::AnswerOk, "Unable to find Ap Company info");
    EXPECT_EQ(GetTrnsNo(), "");
    EXPECT_TRUE(Traced("Get Trns QB AP Windows="));
    EXPECT_EQ(services::errorState().LastMsg, "Unable to find Ap Company info");
}

// --- what the fields say ---

TEST_F(ScreenReadTest, AReadWithoutADateFailsInsteadOfTakingAnEarlierNumberField) {
    StartInBackground();
    const Hwnd first = package->OpenSalesForm(Content(Invoice(), 2, 1));
    ASSERT_EQ(GetTrnsNo(), kNumber);
    ASSERT_EQ(screenRead().NumberFieldIndex, 4);
    desk.DestroyWindow(first);

    SalesFormContent undated = Content(Invoice(), 2, 1);
    undated.date_text = "next week";
    package->OpenSalesForm(undated);
    boxes.Expect(platform::box::AnswerOk, "Could not find Date in transaction ");
    EXPECT_EQ(GetTrnsNo(), "");
    EXPECT_EQ(screenRead().ScreenTrnsNo, "");
    EXPECT_EQ(screenRead().ScreenTrnsDate, "");
    EXPECT_FALSE(screenRead().QBIdentified);
}

TEST_F(ScreenReadTest, OnlyAnActiveTemplateNamedExactlyIsTheTemplate) {
    StartInBackground();
    for (const char* name : {"Retired Invoice", "intuit product invoice", ""}) {
        SCOPED_TRACE(name);
        SalesFormContent content = Content(Invoice());
        content.template_name = name;
        const Hwnd form = package->OpenSalesForm(content);
        boxes.Expect(platform::box::AnswerOk, "Could not find Template in transaction ");
        EXPECT_EQ(GetTrnsNo(), "");
        EXPECT_EQ(screenRead().TemplateFieldIndex, -2);
        EXPECT_EQ(screenRead().ScreenCustomer, "") << "the customer is not kept";
        EXPECT_FALSE(screenRead().QBIdentified);
        desk.DestroyWindow(form);
    }
}

TEST_F(ScreenReadTest, TheHeaderMessageListsTheSevenFields) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice(), 5, 1));
    boxes.Expect(platform::box::AnswerOk);
    EXPECT_EQ(GetTrnsNo(), "");
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0],
              "Could get find header info in transaction\r\nBaker Hotels:Lobby\r\n\r\n\r\n\r\n\r\n"
              "Intuit Product Invoice\r\n");
}

TEST_F(ScreenReadTest, FieldsAreTrimmedAndTheOthersOfTheHeaderAreSkipped) {
    StartInBackground();
    SalesFormContent content = Content(Invoice(), 3, 2);
    content.customer_full_name = "  Baker Hotels:Lobby ";
    content.other_fields = {{1, "Retail"}, {2, "12/01/2026"}, {4, "Net 30"}};
    content.ref_number = "";
    package->OpenSalesForm(content);
    EXPECT_EQ(GetTrnsNo(), screen::NoNumberResult);
    EXPECT_EQ(screenRead().ScreenCustomer, kCustomer);
    EXPECT_EQ(screenRead().ScreenTrnsDate, kDate) << "a date before the template is not the date";
    EXPECT_EQ(screenRead().ScreenFields,
              (std::vector<std::string>{kCustomer, "Retail", "12/01/2026", "Intuit Product Invoice",
                                        "Net 30", kDate, ""}));
}

// --- the company name ---

TEST_F(ScreenReadTest, TheCompanyNameIsMatchedAsWrittenInWindowPatterns) {
    for (const char* company : {"Shop #1", "Acme [West", "Stars * Co?"}) {
        SCOPED_TRACE(company);
        ResetScreenRecords();
        qb::companyRecord().QBCompanyName = company;
        desktop::SimulatedPackageWindows own(desk, company);
        own.OpenSalesForm(Content(Invoice()));
        // A second package whose title the name would match as a wildcard pattern.
        desktop::SimulatedPackageWindows other(desk, "Shop 51 Stars x Co!");
        other.OpenSalesForm(Content(kSalesKinds[1]));
        EXPECT_EQ(GetTrnsNo(), kNumber);
        EXPECT_EQ(screenRead().Qbhnd, own.MainWindow());
        EXPECT_EQ(screenRead().TrnsWindowCaption, "Create Invoices");
        EXPECT_TRUE(desk.KeysReceivedBy(other.MainWindow()).empty());
    }
}

TEST_F(ScreenReadTest, AnEmptyCompanyNameFindsNoWindow) {
    StartPackage();
    package->OpenSalesForm(Content(Invoice()));
    qb::companyRecord().QBCompanyName = "";
    screen::GetTrnsWindows();
    EXPECT_EQ(screenRead().Qbhnd, 0);
    EXPECT_EQ(screenRead().InvoiceHwnd, 0);

    qb::companyRecord().QBCompanyName = screentest::kCompany;
    screen::GetTrnsWindows();
    EXPECT_EQ(screenRead().Qbhnd, package->MainWindow());
    EXPECT_EQ(screenRead().InvoiceHwnd, package->ActiveForm());
}

TEST_F(ScreenReadTest, TheCompanyNameFollowsTheMainWindow) {
    struct Case {
        const char* session_name;
        const char* corrected;
    };
    const Case cases[] = {
        {"", "Acme Supply"},  // taken from the title
        {"Acme Supply", "Acme Supply"},
        {"Acme Supply - QUICKBOOKS Premier", "Acme Supply"},
        {"QuickBooks Company", ""},  // nothing before the product's word
    };
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session_name);
        ResetScreenRecords();
        qb::companyRecord().QBCompanyName = c.session_name;
        const std::string result = GetTrnsNo();
        EXPECT_EQ(qb::companyRecord().QBCompanyName, c.corrected);
        EXPECT_EQ(result, *c.corrected ? kNumber : "");
    }
    EXPECT_FALSE(qb::companyRecord().SampleCompany);
}

TEST_F(ScreenReadTest, TheSampleCompanyIsRecognisedByItsTitle) {
    qb::companyRecord().QBCompanyName = "Rock Castle Construction";
    StartInBackground(TitleShape::PremierEdition, "Rock Castle Construction");
    package->OpenSalesForm(Content(Invoice()));
    EXPECT_EQ(GetTrnsNo(), kNumber);
    EXPECT_TRUE(qb::companyRecord().SampleCompany);
}

TEST_F(ScreenReadTest, AnIdentifiedPackageIsNotLookedForAgainByTitle) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    ASSERT_EQ(GetTrnsNo(), kNumber);
    ASSERT_EQ(GetTrnsNo(), kNumber);
    int title_searches = 0;
    for (const std::string& line : TraceLines())
        title_searches += line.find("back from Find WIndows Like=") != std::string::npos;
    EXPECT_EQ(title_searches, 1);
}

// --- keys go only to the package ---

TEST_F(ScreenReadTest, ALookalikeWindowInFrontNeverReceivesAKey) {
    for (bool window_messages : {false, true}) {
        SCOPED_TRACE(window_messages ? "window messages" : "keystrokes");
        ResetScreenRecords();
        package.reset();
        StartPackage();
        const Hwnd lookalike = package->AddLookalikeWindow(" - Notes.txt");
        desk.Activate(lookalike);
        UseWindowMessages(window_messages);
        package->OpenSalesForm(Content(Invoice()));
        desk.ClearKeyLogs();

        EXPECT_EQ(GetTrnsNo(), kNumber);
        EXPECT_TRUE(desk.KeysReceivedBy(lookalike).empty());
        EXPECT_FALSE(desk.KeyLog().empty());
        ExpectKeysOnlyToThePackage();
    }
}

TEST_F(ScreenReadTest, APackageClosedInTheMiddleOfAReadStopsItWithAMessage) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    ASSERT_EQ(GetTrnsNo(), kNumber);
    const long before = desk.CallCount();
    ASSERT_EQ(GetTrnsNo(), kNumber);
    const long calls_of_a_read = desk.CallCount() - before;

    // Near the end of the read: within the copying of the last fields.
    desk.DestroyWindowAfterCalls(package->MainWindow(), static_cast<int>(calls_of_a_read - 20));
    desk.ClearKeyLogs();
    boxes.Expect(platform::box::AnswerOk);
    EXPECT_EQ(GetTrnsNo(), "");
    ASSERT_EQ(Prompts().size(), 1u) << "one message, and the read stops";
    const bool keys_refused = Prompts()[0].find("My Send Key Err=32002") != std::string::npos;
    const bool package_gone = Prompts()[0].find("Cannot find QuickBooks Window") == 0;
    EXPECT_TRUE(keys_refused || package_gone) << Prompts()[0];
    for (const desktop::DeliveredKey& key : desk.KeyLog()) EXPECT_NE(key.target, 0) << key.key;
}

TEST_F(ScreenReadTest, AFailedActivationStopsTheRead) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    screen::ScreenRead& s = screenRead();
    s.QBIdentified = true;  // identified earlier under a name the window no longer carries
    s.QBAppTitle = "Acme Trading";
    s.QBYear = "2009";
    boxes.Expect(platform::box::AnswerOk, "Cannot find the screen \r\nAcme Trading");
    EXPECT_EQ(GetTrnsNo(), "");
    EXPECT_FALSE(s.QBIdentified);
    EXPECT_TRUE(desk.KeyLog().empty());
}

// --- the clipboard ---

TEST_F(ScreenReadTest, ALockedClipboardEndsAKeystrokeReadWithItsError) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    desk.SetClipboardLocked(true);
    boxes.Expect(platform::box::AnswerOk, "Get Trms No Err=521 ");
    EXPECT_EQ(GetTrnsNo(), "");
    ExpectOneBox(platform::box::Information, "Can't open Clipboard");
    EXPECT_EQ(services::errorState().ErrNum, desktop::errnum::CannotOpenClipboard);
    EXPECT_TRUE(Traced("Get Trms No Err=521 "));
    EXPECT_TRUE(screenRead().QBIdentified);

    UseWindowMessages(true);  // this mode leaves the clipboard alone
    EXPECT_EQ(GetTrnsNo(), kNumber);
}

TEST_F(ScreenReadTest, DeveloperModeReportsALockedClipboardWithoutStoppingInTheDebugger) {
    services::errorState().DebugMode = true;
    process.debugger_attached = true;
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    desk.SetClipboardLocked(true);
    boxes.Expect(platform::box::AnswerOk, "Get Trms No Err=521 ");
    EXPECT_EQ(GetTrnsNo(), "");
    EXPECT_EQ(process.breaks, 0);
}

TEST_F(ScreenReadTest, DeveloperModeStopsInTheDebuggerOnOtherFailuresAndReadsAgain) {
    services::errorState().DebugMode = true;
    process.debugger_attached = true;
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    // A window event that fails while the title search lets events run.
    events.OnPass(2, [] { throw std::runtime_error("event handler failed"); });
    EXPECT_EQ(GetTrnsNo(), kNumber);
    EXPECT_EQ(process.breaks, 1);
    EXPECT_TRUE(screenRead().QBIdentified);
}

// --- time ---

TEST_F(ScreenReadTest, AReadSleepsExactlyWhatItsDelaysAddUpTo) {
    StartInBackground();
    package->OpenSalesForm(Content(Invoice()));
    const std::int64_t field_delay = 50;  // "lblTimeProDelay": after each key of a field
    const std::int64_t activation = screen::ActivationSettleMs;         // after every activation
    const std::int64_t customer_field = screen::CustomerFieldSettleMs;  // after Alt+J
    const std::int64_t fields = screen::ScreenFieldsRead;

    // Keystroke mode: Ctrl+Home, Ctrl+Shift+End, the copy and Tab each wait the field delay,
    // and the copy activates the package first.
    const std::int64_t before_keystrokes = clock.TotalSleptMs();
    ASSERT_EQ(GetTrnsNo(), kNumber);
    EXPECT_EQ(clock.TotalSleptMs() - before_keystrokes,
              activation + customer_field + fields * (4 * field_delay + activation));

    // Window-message mode: the same four waits per field; the copy needs no activation.
    UseWindowMessages(true);
    const std::int64_t before_messages = clock.TotalSleptMs();
    ASSERT_EQ(GetTrnsNo(), kNumber);
    EXPECT_EQ(clock.TotalSleptMs() - before_messages,
              activation + customer_field + fields * 4 * field_delay);

    // Without the field delay only the activation and the customer field's settling remain.
    platform::frmMain().Get("lblTimeProDelay").text = "0";
    const std::int64_t before_no_delay = clock.TotalSleptMs();
    ASSERT_EQ(GetTrnsNo(), kNumber);
    EXPECT_EQ(clock.TotalSleptMs() - before_no_delay, activation + customer_field);
}

}  // namespace
