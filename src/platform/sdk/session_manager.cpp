#include "platform/sdk/session_manager.h"

#include "platform/sdk/errors.h"

namespace sdk {

namespace {

// The installed package: module state, one per process.
struct InstalledPackage {
    PackageFactory factory;
};

InstalledPackage& Installed() {
    static InstalledPackage installed;
    return installed;
}

[[noreturn]] void OutOfOrder(const std::string& what) {
    throw platform::RunTimeError(errnum::InvalidProcedureCall,
                                 "Invalid procedure call or argument: " + what);
}

}  // namespace

SessionManager::SessionManager(std::shared_ptr<RequestProcessor> processor)
    : processor_(std::move(processor)) {}

void SessionManager::OpenConnection(const std::string& appId, const std::string& appName) {
    processor_->OpenConnection(appId, appName);
    connected_ = true;
}

void SessionManager::BeginSession(const std::string& companyFile, int openMode) {
    if (!connected_) OutOfOrder("BeginSession before OpenConnection");
    ticket_ = processor_->BeginSession(companyFile, openMode);
}

const std::string& SessionManager::Ticket(const char* operation) const {
    if (!ticket_) OutOfOrder(std::string(operation) + " without a session (BeginSession first)");
    return *ticket_;
}

std::string SessionManager::GetCurrentCompanyFileName() const {
    return processor_->GetCurrentCompanyFileName(Ticket("GetCurrentCompanyFileName"));
}

std::shared_ptr<RequestMsgSet> SessionManager::CreateMsgSetRequest(const std::string& country,
                                                                   int major, int minor) const {
    return std::make_shared<RequestMsgSet>(country, major, minor);
}

std::string SessionManager::Process(std::string qbxml) {
    return processor_->ProcessRequest(Ticket("DoRequests"), std::move(qbxml));
}

std::shared_ptr<ResponseMsgSet> SessionManager::DoRequests(const RequestMsgSet& requests) {
    // The request's text goes to the package, and is gone before the answer is read: both are
    // megabytes for a long transaction.
    std::string answer = Process(requests.ToXMLString());
    return ResponseMsgSet::FromXMLString(std::move(answer));
}

std::shared_ptr<ResponseMsgSet> SessionManager::DoRequestsFromXMLString(const std::string& qbxml) {
    return ResponseMsgSet::FromXMLString(Process(qbxml));
}

void SessionManager::EndSession() {
    processor_->EndSession(Ticket("EndSession"));
    ticket_.reset();
}

void SessionManager::CloseConnection() {
    if (!connected_) OutOfOrder("CloseConnection without a connection");
    if (ticket_) OutOfOrder("CloseConnection while a session is open (EndSession first)");
    processor_->CloseConnection();
    connected_ = false;
}

void InstallPackage(PackageFactory factory) {
    Installed().factory = std::move(factory);
}

void UninstallPackage() {
    Installed().factory = nullptr;
}

bool IsPackageInstalled() {
    return static_cast<bool>(Installed().factory);
}

std::shared_ptr<SessionManager> CreateSessionManager() {
    if (!IsPackageInstalled()) {
        throw platform::RunTimeError(errnum::CannotCreateComponent,
                                     "ActiveX component can't create object: the accounting "
                                     "package's SDK is not installed");
    }
    return std::make_shared<SessionManager>(Installed().factory());
}

ScopedPackage::ScopedPackage(PackageFactory factory) : previous_(Installed().factory) {
    InstallPackage(std::move(factory));
}

ScopedPackage::~ScopedPackage() {
    Installed().factory = std::move(previous_);
}

}  // namespace sdk
