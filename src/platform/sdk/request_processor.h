#pragma once
// The accounting package as the SDK layer sees it: something that takes a qbXML request
// document and answers with a qbXML response document, inside a connection and a session.
// The simulated package implements it; a bridge to the real request processor could too.
//
// Every operation may throw platform::RunTimeError with the package's connection error numbers
// (platform::errnum::SdkNotRunning, SdkNoCompanyOpen, SdkCouldNotStart, SdkAccessDenied).
#include <memory>
#include <string>

namespace sdk {

class RequestProcessor {
public:
    virtual ~RequestProcessor() = default;

    virtual void OpenConnection(const std::string& appId, const std::string& appName) = 0;
    // Returns the session ticket. An empty file name means the company open in the package.
    virtual std::string BeginSession(const std::string& companyFile, int openMode) = 0;
    virtual std::string GetCurrentCompanyFileName(const std::string& ticket) = 0;
    // The request's text is the processor's to keep or reuse: a long modify's text is megabytes,
    // and the package may read it in place instead of copying it.
    virtual std::string ProcessRequest(const std::string& ticket, std::string requestXml) = 0;
    virtual void EndSession(const std::string& ticket) = 0;
    virtual void CloseConnection() = 0;
};

}  // namespace sdk
