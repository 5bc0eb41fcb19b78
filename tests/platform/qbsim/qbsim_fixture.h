#pragma once
// Test fixtures for the simulated package: a small company whose every record the tests know by
// heart (built here, in C++, so each kind of transaction carries the same lines), request
// documents built around request elements, and reading the answers.
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "platform/qbsim/company.h"
#include "platform/qbsim/message_set.h"
#include "platform/qbsim/txn_kinds.h"
#include "test_environment.h"

namespace qbsim {
// Test names and failure messages show a kind by its base name.
inline void PrintTo(const TxnKindRow& row, std::ostream* os) {
    *os << row.base;
}
}  // namespace qbsim

namespace qbsim_test {

// The small company. Items: Labor (service, parent), Labor:Repair (service, 50.00), Bracket
// (non-inventory, 10.00, Color=Black), Lantern (inventory, 100.00), Subtotal, Kit (group: 2
// Bracket + 1 Lantern), Old Service (inactive). Customers: Acme, Acme:Job 1, Beacon, Closed Co
// (inactive). Per transaction kind B (Invoice, Estimate, SalesOrder, SalesReceipt):
//   B-T1, RefNumber 100, Acme, 2026-01-10, modified 2026-01-11T08:00:00, account Receivables,
//     EditSequence 7, lines B-L1 (Lantern 1 x 100.00 = 100.00, Color=Red), B-L2 (group Kit with
//     members B-M1 Bracket 2 x 10.00 and B-M2 Lantern 1 x 100.00, Color=Blue on the group),
//     B-L3 (description "Note" only);
//   B-T2, RefNumber 101, Acme:Job 1, 2026-02-15, modified 2026-02-16T09:30:00, account
//     Receivables:Overseas, EditSequence 3, line B-L4 (Labor:Repair 2 x 50.00 = 100.00).
std::string SmallCompanyXml();
qbsim::Company SmallCompany(const std::filesystem::path& path = {});

// `text` with every "{B}" replaced by the kind's base name ("{B}QueryRq" -> "InvoiceQueryRq").
std::string ForKind(std::string text, const qbsim::TxnKindRow& row);

// A qbXML request document holding `requests`.
std::string RequestDoc(const std::string& requests, const std::string& on_error = "stopOnError");

// The parsed answer of a request document.
struct Answer {
    pugi::xml_document doc;
    pugi::xml_node Rs(size_t index = 0) const;
    size_t Count() const;
};
void Parse(const std::string& response_xml, Answer& into);

// The text of `field` in every child `record` of `parent` (empty name: every element child).
std::vector<std::string> Texts(pugi::xml_node parent, const char* record, const char* field);

// A test over the small company, answering request documents with one session of its own, on
// the manual clock of the program's test environment.
class SmallCompanyTest : public testsupport::ProgramTest {
protected:
    SmallCompanyTest();
    // Answers `requests` (request elements) and keeps the answer in `answer`.
    void Ask(const std::string& requests, const std::string& on_error = "stopOnError");
    pugi::xml_node Rs(size_t index = 0) const { return answer.Rs(index); }

    qbsim::Company company;
    qbsim::SessionState session;
    qbsim::MessageSetHooks hooks;
    Answer answer;
};

}  // namespace qbsim_test
