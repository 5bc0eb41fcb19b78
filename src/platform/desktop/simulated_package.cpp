#include "platform/desktop/simulated_package.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace desktop {

namespace {

constexpr FormKindRow kFormKinds[] = {
    {FormKind::Invoice, "Create Invoices", " - Accounts Receivable"},
    {FormKind::Estimate, "Create Estimates", ""},
    {FormKind::SalesOrder, "Create Sales Orders", ""},
    {FormKind::SalesReceipt, "Enter Sales Receipts", ""},
    {FormKind::PurchaseOrder, "Create Purchase Orders", ""},
};

constexpr TitleShapeRow kTitleShapes[] = {
    {TitleShape::PremierEdition, "PremierEdition", "QuickBooks Premier Edition 2009", "2009", 'j'},
    {TitleShape::ProEditionMultiUser, "ProEditionMultiUser",
     "QuickBooks Pro Edition 2007 (Multi-user)", "2007", 'j'},
    {TitleShape::AccountantEditionColon, "AccountantEditionColon",
     "QuickBooks: Premier Accountant Edition 2010(Single-user)", "2010", 'j'},
    {TitleShape::EnterpriseEdition, "EnterpriseEdition", "QuickBooks: Enterprise Edition 2011",
     "2011", 'j'},
    {TitleShape::EnterpriseSolutions, "EnterpriseSolutions", "QuickBooks Enterprise Solutions 8.0",
     "2008", 'j'},
    {TitleShape::EnterpriseSolutionsIndustry, "EnterpriseSolutionsIndustry",
     "QuickBooks Enterprise Solutions: Manufacturing and Wholesale 10.0", "2010", 'j'},
    {TitleShape::EditionWithoutYear, "EditionWithoutYear", "QuickBooks Premier Edition", "", 'c'},
    {TitleShape::ProductWithoutEditionWord, "ProductWithoutEditionWord", "QuickBooks Pro 2008",
     "2008", 'j'},
    {TitleShape::UnrecognisedProduct, "UnrecognisedProduct", "QuickBooks Simple Start 2008", "2008",
     'j'},
};

constexpr std::string_view kMainWindowClass = "PackageMainFrame";
constexpr std::string_view kFormClass = "PackageForm";
constexpr std::string_view kDialogClass = "#32770";
constexpr std::string_view kLookalikeClass = "LookalikeFrame";
constexpr int kFieldsAfterNumber = 2;  // header fields the reading never needs (terms, P.O.)
constexpr int kFirstFieldId = 1001;
constexpr int kEditId = 1000;

// The customer-field binding's key is the product's letter, not a fixed key.
constexpr std::string_view kCustomerFieldLetter = "";

}  // namespace

enum class SimulatedPackageWindows::Action {
    FocusCustomer,
    NextField,
    PreviousField,
    CaretToStart,
    SelectToStart,
    CaretToEnd,
    SelectToEnd,
    Copy,
    SaveAndClose,
};

namespace {

struct Binding {
    std::string_view key;
    unsigned modifiers;
    unsigned ignored;  // modifiers that may be held or not
    SimulatedPackageWindows::Action action;
};

using A = SimulatedPackageWindows::Action;
constexpr Binding kBindings[] = {
    {kCustomerFieldLetter, modifier::Alt, 0, A::FocusCustomer},
    {"TAB", 0, 0, A::NextField},
    {"TAB", modifier::Shift, 0, A::PreviousField},
    {"HOME", 0, modifier::Ctrl, A::CaretToStart},
    {"HOME", modifier::Shift, modifier::Ctrl, A::SelectToStart},
    {"END", 0, modifier::Ctrl, A::CaretToEnd},
    {"END", modifier::Shift, modifier::Ctrl, A::SelectToEnd},
    {"c", modifier::Ctrl, 0, A::Copy},
    {"a", modifier::Alt, 0, A::SaveAndClose},
};

// Letters name the same key whatever their case.
std::string KeyName(const std::string& key) {
    if (key.size() == 1)
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))));
    return key;
}

std::string_view FieldClass(int field, const SalesFormContent& content, int date_field) {
    if (field == 0 || field == content.template_field) return "PackageCombo";
    if (field == date_field) return "PackageDate";
    return "PackageField";
}

// A window of the package's process.
WindowSpec PackageWindow(std::string_view class_name, Hwnd parent, std::string text = "",
                         std::int32_t control_id = 0) {
    WindowSpec spec;
    spec.class_name = class_name;
    spec.text = std::move(text);
    spec.parent = parent;
    spec.control_id = control_id;
    spec.process_id = SimulatedPackageWindows::kProcessId;
    return spec;
}

}  // namespace

std::span<const FormKindRow> FormKinds() {
    return kFormKinds;
}

