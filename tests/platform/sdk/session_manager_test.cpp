#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/errors.h"
#include "platform/sdk/session_manager.h"
#include "sdk_test_support.h"

using namespace sdk;
using sdktest::ErrorOf;

namespace {

// A package that records what it is asked and answers every request with `answer`; a call named
// in `failures` raises the error given for it instead.
class FakeProcessor : public RequestProcessor {
public:
    std::vector<std::string> calls;
    std::vector<std::string> requests;
    std::string answer =
        "<?xml version=\"1.0\"?><QBXML><QBXMLMsgsRs><HostQueryRs requestID=\"1\" statusCode=\"0\" "
        "statusSeverity=\"Info\" statusMessage=\"Status OK\"><HostRet><ProductName>Books"
        "</ProductName></HostRet></HostQueryRs></QBXMLMsgsRs></QBXML>";
    std::map<std::string, platform::RunTimeError> failures;

    void OpenConnection(const std::string& appId, const std::string& appName) override {
        Call("OpenConnection " + appId + "|" + appName);
    }
    std::string BeginSession(const std::string& companyFile, int openMode) override {
        Call("BeginSession " + companyFile + "|" + std::to_string(openMode));
        return "ticket-1";
    }
    std::string GetCurrentCompanyFileName(const std::string& ticket) override {
        Call("GetCurrentCompanyFileName " + ticket);
        return "C:\\Company\\Sample.QBW";
    }
    std::string ProcessRequest(const std::string& ticket, std::string request) override {
        Call("ProcessRequest " + ticket);
        requests.push_back(request);
        return answer;
    }
    void EndSession(const std::string& ticket) override { Call("EndSession " + ticket); }
    void CloseConnection() override { Call("CloseConnection"); }

private:
    void Call(const std::string& call) {
        calls.push_back(call);
        const auto failure = failures.find(call.substr(0, call.find(' ')));
        if (failure != failures.end()) throw failure->second;
    }
};

void OpenSession(SessionManager& manager) {
    manager.OpenConnection("", "Zelqor's Corvantix");
    manager.BeginSession("", 2);
}

}  // namespace

TEST(SdkSessionManager, PassesTheCallsToThePackageInOrder) {
    auto package = std::make_shared<FakeProcessor>();
    SessionManager manager(package);
    OpenSession(manager);
    EXPECT_EQ(manager.GetCurrentCompanyFileName(), "C:\\Company\\Sample.QBW");
    manager.EndSession();
    manager.CloseConnection();
    const std::vector<std::string> expected = {
        "OpenConnection |Zelqor's Corvantix", "BeginSession |2",
        "GetCurrentCompanyFileName ticket-1", "EndSession ticket-1", "CloseConnection"};
    EXPECT_EQ(package->calls, expected);
    EXPECT_FALSE(manager.HasSession());
    EXPECT_FALSE(manager.IsConnected());
}

TEST(SdkSessionManager, SendsASetAsItsTextAndReadsTheAnswer) {
    auto package = std::make_shared<FakeProcessor>();
    SessionManager manager(package);
    OpenSession(manager);
    const std::shared_ptr<RequestMsgSet> set = manager.CreateMsgSetRequest("US", 1, 0);
    set->Append("HostQueryRq");
    const std::shared_ptr<ResponseMsgSet> answer = manager.DoRequests(*set);
    ASSERT_EQ(package->requests.size(), 1u);
    EXPECT_EQ(package->requests[0], set->ToXMLString());
    EXPECT_EQ(package->calls.back(), "ProcessRequest ticket-1");
    const Response& host = answer->GetResponseList().GetAt(0);
    EXPECT_EQ(host.Type(), 1094);
    EXPECT_EQ((*host.Detail())["ProductName"].GetAsString(), "Books");

    manager.DoRequestsFromXMLString("<?qbxml version=\"7.0\"?><QBXML/>");
    EXPECT_EQ(package->requests.back(), "<?qbxml version=\"7.0\"?><QBXML/>");
}

