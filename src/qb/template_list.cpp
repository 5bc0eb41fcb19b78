#include "qb/template_list.h"

#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/version.h"
#include "qb/query_handling.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/trace.h"

namespace qb {

namespace {

constexpr int TemplateQueryResponse = 1166;
constexpr size_t FirstUpperBound = 15;
constexpr size_t GrowBy = 5;

}  // namespace

void TemplateQuerySub() {
    TemplateList& t = templateList();
    t.TemplateColl = services::NewCollection<std::shared_ptr<const sdk::Object>>();
    QBOpen(2);
    sdk::RequestMsgSet& set = Required(session().MsgSetRq);
    set.ClearRequests();
    set.SetOnError(1);
    try {
        set.Append("TemplateQueryRq");
    } catch (const std::exception& e) {
        if (services::ErrorNumber(e) == platform::errnum::SdkUnsupportedByVersion) return;
        services::ErrorState& err = services::errorState();
        err.LastMsg = std::string("Crash ") + e.what() + " " + std::to_string(services::ErrorNumber(e));
        services::fnDebug(err.LastMsg);
        platform::boxes().Show({err.LastMsg, platform::box::Critical, platform::ProductName});
        set.Append("TemplateQueryRq");  // a second failure goes to the caller
    }
    responseStatus().MsgSetRs = session().SessionManagerObj->DoRequests(set);
    const sdk::ResponseList& list = responseStatus().MsgSetRs->GetResponseList();
    for (int i = 0; i < list.Count(); ++i) {
        const sdk::Response& response = list.GetAt(i);
        if (response.StatusCode() != 0 || !response.Detail() || response.Type() != TemplateQueryResponse)
            continue;
        for (int j = 0; j < response.Detail()->Count(); ++j) {
            t.TemplateRetObj = response.Detail()->GetAt(j);
            t.TemplateColl->push_back(t.TemplateRetObj);
        }
    }
}

void ResetTemplateNames() {
    TemplateList& t = templateList();
    t.TemplateCount = 0;
    t.TemplateNames.assign(FirstUpperBound + 1, "");
    t.TemplateTypes.assign(FirstUpperBound + 1, "");
}

void CopyActiveTemplates() {
    TemplateList& t = templateList();
    if (!t.TemplateColl) return;
    for (const auto& record : *t.TemplateColl) {
        const sdk::Object* active = record->Find("IsActive");
        const sdk::Object* type = record->Find("TemplateType");
        if (!active || !type || !std::get<bool>(active->GetValue())) continue;
        const size_t count = static_cast<size_t>(t.TemplateCount);
        // Room is made before the last slot is used, so an empty entry always follows the names.
        if (count + 1 >= t.TemplateNames.size()) {
            t.TemplateNames.resize(count + GrowBy + 1);
            t.TemplateTypes.resize(count + GrowBy + 1);
        }
        t.TemplateNames[count] = (*record)["Name"].GetAsString();
        t.TemplateTypes[count] = type->GetAsString();
        ++t.TemplateCount;
    }
}

}  // namespace qb
