#pragma once
// The simulated accounting package behind sdk::RequestProcessor: the connection, the session and
// the request processor over one company, with the package's own states (running, company open,
// a modal dialog up, the application authorised or not) raising the connection errors a real
// package raises from the call where it raises them. Tests set those states and faults (a status
// or a run-time error for a request kind or a connection call, once or always), and read what
// was asked: the log of answered requests, the connection calls and the transactions the
// package was asked to display.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/qbsim/company.h"
#include "platform/qbsim/message_set.h"
#include "platform/sdk/request_processor.h"

namespace qbsim {

// Error numbers of the request processor beyond the shared connection errors.
namespace errnum {
inline constexpr int32_t XmlParseError = static_cast<int32_t>(0x80040400u);
inline constexpr int32_t NoConnection = static_cast<int32_t>(0x80040401u);
inline constexpr int32_t InvalidTicket = static_cast<int32_t>(0x80040409u);
inline constexpr int32_t UnsupportedVersion = static_cast<int32_t>(0x80042500u);
}  // namespace errnum

enum class Repeat { Once, Always };

struct CallCounts {
    int open_connection = 0;
    int begin_session = 0;
    int end_session = 0;
    int close_connection = 0;
    int process_request = 0;
};

class Simulator final : public sdk::RequestProcessor {
public:
    explicit Simulator(Company company);

    // sdk::RequestProcessor
    void OpenConnection(const std::string& appId, const std::string& appName) override;
    std::string BeginSession(const std::string& companyFile, int openMode) override;
    std::string GetCurrentCompanyFileName(const std::string& ticket) override;
    std::string ProcessRequest(const std::string& ticket, std::string requestXml) override;
    void EndSession(const std::string& ticket) override;
    void CloseConnection() override;

    // The package's state.
    void SetRunning(bool running) { running_ = running; }
    void SetCompanyOpen(bool open) { company_open_ = open; }
    void SetModalDialog(bool up) { modal_dialog_ = up; }
    void SetAuthorised(bool authorised) { authorised_ = authorised; }
    void SetProductName(std::string name) { company_.Host().product_name = std::move(name); }
    void SetSupportedVersions(std::vector<std::string> versions) {
        company_.Host().supported_versions = std::move(versions);
    }

    // Faults, by request element name ("InvoiceModRq") or connection call name ("OpenConnection",
    // "BeginSession", "GetCurrentCompanyFileName", "ProcessRequest", "EndSession",
    // "CloseConnection"). A status fault answers that request with the status instead; an error
    // fault throws platform::RunTimeError from the call (for a request: when it is reached).
    void FailWithStatus(const std::string& name, Status status, Repeat repeat = Repeat::Once);
    // A status fault that lets `after` requests of that name through first and, with keep_answer,
    // answers the request as usual with only its status replaced (a batch that came in part).
    void FailWithStatusLater(const std::string& name, Status status, int after,
                             bool keep_answer = false);
    void FailWithError(const std::string& name, int32_t number, const std::string& description,
                       Repeat repeat = Repeat::Once);
    void ClearFaults() { faults_.clear(); }

    // What was asked. The log holds each request's name, requestID and status, and its text
    // only while the test has asked for texts.
    const std::vector<AnsweredRequest>& Requests() const { return requests_; }
    void SetKeepRequestTexts(bool keep) { keep_request_texts_ = keep; }
    int CountOf(const std::string& request_name) const;
    const CallCounts& Calls() const { return calls_; }
    const std::vector<DisplayRequest>& Displays() const { return displays_; }
    void ClearLog();
    bool SessionOpen() const { return !tickets_.empty(); }
    // The application name of the open connection ("" when none).
    const std::string& ConnectedApp() const { return app_name_; }

    // The simulated windows show the displayed transaction through this handler.
    void SetDisplayHandler(std::function<void(const DisplayRequest&)> handler) {
        display_handler_ = std::move(handler);
    }

    // Writes the company file back after every request that changed it, as a running package
    // keeps its file up to date (a test reads it afterwards from another process).
    void SetSaveEachChange(bool on) { save_each_change_ = on; }

    Company& company() { return company_; }
    const Company& company() const { return company_; }
    bool Save() { return company_.Save(); }

private:
    struct Fault {
        std::optional<Status> status;
        int32_t number = 0;
        std::string description;
        Repeat repeat = Repeat::Once;
        int after = 0;  // requests let through before it fires
        bool keep_answer = false;
    };
    // The fault set for `name` (of the kind keep_answer asks for), taken off when it fires once.
    std::optional<Fault> TakeFault(const std::string& name, bool keep_answer = false);
    void ThrowIfFaulted(const std::string& call);
    void CheckTicket(const std::string& ticket) const;
    void CheckPackageReady() const;

    Company company_;
    SessionState session_;
    bool running_ = true;
    bool company_open_ = true;
    bool modal_dialog_ = false;
    bool authorised_ = true;
    bool connected_ = false;
    bool save_each_change_ = false;
    bool keep_request_texts_ = false;
    std::string app_name_;
    std::set<std::string> tickets_;
    unsigned next_ticket_ = 1;
    std::multimap<std::string, Fault> faults_;
    std::vector<AnsweredRequest> requests_;
    std::vector<DisplayRequest> displays_;
    CallCounts calls_;
    std::function<void(const DisplayRequest&)> display_handler_;
};

}  // namespace qbsim
