#include "screen/screen_read.h"

#include <cmath>

#include "platform/desktop/desktop.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/company.h"
#include "qb/session.h"
#include "qb/template_list.h"
#include "screen/error_box.h"
#include "screen/keyboard.h"
#include "screen/text.h"
#include "screen/window_search.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/numeric.h"
#include "services/registry_access.h"
#include "services/trace.h"

namespace screen {

namespace {

constexpr FormWindowRow kFormWindows[] = {
    {"Create Sales Orders", &ScreenRead::SalesOrderHwnd, true},
    {"Create Invoices", &ScreenRead::InvoiceHwnd, true},
    {"Enter Sales Receipts", &ScreenRead::SalesReceiptHwnd, true},
    {"Create Estimates", &ScreenRead::EstimateHwnd, true},
    {"Create Purchase Orders", &ScreenRead::PurchaseOrderHwnd, false},
};

// The product's word as the main window's title spells it.
constexpr std::string_view kProductWord = "QuickBooks";
// In capitals, with the blank before them: the editions whose titles the reading knows.
constexpr std::string_view kEditionMarkers[] = {" QUICKBOOKS PR", " QUICKBOOKS ENT",
                                                " QUICKBOOKS: PR", " QUICKBOOKS: ENT"};
constexpr std::string_view kDash = " - ";
constexpr std::string_view kNoYear = "1999";
constexpr std::int16_t kNoTemplate = -2;
constexpr const char* kCrLf = "\r\n";

ScreenRead& State() {
    static ScreenRead state;
    return state;
}

// The text before the last " - " that starts at or before `from`, without surrounding blanks;
// empty when there is none.
std::string TextBeforeDash(std::string_view text, size_t from) {
    if (text.size() < kDash.size()) return "";
    for (size_t k = std::min(from, text.size() - kDash.size()) + 1; k-- > 0;) {
        if (text.substr(k, kDash.size()) == kDash) return TrimBlanks(text.substr(0, k + 1));
    }
    return "";
}

// A maximised form's " - [<caption>" is no part of the company.
std::string WithoutMaximisedForm(std::string text) {
    for (const FormWindowRow& row : kFormWindows) {
        const size_t at = text.find(std::string(kDash) + "[" + std::string(row.caption));
        if (at != std::string::npos) text = TrimBlanks(text.substr(0, at));
    }
    return text;
}

std::string FieldsJoined(const std::vector<std::string>& fields) {
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) joined += (i ? kCrLf : "") + fields[i];
    return joined;
}

// Title analysis: the company part and year of the package's main window. False after the
// message when the title gives no company part.
bool IdentifyPackage(ScreenRead& s) {
    WindowSearch& w = windowSearch();
    w.FoundCount = FindWindowLike(w.FoundHandles, 0, "*" + std::string(kProductWord) + "*", "*",
                                  std::nullopt, w.FoundTexts, w.TitleAR);
    services::fnDebug("Get Trns No  back from Find WIndows Like=" + std::to_string(w.FoundCount));
    // With another company's package open too, the title of the session's company comes first.
    const std::string& session_company = qb::companyRecord().QBCompanyName;
    std::optional<MainWindowTitle> read;
    for (bool own_company_only : {!session_company.empty(), false}) {
        for (const std::string& title : w.TitleAR) {
            if (own_company_only && !title.starts_with(session_company)) continue;
            if ((read = ReadMainWindowTitle(title))) break;
        }
        if (read) break;
    }
    if (read) {
        s.QBYear = read->QBYear;
        if (read->CompanyPart) s.Ap = *read->CompanyPart;
    }
    services::fnDebug("Get Trns check ap=" + s.Ap);
    s.QBAppTitle = TrimBlanks(s.Ap);
    if (s.QBAppTitle.empty()) {
        services::fnDebug("Get Trns QB AP not found " + s.Ap);
        for (const std::string& title : w.TitleAR)
            services::fnDebug("Get Trns QB AP Windows=" + title);
        const std::string message = "Unable to find Ap Company info";
        services::fnDebug("Get TrnsNo " + message);
        services::Notice(message);
        return false;
    }
    // The lists side's company name follows the window: taken from it when the session gave
    // none, and cut before the product's word when it carries the product text.
    qb::CompanyRecord& company = qb::companyRecord();
    if (company.QBCompanyName.empty()) company.QBCompanyName = s.QBAppTitle;
    const size_t product = Upper(company.QBCompanyName).find(Upper(kProductWord));
    if (product != std::string::npos) {
        company.QBCompanyName =
            product == 0 ? "" : TextBeforeDash(company.QBCompanyName, product - 1);
    }
    if (Upper(s.QBAppTitle).find("ROCK CASTLE") != std::string::npos) company.SampleCompany = true;
    return true;
}

// The open sales form when exactly one is open; its caption and handles go to ScreenRead.
// Returns the answer that ends the read, or nothing when a form was taken.
std::optional<std::string> TakeOpenSalesForm(ScreenRead& s) {
    int open = 0;
    const FormWindowRow* taken = nullptr;
    for (const FormWindowRow& row : kFormWindows) {
        if (!row.sales || s.*row.handle == 0) continue;
        ++open;
        taken = &row;
    }
    if (open > 1) {
        services::MyMsgBox("Multiple transaction screens are up", platform::box::Critical,
                           platform::ProductName, services::ReportColour);
        s.QBIdentified = false;
        return std::string(SeveralFormsResult);
    }
    if (!taken) return std::string();
    s.TrnsWindowCaption = taken->caption;
    s.TrnsWindowHwnd = s.*taken->handle;
    WindowSearch& w = windowSearch();
    s.TrnsEditHwnd = GetWindowsHandle4Text(w.Handle4Handles, s.TrnsWindowHwnd, "*", "Edit",
                                           w.TitleAR, w.FoundListB, w.FoundListC, true);
    return std::nullopt;
}

// The wait after each key of the field reading; a negative setting waits nothing.
std::int64_t FieldKeyDelayMs() {
    const double delay = services::Val(platform::frmMain().Get("lblTimeProDelay").text);
    return delay > 0 ? std::llround(delay) : 0;
}

// Copies the header fields one Tab apart. False when a key routine reported a failure.
bool CopyHeaderFields(ScreenRead& s) {
    platform::Clock& clock = platform::clock();
    const std::int64_t delay = FieldKeyDelayMs();
    for (int i = 0; i < ScreenFieldsRead; ++i) {
        ClipBoardClear();
        if (!MySendKey("(^{HOME})", true, false)) return false;
        clock.SleepMs(delay);
        if (!MySendKey("(^(+{END}))", true, false)) return false;
        clock.SleepMs(delay);
        MySendCtlKey("^c", true);
        if (services::errorState().MsgAnswer == platform::box::AnswerCancel) return false;
        clock.SleepMs(delay);
        s.ScreenFields[static_cast<size_t>(i)] = TrimBlanks(ClipBoardGetText(false));
        if (!MySendKey("{TAB}", true, false)) return false;
        clock.SleepMs(delay);
    }
    return true;
}

// Customer, template, date and number out of the fields read.
std::string PickHeaderValues(ScreenRead& s) {
    const std::vector<std::string>& fields = s.ScreenFields;
    s.ScreenCustomer = fields[0];
    const qb::QBSession& session = qb::session();
    const int shift = session.PreferencesRetObj && !session.PreferenceFlag ? -1 : 0;

    s.TemplateFieldIndex = kNoTemplate;
    const std::vector<std::string>& templates = qb::templateList().TemplateNames;
    for (int i = 2; i < static_cast<int>(fields.size()) && s.TemplateFieldIndex < 0; ++i) {
        for (const std::string& name : templates) {
            if (name.empty()) break;
            if (fields[static_cast<size_t>(i)] != name) continue;
            s.TemplateFieldIndex = static_cast<std::int16_t>(i);
            s.ScreenTemplate = name;
            break;
        }
    }
    if (s.TemplateFieldIndex + 2 > ScreenFieldsRead) {
        s.QBIdentified = false;
        services::Notice(std::string("Could get find header info in transaction") + kCrLf +
                         FieldsJoined(fields));
        return "";
    }
    if (s.TemplateFieldIndex < 0) {
        services::Notice(std::string("Could not find Template in transaction ") + kCrLf +
                         FieldsJoined(fields));
        s.QBIdentified = false;
        s.ScreenCustomer.clear();
        return "";
    }
    bool dated = false;
    const std::string short_date = services::ShortDateFormat();
    for (int i = s.TemplateFieldIndex + 1 + shift; i <= s.TemplateFieldIndex + 2 && !dated; ++i) {
        if (!ReadsAsDate(fields[static_cast<size_t>(i)], short_date)) continue;
        s.ScreenTrnsDate = fields[static_cast<size_t>(i)];
        s.NumberFieldIndex = static_cast<std::int16_t>(i + 1);
        dated = true;
    }
    if (!dated) {
        services::Notice(std::string("Could not find Date in transaction ") + kCrLf +
                         FieldsJoined(fields));
        s.QBIdentified = false;
        return "";
    }
    s.ScreenTrnsNo = fields.at(static_cast<size_t>(s.NumberFieldIndex));
    if (s.ScreenTrnsNo.empty()) s.ScreenTrnsNo = NoNumberResult;
    return s.ScreenTrnsNo;
}

std::string ReadOpenForm() {
    ScreenRead& s = State();
    ScreenRead cleared;
    cleared.QBAppTitle = s.QBAppTitle;
    cleared.QBYear = s.QBYear;
    cleared.QBIdentified = s.QBIdentified;
    s = cleared;

    services::fnDebug("Get Trns No entered ");
    s.Ap = s.QBAppTitle;
    // Set only once the title gave a company part: a failure inside the analysis must not
    // leave the next read believing the package identified.
    if (!s.QBIdentified) {
        if (!IdentifyPackage(s)) return "";
        s.QBIdentified = true;
    }
    s.CustomerFieldKey = CustomerFieldKeyFor(s.QBYear);

    GetTrnsWindows();
    const std::string main_title =
        s.Qbhnd ? desktop::Installed().GetWindowTextA(s.Qbhnd, WindowTextBuffer) : "";
    if (ShowsSalesFormMaximised(main_title) &&
        !platform::frmMain().Get("lstOptionsInternal").IsItemChecked("chkFullScreenMode")) {
        services::Notice("Program does not support full screen transaction mode",
                         platform::box::Information, platform::ProductName);
        s.QBIdentified = false;
        return std::string(FullScreenResult);
    }
    if (std::optional<std::string> ended = TakeOpenSalesForm(s)) return *ended;

    services::fnDebug("Get Trns No - QB yr=" + s.QBYear + ",{TAB " +
                      std::to_string(s.NumberFieldIndex) + "}");
    s.ScreenFieldCount = ScreenFieldsRead;
    s.ScreenFields.assign(ScreenFieldsRead + 1, "");
    if (!MyAppActivate(s.Ap, ActivationRetryMs, 1)) {
        services::Notice("Cannot find the screen " + std::string(kCrLf) + s.Ap);
        s.QBIdentified = false;
        return "";
    }
    if (!MySendKey("%" + s.CustomerFieldKey, true, false)) return "";
    platform::clock().SleepMs(CustomerFieldSettleMs);
    if (!CopyHeaderFields(s)) return "";
    return PickHeaderValues(s);
}

std::string ReportReadError(const std::exception& error) {
    services::ErrorState& e = services::errorState();
    services::RecordError(error, "Get Trms No");
    if (e.ErrNum == platform::errnum::InvalidProcedureCall)
        e.LastMsg = "Cannot find application or screen" + std::string(kCrLf) + e.LastMsg;
    ReportErrorInBox();
    return "";
}

}  // namespace

