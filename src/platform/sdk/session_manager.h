#pragma once
// The SDK's session manager over a request processor (the package, or the simulated one), and
// the one place where the program learns whether a package is installed: CreateSessionManager
// raises RunTimeError 429, as creating the COM object does on a machine without the SDK, until
// a package factory has been installed.
//
// Errors the processor raises (the connection errors of platform/runtime_error.h) pass through
// unchanged. Calls out of order (a session call without a session) raise RunTimeError 5.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/message_sets.h"
#include "platform/sdk/request_processor.h"

namespace sdk {

class SessionManager {
public:
    explicit SessionManager(std::shared_ptr<RequestProcessor> processor);

    void OpenConnection(const std::string& appId, const std::string& appName);
    void BeginSession(const std::string& companyFile, int openMode);
    std::string GetCurrentCompanyFileName() const;
    std::shared_ptr<RequestMsgSet> CreateMsgSetRequest(const std::string& country, int major,
                                                       int minor) const;
    std::shared_ptr<ResponseMsgSet> DoRequests(const RequestMsgSet& requests);
    std::shared_ptr<ResponseMsgSet> DoRequestsFromXMLString(const std::string& qbxml);
    void EndSession();
    void CloseConnection();

    bool IsConnected() const { return connected_; }
    bool HasSession() const { return ticket_.has_value(); }

private:
    const std::string& Ticket(const char* operation) const;
    std::string Process(std::string qbxml);  // the package's answer text

    std::shared_ptr<RequestProcessor> processor_;
    bool connected_ = false;
    std::optional<std::string> ticket_;
};

using PackageFactory = std::function<std::shared_ptr<RequestProcessor>()>;

// The package the program talks to from now on; an empty factory uninstalls.
void InstallPackage(PackageFactory factory);
void UninstallPackage();
bool IsPackageInstalled();

// A new session manager over a processor of the installed package; RunTimeError 429 when none.
std::shared_ptr<SessionManager> CreateSessionManager();

// Installs a package for the span of a test; the one installed before comes back afterwards.
class ScopedPackage {
public:
    explicit ScopedPackage(PackageFactory factory);
    ~ScopedPackage();
    ScopedPackage(const ScopedPackage&) = delete;
    ScopedPackage& operator=(const ScopedPackage&) = delete;

private:
    PackageFactory previous_;
};

}  // namespace sdk
