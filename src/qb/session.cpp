#include "qb/session.h"

#include <cstdio>
#include <functional>

#include "platform/runtime_error.h"
#include "platform/sdk/errors.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/company.h"
#include "qb/custom_fields.h"
#include "qb/request.h"
#include "services/errors.h"
#include "services/numeric.h"
#include "services/trace.h"

namespace qb {

namespace {

constexpr int PreferencesQueryResponse = 1106;
constexpr double FirstModifyingVersion = 2.1;

enum class OpenOutcome { Opened, Failed, Retry };

// A step whose failure does not matter to the open: it is skipped and the next one runs.
template <class Step>
void IgnoringFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

int Ask(const std::string& prompt, int style) {
    const int answer = platform::boxes().Show({prompt, style, platform::ProductName});
    services::errorState().MsgAnswer = answer;
    return answer;
}

std::string Hex(int32_t number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(number));
    return buf;
}

// The connection questions: what the user is told for each connection error and whether the
// open is tried again.
OpenOutcome AskAboutConnection() {
    const services::ErrorState& err = services::errorState();
    const std::string ern = std::to_string(err.ErrNum);
    const std::string must_open =
        "A QuickBooks company must be opened and user with the proper authority must be logged "
        "onto QuickBooks.\r\nHit YES to retry, NO to terminate.\r\n";
    auto retry_or_end = [](const std::string& prompt, bool close_first) {
        if (Ask(prompt, platform::box::YesNo) == platform::box::AnswerNo) services::CloseEnd();
        if (close_first) QBClose();
        return OpenOutcome::Retry;
    };
    std::string lower = err.ErrDesc;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    switch (err.ErrNum) {
        case platform::errnum::CannotCreateComponent:
            // No installer is started and nothing is downloaded: the SDK has to be installed by
            // the user, after which the open is tried again.
            services::errorState().LastMsg =
                "Error " + err.ErrDesc + "\r\nIt looks like qbFC7 was not installed.\r\n" +
                "The program cannot reach QuickBooks without it.\r\n" +
                "Hit YES to retry after it has been installed, NO to terminate.";
            return retry_or_end(err.LastMsg, false);
        case platform::errnum::SdkCouldNotStart:
        case platform::errnum::SdkAccessDenied:
            if (lower.find("modal dialog") != std::string::npos) {
                services::errorState().LastMsg = err.ErrDesc;
                services::fnDebug(err.LastMsg);
                return retry_or_end(
                    "There is a modal dialog open in QuickBooks preventing the program from "
                    "continuing.  Please close the dialog then hit YES, NO to TERMINATE",
                    true);
            }
            Ask("The program is not authorized to access the QuickBooks files.\r\n"
                "Please contact the QuickBooks administrator\r\nern = " + ern,
                platform::box::Critical);
            services::CloseEnd();
        case platform::errnum::SdkNoCompanyOpen:
            return retry_or_end(must_open + "\r\nerr = " + ern + " Hex(" + Hex(err.ErrNum) + ") " +
                                    err.ErrDesc,
                                true);
        case platform::errnum::SdkNotRunning:
            services::fnDebug("QBOpen " + ern + " " + err.ErrDesc);
            return retry_or_end("QuickBooks must be running.\r\nHit YES to retry, NO to terminate."
                                "\r\n\r\nern = " + ern,
                                true);
        default:
            return retry_or_end(must_open + err.LastMsg + "\r\n\r\nern = " + ern, true);
    }
}

std::string PlainDecimal(double value) { return sdk::ToText(sdk::Value{value}); }

// The highest version among the host's supported-version texts; a failure ends the walk.
void FindHighestVersion(QBSession& s) {
    s.QBMaxXMLVersion.reset();
    try {
        const sdk::Object* versions = s.HostRetObj ? s.HostRetObj->Find("SupportedQBXMLVersionList")
                                                   : nullptr;
        for (int i = 0; versions && i < versions->Count(); ++i) {
            const double v = services::Val(versions->GetAt(i)->GetAsString());
            if (!s.QBMaxXMLVersion || v > *s.QBMaxXMLVersion) s.QBMaxXMLVersion = v;
        }
    } catch (const std::exception&) {
    }
}

void SettleVersion(QBSession& s) {
    const std::string text = s.QBMaxXMLVersion ? PlainDecimal(*s.QBMaxXMLVersion) : "";
    const size_t point = text.find('.');
    std::string major = text.substr(0, point);
    std::string minor = point == std::string::npos ? "0" : text.substr(point + 1);
    if (services::Val(major) > 7 || (services::Val(major) == 7 && services::Val(minor) > 0)) {
        major = "7";
        minor = "0";
    }
    s.QBXMLMajor = major;
    s.QBXMLMinor = minor;
    services::fnDebug("QB Opening as " + major + "." + minor + "OE=False");
}

// A version part the request sets are made with: exactly a whole number, else a type mismatch.
int VersionPart(const std::string& text) {
    const std::optional<int32_t> value = services::ParseWholeNumber(text);
    if (!value) throw platform::RunTimeError(sdk::errnum::TypeMismatch, "Type mismatch");
    return *value;
}

void CreateRequestSets(QBSession& s) {
    const int major = VersionPart(s.QBXMLMajor);
    const int minor = VersionPart(s.QBXMLMinor);
    for (auto* set : {&s.MsgSetRq, &s.ListMsgSetRq, &s.SpareMsgSetRqA, &s.DataExtMsgSetRq,
                      &s.SpareMsgSetRqB})
        *set = s.SessionManagerObj->CreateMsgSetRequest("US", major, minor);
    for (auto* set : {&s.MsgSetRq, &s.ListMsgSetRq, &s.SpareMsgSetRqA, &s.DataExtMsgSetRq,
                      &s.SpareMsgSetRqB}) {
        (*set)->ClearRequests();
        (*set)->SetOnError(0);
    }
    s.SessionOpen = true;
}

void ReadHost(QBSession& s) {
    auto host = s.SessionManagerObj->CreateMsgSetRequest("US", 1, 0);
    host->Append("HostQueryRq");
    const auto answer = s.SessionManagerObj->DoRequests(*host);
    IgnoringFailure([&] {
        s.HostRetObj = answer->GetResponseList().GetAt(0).Detail();
        s.QBProductName = GetQBValue(s.HostRetObj->Find("ProductName"));
        s.QBMajorVersion = GetQBValue(s.HostRetObj->Find("MajorVersion"));
        s.QBMinorVersion = GetQBValue(s.HostRetObj->Find("MinorVersion"));
    });
    services::fnDebug("QB Open Host Product Name is " + s.QBProductName + " V" + s.QBMajorVersion +
                      "." + s.QBMinorVersion);
}

std::shared_ptr<sdk::ResponseMsgSet> SendMain(QBSession& s) {
    responseStatus().MsgSetRs = s.SessionManagerObj->DoRequests(*s.MsgSetRq);
    return responseStatus().MsgSetRs;
}

void ReadCompany(QBSession& s) {
    s.MsgSetRq->Append("CompanyQueryRq");
    ParseCompanyQueryRs(SendMain(s).get(), "US");
    s.MsgSetRq->ClearRequests();
}

void ReadCustomFieldDefinitions(QBSession& s) {
    try {
        auto query = s.MsgSetRq->Append("DataExtDefQueryRq");
        s.MsgSetRq->SetOnError(0);
        (*query)["ORDataExtDefQuery"]["OwnerIDList"].Add(std::string("0"));
        GetDataExtentions(SendMain(s).get());
    } catch (const std::exception&) {
        // The definitions are not needed to go on; the open continues without them.
    }
}

// Reads the preferences; true when the record has sales tax preferences.
bool ReadPreferences(QBSession& s) {
    s.MsgSetRq->ClearRequests();
    s.MsgSetRq->SetOnError(1);
    s.MsgSetRq->Append("PreferencesQueryRq");
    const auto answer = SendMain(s);
    const sdk::Response& response = answer->GetResponseList().GetAt(0);
    responseStatus().ResponseObj = response;
    s.PaySalesTax = -33;
    bool has_sales_tax = false;
    if (response.StatusCode() == 0 && response.Detail() && response.Type() == PreferencesQueryResponse) {
        s.PreferencesRetObj = response.Detail();
        s.PreferenceFlag =
            std::get<bool>((*s.PreferencesRetObj)["AccountingPreferences"]["IsUsingClassTracking"]
                               .GetValue());
        s.PaySalesTax = -11;
        if (const sdk::Object* sales_tax = s.PreferencesRetObj->Find("SalesTaxPreferences")) {
            has_sales_tax = true;
            s.PaySalesTax = -22;
            s.NonTaxableCodeName.clear();
            IgnoringFailure(
                [&] { s.PaySalesTax = std::get<int>((*sales_tax)["PaySalesTax"].GetValue()); });
            IgnoringFailure([&] {
                s.NonTaxableCodeName =
                    GetRefFullName(&(*sales_tax)["DefaultNonTaxableSalesTaxCodeRef"]);
            });
        }
    }
    services::fnDebug("QB Open PaySalesTax=" + std::to_string(s.PaySalesTax));
    return has_sales_tax;
}

// Whether the package takes custom fields on transaction lines: an invoice-add request with one
// line is built (never sent) and a custom-field element appended to its line.
void ProbeLineCustomFields(QBSession& s) {
    UpdateQBInv({.CustomerFullName = "test"});
    UpdateQBInvLine({.CustomerFullName = "abc", .ItemFullName = "000ItemTest"});
    services::ErrorState& err = services::errorState();
    err.ErrNum = 0;
    err.ErrDesc.clear();
    try {
        (*s.InvoiceAddLineList)["InvoiceLineAdd"]["DataExtList"].Append();
    } catch (const std::exception& e) {
        err.ErrNum = services::ErrorNumber(e);
        err.ErrDesc = e.what();
    }
    s.SupportLineDE = err.ErrNum != platform::errnum::SdkUnsupportedByVersion;
}

OpenOutcome OpenOnce(int OpenMode) {
    QBSession& s = session();
    s.OpenMode = OpenMode;
    services::fnDebug("QB Open Entered ");
    // A failing step ends the attempt through one of the open's two handlers: the connection
    // questions, or the general prompt.
    OpenOutcome outcome = OpenOutcome::Opened;
    using Handler = std::function<void(const std::exception&)>;
    const Handler connection = [&](const std::exception&) { outcome = AskAboutConnection(); };
    const Handler general = [&](const std::exception&) {
        services::PromptExit("INFO", 2);
        outcome = OpenOutcome::Failed;
    };
    auto step = [](const Handler& handler, auto&& body) {
        services::GuardedStep("QB Open", services::NoErrorPassedOver, body, handler);
    };
    try {
        step(connection, [&] {
            if (!s.SessionManagerObj) s.SessionManagerObj = sdk::CreateSessionManager();
            s.SessionManagerObj->OpenConnection("", s.AppName);
        });
        step(connection, [&] {
            s.SessionFileName.clear();
            s.SessionManagerObj->BeginSession(s.SessionFileName, s.OpenMode);
        });
        IgnoringFailure([&] {
            s.FFN = s.SessionManagerObj->GetCurrentCompanyFileName();
            s.QBTlgFileName = s.FFN + ".LTG";
        });
        step(general, [&] { services::fnDebug("QB Open, FFN=" + s.FFN); });
        step(general, [&] { ReadHost(s); });
        FindHighestVersion(s);
        if (!s.QBMaxXMLVersion || *s.QBMaxXMLVersion < FirstModifyingVersion) {
            Ask("This version of QuickBooks does not support Invoice modifications.\r\n"
                "You will have to paste the data into the invoice.\r\n"
                "The data will be copied automatically into the clipboard.\r\n"
                "So please follow the prompts",
                platform::box::Information);
        }
        step(general, [&] { SettleVersion(s); });
        step(general, [&] { CreateRequestSets(s); });
        step(general, [&] { ReadCompany(s); });
        ReadCustomFieldDefinitions(s);
        bool has_sales_tax = false;
        step(general, [&] { has_sales_tax = ReadPreferences(s); });
        step(has_sales_tax ? connection : general, [&] { ProbeLineCustomFields(s); });
        step(general, [&] {
            services::fnDebug(std::string("QB Open Support LineDE ") +
                              (s.SupportLineDE ? "True" : "False"));
            s.MsgSetRq->ClearRequests();
        });
    } catch (const services::ProcedureEnded&) {
    }
    return outcome;
}

// Sets one member of the probe's request. A member the request's version lacks is skipped; any
// other failure is tried once more, and a second failure goes to the caller.
template <class Reach>
void SetProbeMember(Reach&& reach, std::string value) {
    try {
        QBSetVal(reach(), value, false, false, 0);
    } catch (const std::exception& e) {
        if (services::ErrorNumber(e) == platform::errnum::SdkUnsupportedByVersion) return;
        QBSetVal(reach(), value, false, false, 0);
    }
}

}  // namespace