ScreenRead& screenRead() {
    return State();
}

void ResetScreenRead() {
    State() = ScreenRead{};
}

std::span<const FormWindowRow> FormWindows() {
    return kFormWindows;
}

std::string CustomerFieldKeyFor(std::string_view year) {
    return year == kNoYear ? "c" : "j";
}

bool ShowsSalesFormMaximised(std::string_view title) {
    for (const FormWindowRow& row : kFormWindows) {
        if (row.sales && title.find("[" + std::string(row.caption)) != std::string_view::npos)
            return true;
    }
    return false;
}

std::optional<MainWindowTitle> ReadMainWindowTitle(std::string_view title) {
    const std::string s = TrimBlanks(title);
    const std::string upper = Upper(s);
    size_t marker = std::string::npos;
    for (std::string_view edition : kEditionMarkers) marker = std::min(marker, upper.find(edition));
    if (marker == std::string::npos) return std::nullopt;

    std::string year = s.size() >= 4 ? s.substr(s.size() - 4) : s;
    std::optional<std::string> company;
    size_t cut = marker;  // where the search back for the " - " before the product text starts
    // The words are looked for in the product text only: a company may be called Edition Press.
    if (const size_t edition = upper.find("EDITION", marker); edition != std::string::npos) {
        company = s.substr(0, edition + 1);  // kept when no year follows
        const size_t start = s.find_first_not_of(' ', edition + 7);
        const size_t end = start == std::string::npos ? s.size() : s.find_first_of(" (", start);
        year = start == std::string::npos ? "" : s.substr(start, end - start);
        cut = end == std::string::npos ? s.size() : end;
    } else if (const size_t solutions = upper.find("SOLUTIONS", marker);
               solutions != std::string::npos) {
        // The release number before the version's point, counted from 2000: 8.0 is 2008.
        const size_t point = s.find('.', solutions + 10);
        if (point != std::string::npos) {
            year = std::to_string(2000 + static_cast<int>(services::Val(s.substr(point - 2, 2))));
            cut = point - 1;
        } else {
            cut = solutions + 10;
        }
    }
    MainWindowTitle read;
    if (services::IsNumericText(year)) {
        read.QBYear = year;
        company = TextBeforeDash(s, cut);
    } else {
        read.QBYear = kNoYear;
    }
    if (company) read.CompanyPart = WithoutMaximisedForm(*company);
    read.FullScreen = ShowsSalesFormMaximised(s);
    return read;
}

