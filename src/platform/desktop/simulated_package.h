#pragma once
// The accounting package's windows and keyboard on a simulated desktop: a main window titled
// "<company> - <product text>", an MDI client, the sales forms opened in it (each a window whose
// text begins with its caption, holding one window per header field in tab order and one "Edit"
// window showing the focused field's text), and the keys the package answers: the Alt letter of
// the customer field, Tab and Shift+Tab, Home and End (with Shift to select), Ctrl+C and Alt+A.
//
// The product texts, form kinds and key bindings are tables, so a test picks the title shape it
// needs and the simulated package (the SDK side) opens a transaction's form from plain content.
// Decoys for tests: several forms, a form without its Edit window, a modal dialog, a window of
// another program whose title begins with the company name, and the package gone altogether.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/simulated_desktop.h"

namespace desktop {

enum class FormKind { Invoice, Estimate, SalesOrder, SalesReceipt, PurchaseOrder };

struct FormKindRow {
    FormKind kind;
    std::string_view caption;       // the form's text begins with it
    std::string_view title_suffix;  // what the form's text carries after the caption
};
std::span<const FormKindRow> FormKinds();
const FormKindRow& FormKindOf(FormKind kind);

// The product texts a main window can carry, one per way a title can be read.
enum class TitleShape {
    PremierEdition,               // "... Premier Edition 2009"
    ProEditionMultiUser,          // the year followed by a blank and a parenthesis
    AccountantEditionColon,       // "QuickBooks: Premier ...", the year against a parenthesis
    EnterpriseEdition,            // "QuickBooks: Enterprise Edition <year>"
    EnterpriseSolutions,          // a version number: "Solutions 8.0" is 2008
    EnterpriseSolutionsIndustry,  // words between "Solutions" and the version number
    EditionWithoutYear,           // an old release: no year, and Alt+C for the customer field
    ProductWithoutEditionWord,    // neither "Edition" nor "Solutions"
    UnrecognisedProduct,          // a product text none of the known editions begins
};

struct TitleShapeRow {
    TitleShape shape;
    std::string_view name;
    std::string_view product_text;
    std::string_view release_year;  // the year of the release the text names; empty when none
    char customer_field_letter;     // pressed with Alt, it focuses the customer field
};
std::span<const TitleShapeRow> TitleShapes();
const TitleShapeRow& TitleShapeOf(TitleShape shape);

// A transaction's form as the package shows it. Header fields count from the customer (0); the
// template sits in one of the fields 2 to 5, the date one or two fields after it and the number
// right after the date. Fields not named here are empty unless other_fields gives their text.
struct SalesFormContent {
    FormKind kind = FormKind::Invoice;
    std::string customer_full_name{};
    std::string template_name{};
    std::string date_text{};
    std::string ref_number{};
    int template_field = 2;
    int fields_from_template_to_date = 1;
    std::map<int, std::string> other_fields{};
    bool with_edit_window = true;  // a test may leave the form without its Edit window
};

class SimulatedPackageWindows {
public:
    static constexpr std::uint32_t kProcessId = 2804;
    static constexpr std::uint32_t kLookalikeProcessId = 7700;
    enum class Action;  // what a key binding does

    SimulatedPackageWindows(SimulatedDesktop& desktop, std::string company_name,
                            TitleShape shape = TitleShape::PremierEdition);
    ~SimulatedPackageWindows();
    SimulatedPackageWindows(const SimulatedPackageWindows&) = delete;
    SimulatedPackageWindows& operator=(const SimulatedPackageWindows&) = delete;

    Hwnd MainWindow() const { return main_; }
    Hwnd MdiClient() const { return mdi_client_; }
    const std::string& CompanyName() const { return company_; }
    const TitleShapeRow& Shape() const { return *shape_; }
    void SetTitleShape(TitleShape shape);
    // A maximised form puts its caption, in brackets, after the company name in the title.
    void SetFormsMaximised(bool maximised);

    // Opens the form on top of the others with the focus in its customer field; the main
    // window is not activated (a display request comes from another program).
    Hwnd OpenSalesForm(const SalesFormContent& content);
    std::vector<Hwnd> OpenForms() const;  // the active one first
    Hwnd ActiveForm() const;
    std::vector<std::string> HeaderFields(Hwnd form) const;  // in tab order
    std::optional<int> FocusedField(Hwnd form) const;
    Hwnd EditWindow(Hwnd form) const;  // 0 for a form without one

    // Alt+A saves and closes the active form at the given press of it; never with nullopt.
    void SetPressesToSave(std::optional<int> presses) { presses_to_save_ = presses; }
    // A modal dialog owned by the main window: the main window takes no keys while it is up.
    Hwnd ShowModalDialog(const std::string& title);
    void CloseModalDialog();
    // A top-level window of another program whose title begins with the company name, above the
    // package in z-order. It takes keys like any window; a test shows that none reach it.
    Hwnd AddLookalikeWindow(const std::string& text_after_company);
    // The package exits: its windows are gone.
    void Quit();

private:
    struct Form {
        FormKind kind;
        std::vector<std::string> fields;
        Hwnd edit = 0;
        int focus = 0;
        size_t caret = 0;
        size_t anchor = 0;
        int save_presses = 0;
    };
    void OnKey(const KeyEvent& key);
    void Perform(Action action, Hwnd form_window, Form& form);
    void Focus(Form& form, int field);
    void CloseForm(Hwnd form_window);
    void Prune();
    void UpdateTitle();
    const Form* FindForm(Hwnd form) const;

    SimulatedDesktop& desktop_;
    std::string company_;
    const TitleShapeRow* shape_;
    bool maximised_ = false;
    Hwnd main_ = 0;
    Hwnd mdi_client_ = 0;
    Hwnd dialog_ = 0;
    std::map<Hwnd, Form> forms_;
    std::optional<int> presses_to_save_ = 1;
};

}  // namespace desktop