std::string AppNameFor(const std::string& product_name) {
    std::string head = product_name.substr(0, 6);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "ZELQOR" ? product_name : "Zelqor's " + product_name;
}

bool QBOpen(int OpenMode) {
    for (;;) {
        QBSession& s = session();
        s.AppName = AppNameFor(platform::ProductName);
        if (s.SessionOpen) return true;
        switch (OpenOnce(OpenMode)) {
            case OpenOutcome::Opened:
                return true;
            case OpenOutcome::Failed:
                return false;
            case OpenOutcome::Retry:
                break;
        }
    }
}

void QBClose() {
    services::fnDebug("QBClose Entered ");
    QBSession& s = session();
    if (s.SessionManagerObj) {
        if (s.SessionManagerObj->HasSession()) s.SessionManagerObj->EndSession();
        if (s.SessionManagerObj->IsConnected()) s.SessionManagerObj->CloseConnection();
    }
    s.MsgSetRq.reset();
    s.ListMsgSetRq.reset();
    s.SessionOpen = false;
}

void UpdateQBInv(const InvoiceHeaderValues& values) {
    QBSession& s = session();
    s.InvAddState = "L";
    try {
        QBOpen(2);
    } catch (const std::exception& e) {
        if (services::ErrorNumber(e) != platform::errnum::InvalidProcedureCall) {
            QBOpen(2);
        } else {
            const int answer = platform::boxes().Show(
                {"Error during UpdateQBInv - Quickbooks may not be up. Continue\r\n"
                 "Yes to Continue after you restart QB, otherwise to terminate",
                 platform::box::YesNo, std::nullopt});
            if (answer == platform::box::AnswerNo) platform::EndProcess(platform::EndPath::Immediate);
            services::errorState().MsgAnswer = platform::box::AnswerCancel;
            return;
        }
    }
    s.MsgSetRq->ClearRequests();
    s.MsgSetRq->SetOnError(0);
    s.InvoiceAddRq = s.MsgSetRq->Append("InvoiceAddRq");
    sdk::Object& rq = *s.InvoiceAddRq;
    SetProbeMember([&]() -> sdk::Object& { return rq["TxnDate"]; }, values.TxnDate);
    SetProbeMember([&]() -> sdk::Object& { return rq["Memo"]; }, values.Memo);
    SetProbeMember([&]() -> sdk::Object& { return rq["CustomerRef"]["FullName"]; },
                   values.CustomerFullName);
    SetProbeMember([&]() -> sdk::Object& { return rq["CustomerRef"]["ListID"]; },
                   recordIds().CustomerListID);
    SetProbeMember([&]() -> sdk::Object& { return rq["IsPending"]; }, values.IsPending);
    SetProbeMember([&]() -> sdk::Object& { return rq["TemplateRef"]["FullName"]; },
                   values.TemplateFullName);
    SetProbeMember([&]() -> sdk::Object& { return rq["TemplateRef"]["ListID"]; },
                   values.TemplateListID);
    SetProbeMember([&]() -> sdk::Object& { return rq["IsToBePrinted"]; }, values.IsToBePrinted);
}

void UpdateQBInvLine(const InvoiceLineValues& values) {
    QBSession& s = session();
    if (s.InvAddState != "L") UpdateQBInv({.CustomerFullName = values.CustomerFullName});
    sdk::Object& lines = (*s.InvoiceAddRq)["ORInvoiceLineAddList"];
    lines.Append();
    s.InvoiceAddLineList = lines.GetAt(lines.Count() - 1);
    sdk::Object& line = (*s.InvoiceAddLineList)["InvoiceLineAdd"];
    std::string item = values.ItemFullName, quantity = values.Quantity,
                service_date = values.ServiceDate, rate = values.Rate, amount = values.Amount,
                desc = values.Desc;
    QBSetVal(line["ItemRef"]["FullName"], item, false, false, 0);
    QBSetVal(line["Quantity"], quantity, false, false, 0);
    QBSetVal(line["ServiceDate"], service_date, false, false, 0);
    QBSetVal(line["ORRatePriceLevel"]["Rate"], rate, false, false, 0);
    QBSetVal(line["Amount"], amount, false, false, 0);
    QBSetVal(line["Desc"], desc, false, false, 0);
}

}  // namespace qb
