#include "platform/qbsim/simulator.h"

#include <algorithm>

#include "platform/runtime_error.h"

namespace qbsim {

namespace {

[[noreturn]] void Raise(int32_t number, const std::string& description) {
    throw platform::RunTimeError(number, description);
}

}  // namespace

Simulator::Simulator(Company company) : company_(std::move(company)) {}

void Simulator::FailWithStatus(const std::string& name, Status status, Repeat repeat) {
    faults_.emplace(name, Fault{std::move(status), 0, "", repeat});
}

void Simulator::FailWithError(const std::string& name, int32_t number,
                              const std::string& description, Repeat repeat) {
    faults_.emplace(name, Fault{std::nullopt, number, description, repeat});
}

void Simulator::FailWithStatusLater(const std::string& name, Status status, int after,
                                    bool keep_answer) {
    faults_.emplace(name, Fault{std::move(status), 0, "", Repeat::Once, after, keep_answer});
}

std::optional<Simulator::Fault> Simulator::TakeFault(const std::string& name, bool keep_answer) {
    auto [first, last] = faults_.equal_range(name);
    auto it = std::find_if(first, last, [&](const auto& f) { return f.second.keep_answer == keep_answer; });
    if (it == last) return std::nullopt;
    if (it->second.after > 0) {
        --it->second.after;
        return std::nullopt;
    }
    Fault fault = it->second;
    if (fault.repeat == Repeat::Once) faults_.erase(it);
    return fault;
}

void Simulator::ThrowIfFaulted(const std::string& call) {
    std::optional<Fault> fault = TakeFault(call);
    if (fault && !fault->status) Raise(fault->number, fault->description);
}

// What the package raises while it cannot serve an application: it is not running, a modal
// dialog holds its window, or no company file is open in it.
void Simulator::CheckPackageReady() const {
    if (!running_) {
        Raise(platform::errnum::SdkNotRunning,
              "QuickBooks is not running. If QuickBooks is not running, the company data file "
              "name must be supplied to BeginSession.");
    }
    if (modal_dialog_) {
        Raise(platform::errnum::SdkCouldNotStart,
              "A modal dialog box is showing in the QuickBooks user interface. Your application "
              "cannot access QuickBooks until the user dismisses the modal dialog.");
    }
    if (!company_open_) {
        Raise(platform::errnum::SdkNoCompanyOpen,
              "If the QuickBooks company data file is not open, a call to the BeginSession "
              "method must include the name of the data file.");
    }
}

void Simulator::CheckTicket(const std::string& ticket) const {
    if (!tickets_.count(ticket)) Raise(errnum::InvalidTicket, "The ticket parameter is invalid.");
}

void Simulator::OpenConnection(const std::string& /*appId*/, const std::string& appName) {
    ++calls_.open_connection;
    ThrowIfFaulted("OpenConnection");
    // Opening the connection reaches only the request processor, not the package itself.
    connected_ = true;
    app_name_ = appName;
}

std::string Simulator::BeginSession(const std::string& companyFile, int /*openMode*/) {
    ++calls_.begin_session;
    ThrowIfFaulted("BeginSession");
    if (!connected_)
        Raise(errnum::NoConnection, "Could not access QuickBooks: no connection is open.");
    if (!companyFile.empty() && running_ && !modal_dialog_) {
        // A named file is opened when no company is open; any other file than the open one cannot
        // be, the package keeps one company open at a time.
        if (std::filesystem::path(companyFile) != company_.Path()) {
            Raise(platform::errnum::SdkNoCompanyOpen,
                  "Could not open the specified QuickBooks company data file " + companyFile + ".");
        }
        company_open_ = true;
    }
    CheckPackageReady();
    if (!authorised_) {
        Raise(platform::errnum::SdkAccessDenied,
              "This application is not allowed to log into this QuickBooks company data file "
              "automatically. The QuickBooks administrator can grant permission through the "
              "Integrated Applications preferences.");
    }
    std::string ticket = "{qbsim-session-" + std::to_string(next_ticket_++) + "}";
    tickets_.insert(ticket);
    return ticket;
}

std::string Simulator::GetCurrentCompanyFileName(const std::string& ticket) {
    ThrowIfFaulted("GetCurrentCompanyFileName");
    CheckTicket(ticket);
    return company_.Path().string();
}

std::string Simulator::ProcessRequest(const std::string& ticket, std::string requestXml) {
    ++calls_.process_request;
    ThrowIfFaulted("ProcessRequest");
    CheckTicket(ticket);
    CheckPackageReady();

    MessageSetHooks hooks;
    hooks.before_request = [this](const std::string& name) -> std::optional<Status> {
        std::optional<Fault> fault = TakeFault(name);
        if (!fault) return std::nullopt;
        if (!fault->status) Raise(fault->number, fault->description);
        return fault->status;
    };
    hooks.status_over_answer = [this](const std::string& name) -> std::optional<Status> {
        std::optional<Fault> fault = TakeFault(name, true);
        return fault ? fault->status : std::nullopt;
    };
    hooks.after_request = [this](const AnsweredRequest& answered) {
        requests_.push_back(answered);
    };
    hooks.request_texts = keep_request_texts_;
    hooks.on_display = [this](const DisplayRequest& display) {
        displays_.push_back(display);
        if (display_handler_) display_handler_(display);
    };
    try {
        std::string answer = AnswerMessageSet(company_, session_, std::move(requestXml), hooks);
        if (save_each_change_) company_.Save();
        return answer;
    } catch (const RequestDocumentError& e) {
        Raise(e.unsupported_version ? errnum::UnsupportedVersion : errnum::XmlParseError, e.what());
    }
}

void Simulator::EndSession(const std::string& ticket) {
    ++calls_.end_session;
    ThrowIfFaulted("EndSession");
    CheckTicket(ticket);
    tickets_.erase(ticket);
    session_ = SessionState{};  // iterators live only as long as their session
}

void Simulator::CloseConnection() {
    ++calls_.close_connection;
    ThrowIfFaulted("CloseConnection");
    connected_ = false;
    app_name_.clear();
    tickets_.clear();
    session_ = SessionState{};
}

int Simulator::CountOf(const std::string& request_name) const {
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(),
                      [&](const AnsweredRequest& r) { return r.name == request_name; }));
}

void Simulator::ClearLog() {
    requests_.clear();
    displays_.clear();
    calls_ = {};
}

}  // namespace qbsim
