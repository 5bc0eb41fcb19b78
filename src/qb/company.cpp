#include "qb/company.h"

#include "platform/text.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/trace.h"

namespace qb {

namespace {

constexpr int CompanyQueryResponse = 1077;

void ReportParseFailure(const std::exception& e, const char* words) {
    services::RecordError(e, words);
    services::PromptExit("ERROR", 3);
}

}  // namespace

void ParseCompanyQueryRs(const sdk::ResponseMsgSet* RsSet, const std::string& Country) {
    services::fnDebug("ParseCompanyQueryRs Entered ");
    if (!RsSet) return;
    services::Guarded(
        [&] {
            const sdk::ResponseList& list = RsSet->GetResponseList();
            for (int i = 0; i < list.Count(); ++i) {
                const sdk::Response& response = list.GetAt(i);
                responseStatus().ResponseObj = response;
                if (response.StatusCode() != 0 || !response.Detail()) continue;
                if (response.Type() != CompanyQueryResponse) continue;
                ParseCompanyRet(response.Detail().get(), Country);
            }
        },
        [](const std::exception& e) { ReportParseFailure(e, "Parse Company Query Rs"); });
}

void ParseCompanyRet(const sdk::Object* CompanyRec, const std::string& Country) {
    (void)Country;  // only country-specific members read it, and none of them is kept
    services::fnDebug("Parse Company Ret Entered ");
    if (!CompanyRec) return;
    services::Guarded(
        [&] {
            CompanyRecord& company = companyRecord();
            if (const sdk::Object* name = CompanyRec->Find("CompanyName"))
                company.QBCompanyName = platform::TrimBlanks(name->GetAsString());
            if (const sdk::Object* sample = CompanyRec->Find("IsSampleCompany")) {
                company.SampleCompany = std::get<bool>(sample->GetValue());
                if (company.SampleCompany) company.QBCompanyName = "Sample " + company.QBCompanyName;
            }
            services::fnDebug("Opening company " + company.QBCompanyName);
        },
        [](const std::exception& e) { ReportParseFailure(e, "Parse Company Ret"); });
}

}  // namespace qb
