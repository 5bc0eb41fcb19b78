#include "qb/company.h"
#include "qb/session.h"
#include "qb/template_list.h"

namespace qb {

namespace {

struct QbState {
    QBSession session;
    ResponseStatus response_status;
    RecordIds record_ids;
    CompanyRecord company;
    TemplateList templates;
};

QbState& State() {
    static QbState state;
    return state;
}

}  // namespace

QBSession& session() { return State().session; }
ResponseStatus& responseStatus() { return State().response_status; }
RecordIds& recordIds() { return State().record_ids; }
CompanyRecord& companyRecord() { return State().company; }
TemplateList& templateList() { return State().templates; }

void ResetSessionState() {
    State().session = QBSession{};
    State().response_status = ResponseStatus{};
    State().record_ids = RecordIds{};
}
void ResetCompanyRecord() { State().company = CompanyRecord{}; }
void ResetTemplateList() { State().templates = TemplateList{}; }

}  // namespace qb