Hwnd FindPackageMainWindow(const std::string& name) {
    if (name.empty()) return 0;
    const bool names_product = name.find(kProductWord) != std::string::npos;
    const std::string pattern =
        LiteralPattern(name) + (names_product ? "*" : "*" + std::string(kProductWord) + "*");
    WindowSearch& w = windowSearch();
    return GetWindowsHandle4Text(w.Handle4Handles, 0, pattern, "*", w.TitleAR, w.FoundListB,
                                 w.FoundListC, true);
}

void GetTrnsWindows() {
    ScreenRead& s = State();
    for (const FormWindowRow& row : kFormWindows) s.*row.handle = 0;
    s.Qbhnd = FindPackageMainWindow(qb::companyRecord().QBCompanyName);
    if (s.Qbhnd == 0) return;
    WindowSearch& w = windowSearch();
    for (const FormWindowRow& row : kFormWindows) {
        s.*row.handle =
            GetWindowsHandle4Text(w.Handle4Handles, s.Qbhnd, LiteralPattern(row.caption) + "*", "*",
                                  w.TitleAR, w.FoundListB, w.FoundListC, true);
    }
}

std::string GetTrnsNo() {
    // Developer mode stops in the debugger and retries the read, but a clipboard held by
    // another program is reported at once.
    for (int attempts = 0;;) {
        try {
            return ReadOpenForm();
        } catch (const std::exception& error) {
            if (services::ErrorNumber(error) != desktop::errnum::CannotOpenClipboard &&
                services::RetryInDebugger(attempts)) {
                continue;
            }
            return ReportReadError(error);
        }
    }
}

}  // namespace screen
