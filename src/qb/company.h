#pragma once
// The company record: the name of the company open in the package and its sample flag, read at
// every session open. The screen reader may correct both from the package's main window title.
#include <string>

#include "platform/sdk/message_sets.h"

namespace qb {

struct CompanyRecord {
    std::string QBCompanyName;  // trimmed; "Sample " + the name for a sample company
    bool SampleCompany = false;
};

CompanyRecord& companyRecord();
void ResetCompanyRecord();

void ParseCompanyQueryRs(const sdk::ResponseMsgSet* RsSet, const std::string& Country);
void ParseCompanyRet(const sdk::Object* CompanyRec, const std::string& Country);

}  // namespace qb