TEST(SdkSessionManager, PassesThePackagesErrorsThroughUnchanged) {
    struct Row {
        const char* call;
        int32_t number;
        const char* description;
    };
    const Row rows[] = {
        {"OpenConnection", errnum::SdkCouldNotStart, "Could not start QuickBooks."},
        {"BeginSession", errnum::SdkNoCompanyOpen,
         "A QuickBooks company data file is already "
         "open and it is different from the one "
         "requested."},
        {"BeginSession", errnum::SdkAccessDenied, "There is a modal dialog open in QuickBooks"},
        {"GetCurrentCompanyFileName", errnum::SdkNotRunning, "QuickBooks is not running"},
        {"ProcessRequest", errnum::SdkNotRunning, "QuickBooks is not running"},
        {"EndSession", errnum::SdkNotRunning, "QuickBooks is not running"},
        {"CloseConnection", errnum::SdkNotRunning, "QuickBooks is not running"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        auto package = std::make_shared<FakeProcessor>();
        package->failures.emplace(row.call, platform::RunTimeError(row.number, row.description));
        SessionManager manager(package);
        const std::function<void()> steps[] = {
            [&] { manager.OpenConnection("", "App"); },
            [&] { manager.BeginSession("", 2); },
            [&] { manager.GetCurrentCompanyFileName(); },
            [&] { manager.DoRequests(RequestMsgSet("US", 7, 0)); },
            [&] { manager.EndSession(); },
            [&] { manager.CloseConnection(); },
        };
        int32_t raised = 0;
        std::string message;
        for (const auto& step : steps) {
            raised = ErrorOf(step, &message);
            if (raised) break;
        }
        EXPECT_EQ(raised, row.number);
        EXPECT_EQ(message, row.description);
        EXPECT_EQ(package->calls.back().substr(0, package->calls.back().find(' ')), row.call);
    }
}

TEST(SdkSessionManager, RefusesSessionCallsOutOfOrder) {
    auto package = std::make_shared<FakeProcessor>();
    SessionManager manager(package);
    const std::function<void()> early[] = {
        [&] { manager.BeginSession("", 2); },
        [&] { manager.DoRequests(RequestMsgSet("US", 7, 0)); },
        [&] { manager.DoRequestsFromXMLString("<QBXML/>"); },
        [&] { manager.GetCurrentCompanyFileName(); },
        [&] { manager.EndSession(); },
        [&] { manager.CloseConnection(); },
    };
    for (const auto& call : early) EXPECT_EQ(ErrorOf(call), errnum::InvalidProcedureCall);
    EXPECT_TRUE(package->calls.empty());
    OpenSession(manager);
    EXPECT_EQ(ErrorOf([&] { manager.CloseConnection(); }), errnum::InvalidProcedureCall);
    EXPECT_TRUE(manager.HasSession());
}

TEST(SdkSessionManager, MakesRequestSetsOnlyForKnownCountriesAndVersions) {
    SessionManager manager(std::make_shared<FakeProcessor>());
    const auto set = manager.CreateMsgSetRequest("US", 2, 1);
    EXPECT_EQ(set->Major(), 2);
    EXPECT_EQ(set->Minor(), 1);
    EXPECT_NE(set->ToXMLString().find("<?qbxml version=\"2.1\"?>"), std::string::npos);
    EXPECT_EQ(ErrorOf([&] { manager.CreateMsgSetRequest("US", 8, 0); }),
              errnum::SdkUnsupportedByVersion);
    EXPECT_EQ(ErrorOf([&] { manager.CreateMsgSetRequest("FR", 7, 0); }),
              errnum::InvalidProcedureCall);
}

TEST(SdkPackage, WithoutAnInstalledPackageNoSessionManagerCanBeCreated) {
    UninstallPackage();
    std::string message;
    EXPECT_EQ(ErrorOf([] { CreateSessionManager(); }, &message), errnum::CannotCreateComponent);
    EXPECT_NE(message.find("ActiveX component can't create object"), std::string::npos);
}

TEST(SdkPackage, EachSessionManagerGetsAProcessorOfTheInstalledPackage) {
    int made = 0;
    std::shared_ptr<FakeProcessor> last;
    {
        ScopedPackage installed([&] {
            ++made;
            last = std::make_shared<FakeProcessor>();
            return last;
        });
        EXPECT_TRUE(IsPackageInstalled());
        auto manager = CreateSessionManager();
        manager->OpenConnection("", "App");
        EXPECT_EQ(last->calls.size(), 1u);
        CreateSessionManager();
        EXPECT_EQ(made, 2);
        {
            ScopedPackage other([] { return std::make_shared<FakeProcessor>(); });
            CreateSessionManager();
            EXPECT_EQ(made, 2);
        }
        CreateSessionManager();
        EXPECT_EQ(made, 3);  // the first package is back
    }
    EXPECT_FALSE(IsPackageInstalled());
}