const FormKindRow& FormKindOf(FormKind kind) {
    return *std::find_if(std::begin(kFormKinds), std::end(kFormKinds),
                         [&](const FormKindRow& row) { return row.kind == kind; });
}

std::span<const TitleShapeRow> TitleShapes() {
    return kTitleShapes;
}

const TitleShapeRow& TitleShapeOf(TitleShape shape) {
    return *std::find_if(std::begin(kTitleShapes), std::end(kTitleShapes),
                         [&](const TitleShapeRow& row) { return row.shape == shape; });
}

SimulatedPackageWindows::SimulatedPackageWindows(SimulatedDesktop& desktop,
                                                 std::string company_name, TitleShape shape)
    : desktop_(desktop), company_(std::move(company_name)), shape_(&TitleShapeOf(shape)) {
    main_ = desktop_.AddWindow(PackageWindow(kMainWindowClass, 0));
    mdi_client_ = desktop_.AddWindow(PackageWindow("MDIClient", main_));
    desktop_.SetKeyHandler(main_, [this](const KeyEvent& key) { OnKey(key); });
    UpdateTitle();
}

SimulatedPackageWindows::~SimulatedPackageWindows() {
    Quit();
}

void SimulatedPackageWindows::SetTitleShape(TitleShape shape) {
    shape_ = &TitleShapeOf(shape);
    UpdateTitle();
}

void SimulatedPackageWindows::SetFormsMaximised(bool maximised) {
    maximised_ = maximised;
    UpdateTitle();
}

Hwnd SimulatedPackageWindows::OpenSalesForm(const SalesFormContent& content) {
    if (!desktop_.Exists(main_)) throw std::logic_error("OpenSalesForm: the package has quit");
    if (content.template_field < 2 || content.template_field > 5 ||
        content.fields_from_template_to_date < 1 || content.fields_from_template_to_date > 2) {
        throw std::invalid_argument("OpenSalesForm: no such header layout");
    }
    const int date_field = content.template_field + content.fields_from_template_to_date;
    const int number_field = date_field + 1;
    Form form;
    form.kind = content.kind;
    form.fields.resize(static_cast<size_t>(std::max(number_field + 1, 6) + kFieldsAfterNumber));
    for (const auto& [field, text] : content.other_fields) {
        if (field <= 0 || field >= static_cast<int>(form.fields.size()) ||
            field == content.template_field || field == date_field || field == number_field) {
            throw std::invalid_argument("OpenSalesForm: other_fields names a field already given");
        }
        form.fields[static_cast<size_t>(field)] = text;
    }
    form.fields[0] = content.customer_full_name;
    form.fields[static_cast<size_t>(content.template_field)] = content.template_name;
    form.fields[static_cast<size_t>(date_field)] = content.date_text;
    form.fields[static_cast<size_t>(number_field)] = content.ref_number;

    const FormKindRow& kind = FormKindOf(content.kind);
    const Hwnd window = desktop_.AddWindow(PackageWindow(
        kFormClass, mdi_client_, std::string(kind.caption) + std::string(kind.title_suffix)));
    for (int field = 0; field < static_cast<int>(form.fields.size()); ++field) {
        const Hwnd control = desktop_.AddWindow(PackageWindow(
            FieldClass(field, content, date_field), window, "", kFirstFieldId + field));
        desktop_.SetShownText(control, form.fields[static_cast<size_t>(field)]);
    }
    if (content.with_edit_window) {
        form.edit = desktop_.AddWindow(PackageWindow("Edit", window, "", kEditId));
    }
    desktop_.BringChildToTop(window);
    Focus(forms_[window] = std::move(form), 0);
    UpdateTitle();
    return window;
}

std::vector<Hwnd> SimulatedPackageWindows::OpenForms() const {
    std::vector<Hwnd> open;
    for (Hwnd child : desktop_.Children(mdi_client_)) {
        if (forms_.contains(child)) open.push_back(child);
    }
    return open;
}

Hwnd SimulatedPackageWindows::ActiveForm() const {
    const std::vector<Hwnd> open = OpenForms();
    return open.empty() ? 0 : open.front();
}

std::vector<std::string> SimulatedPackageWindows::HeaderFields(Hwnd form) const {
    const Form* found = FindForm(form);
    return found ? found->fields : std::vector<std::string>{};
}

std::optional<int> SimulatedPackageWindows::FocusedField(Hwnd form) const {
    const Form* found = FindForm(form);
    return found ? std::optional<int>(found->focus) : std::nullopt;
}

Hwnd SimulatedPackageWindows::EditWindow(Hwnd form) const {
    const Form* found = FindForm(form);
    return found ? found->edit : 0;
}

