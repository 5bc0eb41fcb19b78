#pragma once
// The whole simulated accounting package as the program meets it on this machine: the request
// processor over one company and the package's windows on a simulated desktop. A transaction the
// package is asked to display opens in its sales form, on top, with the focus in the customer
// field, as the real package shows it.
#include <functional>
#include <memory>

#include "platform/desktop/simulated_desktop.h"
#include "platform/desktop/simulated_package.h"
#include "platform/qbsim/simulator.h"

namespace qbsim {

class Package {
public:
    explicit Package(Company company,
                     desktop::TitleShape shape = desktop::TitleShape::PremierEdition);
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The request processor, for sdk::InstallPackage.
    const std::shared_ptr<Simulator>& simulator() const { return simulator_; }
    desktop::SimulatedDesktop& Desktop() { return desktop_; }
    const desktop::SimulatedDesktop& Desktop() const { return desktop_; }
    desktop::SimulatedPackageWindows& Windows() { return windows_; }
    const desktop::SimulatedPackageWindows& Windows() const { return windows_; }

    // Opens a transaction's form as the user does, and brings the package to the front.
    desktop::Hwnd OpenTransaction(TxnKind kind, std::string_view txn_id);

    // Told of every form the package opens (by the user or for a display request), with the
    // transaction it shows; the package's own window draws it from there.
    using FormShownHandler = std::function<void(desktop::Hwnd form, const TxnView& txn)>;
    void SetFormShownHandler(FormShownHandler handler) { on_form_shown_ = std::move(handler); }

private:
    desktop::Hwnd Show(const TxnView& txn);

    std::shared_ptr<Simulator> simulator_;
    desktop::SimulatedDesktop desktop_;
    desktop::SimulatedPackageWindows windows_;
    FormShownHandler on_form_shown_;
};

// The form a transaction opens in: its kind, customer, template, number and its date as the
// package shows dates (12/18/2026).
desktop::SalesFormContent FormContentOf(const TxnView& txn);

}  // namespace qbsim
