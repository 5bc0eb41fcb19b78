#pragma once
// Reading the sales transaction open in the package. The package offers no way to ask which one
// it is, so the screen is read: GetTrnsNo identifies the package's main window by its title,
// finds the one open sales form, puts the focus on its customer field and copies six header
// fields one Tab apart, then picks customer, template, date and number out of them. Owns
// ScreenRead, the record of the last read.
//
// What the reading relies on in the package's windows: the main window's title begins with the
// company name, then " - " and the product text (which names the edition and year); a form
// maximised inside it puts "[<caption>]" after the company name; each open form is a window
// below the main window whose text begins with its caption; the first "Edit" window of a form
// shows the focused field; Alt with the customer-field letter focuses the customer field, Tab
// moves to the next header field, Ctrl+Home then Ctrl+Shift+End select a field, Ctrl+C copies.
// From the customer field on: the template name in one of the fields 2 to 5, the date one or
// two fields after it, the number right after the date.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/desktop.h"

namespace screen {

using desktop::Hwnd;

struct ScreenRead {
    // The chosen form's caption, which names the transaction kind ("Create Invoices", "Create
    // Estimates", "Create Sales Orders" or "Enter Sales Receipts"); empty when none was chosen.
    std::string TrnsWindowCaption;
    Hwnd TrnsWindowHwnd = 0;
    Hwnd TrnsEditHwnd = 0;  // the form's Edit window, read in window-message mode
    Hwnd SalesOrderHwnd = 0;
    Hwnd InvoiceHwnd = 0;
    Hwnd SalesReceiptHwnd = 0;
    Hwnd EstimateHwnd = 0;
    Hwnd PurchaseOrderHwnd = 0;
    Hwnd Qbhnd = 0;  // the package's main window
    // Carried from read to read while QBIdentified: the company part of the main window's title
    // (by which the package is activated) and the release year it gives ("1999": none).
    std::string QBAppTitle;
    std::string QBYear;
    bool QBIdentified = false;     // the title was analysed and no read since then failed
    std::string Ap;                // the company part as the current read uses it
    std::string CustomerFieldKey;  // pressed with Alt, focuses the customer field: "j" or "c"
    std::int16_t ScreenFieldCount = 0;
    std::vector<std::string> ScreenFields;  // 0 to 6; 0 to 5 are read
    std::string ScreenCustomer;
    std::string ScreenTemplate;
    std::string ScreenTrnsDate;
    std::string ScreenTrnsNo;             // as read, or NoNumberResult
    std::int16_t TemplateFieldIndex = 0;  // -2 when no field names a template
    std::int16_t NumberFieldIndex = 0;
};

ScreenRead& screenRead();
void ResetScreenRead();

// The forms the reading looks for below the main window, in the order it looks.
struct FormWindowRow {
    std::string_view caption;  // the form's text begins with it
    Hwnd ScreenRead::*handle;
    bool sales;  // a purchase order is looked for but never read
};
std::span<const FormWindowRow> FormWindows();

// GetTrnsNo's answers besides a transaction number.
inline constexpr std::string_view FullScreenResult = "-9999";    // a sales form is maximised
inline constexpr std::string_view SeveralFormsResult = "-9779";  // more than one sales form open
inline constexpr std::string_view NoNumberResult = "-NoTrns#";   // the number field is empty

// Waits of one read besides the key routines' own.
inline constexpr int ActivationRetryMs = 100;
inline constexpr std::int64_t CustomerFieldSettleMs = 310;
inline constexpr int ScreenFieldsRead = 6;

// Reads the open sales form into ScreenRead. Returns the transaction number as read,
// NoNumberResult, FullScreenResult or SeveralFormsResult (each after its message), or an empty
// text when no sales form is open (no message) or the read failed (after its message). Every
// result field is cleared first; only QBAppTitle, QBYear and QBIdentified carry over.
std::string GetTrnsNo();

// Finds the main window (through the company name) and, below it, the window of each kind of
// form into ScreenRead's handles; 0 for a kind not open, and all 0 without a main window.
void GetTrnsWindows();

// The package's main window: a window whose title begins with `name` as written and contains
// the product's word; 0 for an empty name.
Hwnd FindPackageMainWindow(const std::string& name);

// What a main-window title says. CompanyPart is empty when the title gives none that the
// reading can take, and leaves out a maximised form's caption.
struct MainWindowTitle {
    std::string QBYear;  // "1999" when the title gives no year
    std::optional<std::string> CompanyPart;
    bool FullScreen = false;
};
// Nothing for a title that names none of the package's editions this reading knows.
std::optional<MainWindowTitle> ReadMainWindowTitle(std::string_view title);
// Whether a main-window title shows a sales form maximised.
bool ShowsSalesFormMaximised(std::string_view title);
std::string CustomerFieldKeyFor(std::string_view year);

}  // namespace screen