Hwnd SimulatedPackageWindows::ShowModalDialog(const std::string& title) {
    if (dialog_ != 0) throw std::logic_error("ShowModalDialog: a dialog is already up");
    const Hwnd foreground = desktop_.CurrentForeground();
    const bool package_in_front = foreground != 0 && desktop_.Root(foreground) == main_;
    WindowSpec dialog = PackageWindow(kDialogClass, 0, title);
    dialog.owner = main_;
    dialog_ = desktop_.AddWindow(dialog);
    desktop_.EnableWindow(main_, false);
    if (package_in_front) desktop_.Activate(dialog_);
    return dialog_;
}

void SimulatedPackageWindows::CloseModalDialog() {
    if (dialog_ == 0) return;
    desktop_.DestroyWindow(dialog_);
    dialog_ = 0;
    if (desktop_.Exists(main_)) desktop_.EnableWindow(main_, true);
}

Hwnd SimulatedPackageWindows::AddLookalikeWindow(const std::string& text_after_company) {
    WindowSpec lookalike;
    lookalike.class_name = kLookalikeClass;
    lookalike.text = company_ + text_after_company;
    lookalike.process_id = kLookalikeProcessId;
    return desktop_.AddWindow(lookalike);
}

void SimulatedPackageWindows::Quit() {
    desktop_.DestroyWindow(main_);
    forms_.clear();
    dialog_ = 0;
}

// --- keys ---

void SimulatedPackageWindows::OnKey(const KeyEvent& key) {
    Prune();
    const std::string name = KeyName(key.key);
    const std::string letter(1, shape_->customer_field_letter);
    for (const Binding& binding : kBindings) {
        const std::string_view bound = binding.key == kCustomerFieldLetter ? letter : binding.key;
        if (bound != name || (key.modifiers & ~binding.ignored) != binding.modifiers) continue;
        const Hwnd active = ActiveForm();
        if (active != 0) Perform(binding.action, active, forms_.at(active));
        return;
    }
}

void SimulatedPackageWindows::Perform(Action action, Hwnd form_window, Form& form) {
    const int count = static_cast<int>(form.fields.size());
    const std::string& text = form.fields[static_cast<size_t>(form.focus)];
    switch (action) {
        case Action::FocusCustomer:
            Focus(form, 0);
            break;
        case Action::NextField:
            Focus(form, (form.focus + 1) % count);
            break;
        case Action::PreviousField:
            Focus(form, (form.focus + count - 1) % count);
            break;
        case Action::CaretToStart:
            form.caret = form.anchor = 0;
            break;
        case Action::SelectToStart:
            form.caret = 0;
            break;
        case Action::CaretToEnd:
            form.caret = form.anchor = text.size();
            break;
        case Action::SelectToEnd:
            form.caret = text.size();
            break;
        case Action::Copy: {
            const size_t from = std::min(form.caret, form.anchor);
            const size_t to = std::max(form.caret, form.anchor);
            // Copying an empty selection leaves the clipboard as it was.
            if (to > from) desktop_.CopyToClipboard(text.substr(from, to - from));
            break;
        }
        case Action::SaveAndClose:
            ++form.save_presses;
            if (presses_to_save_ && form.save_presses >= *presses_to_save_) CloseForm(form_window);
            break;
    }
}

// Entering a field puts the caret after its text with nothing selected.
void SimulatedPackageWindows::Focus(Form& form, int field) {
    form.focus = field;
    form.caret = form.anchor = form.fields[static_cast<size_t>(field)].size();
    if (form.edit != 0) desktop_.SetShownText(form.edit, form.fields[static_cast<size_t>(field)]);
}

void SimulatedPackageWindows::CloseForm(Hwnd form_window) {
    desktop_.DestroyWindow(form_window);
    forms_.erase(form_window);
    UpdateTitle();
}

// A test may destroy the package's windows behind its back (a window closed mid-read).
void SimulatedPackageWindows::Prune() {
    std::erase_if(forms_, [&](const auto& entry) { return !desktop_.Exists(entry.first); });
}

void SimulatedPackageWindows::UpdateTitle() {
    if (!desktop_.Exists(main_)) return;
    std::string title = company_ + " - ";
    const Hwnd active = ActiveForm();
    if (maximised_ && active != 0) {
        title += "[" + std::string(FormKindOf(forms_.at(active).kind).caption) + "] - ";
    }
    desktop_.SetWindowText(main_, title + std::string(shape_->product_text));
}

const SimulatedPackageWindows::Form* SimulatedPackageWindows::FindForm(Hwnd form) const {
    const auto found = forms_.find(form);
    return found == forms_.end() || !desktop_.Exists(form) ? nullptr : &found->second;
}

}  // namespace desktop
