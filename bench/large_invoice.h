#pragma once
// The sample company with one invoice of N lines added for the benchmarks of the simulated
// package: items that the company has, a description per line, and, when asked, the custom
// field "Bin" on every third line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/qbsim/company.h"
#include "platform/qbsim/company_path.h"
#include "platform/qbsim/message_set.h"

namespace bench {

inline std::string RequestDocument(const std::string& requests) {
    return "<?xml version=\"1.0\"?><?qbxml version=\"7.0\"?><QBXML><QBXMLMsgsRq "
           "onError=\"stopOnError\">" +
           requests + "</QBXMLMsgsRq></QBXML>";
}

// One line element of an add or modify (`element` is "InvoiceLineAdd" or "InvoiceLineMod").
inline std::string InvoiceLine(const char* element, int i) {
    // A modify's new line says so with TxnLineID -1; an add's lines carry none.
    const std::string line_id =
        std::string_view(element).ends_with("Mod") ? "<TxnLineID>-1</TxnLineID>" : "";
    return std::string("<") + element + ">" + line_id + "<ItemRef><FullName>" +
           (i % 2 ? "Burner" : "Lanterns:Ship's Lantern") + "</FullName></ItemRef><Desc>Part " +
           std::to_string(i * 7919 % 1000) + "</Desc><Quantity>" + std::to_string(1 + i % 12) +
           "</Quantity><Rate>24.00</Rate></" + element + ">";
}

inline std::string BinOnLine(const std::string& txn_id, const std::string& line_id, size_t i) {
    return "<DataExtAddRq requestID=\"" + std::to_string(i + 1) +
           "\"><DataExtAdd><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName>"
           "<TxnDataExtType>Invoice</TxnDataExtType><TxnID>" +
           txn_id + "</TxnID><TxnLineID>" + line_id + "</TxnLineID><DataExtValue>B-" +
           std::to_string(i % 40) + "</DataExtValue></DataExtAdd></DataExtAddRq>";
}

struct LargeInvoice {
    std::string company_text;  // the whole company, to be parsed afresh for each run
    std::string txn_id;
    std::string edit_sequence;
    std::string ref_number;
    std::string customer;
    std::vector<std::string> line_ids;
};

inline LargeInvoice MakeLargeInvoice(int lines, bool with_bins) {
    qbsim::Company company = qbsim::Company::Load(qbsim::CompanyFilePath());
    qbsim::SessionState session;
    const std::string customer = "Corrigan Marine";
    std::string add = "<InvoiceAddRq><InvoiceAdd><CustomerRef><FullName>" + customer +
                      "</FullName></CustomerRef>";
    for (int i = 0; i < lines; ++i) add += InvoiceLine("InvoiceLineAdd", i);
    add += "</InvoiceAdd></InvoiceAddRq>";
    qbsim::AnswerMessageSet(company, session, RequestDocument(add));
    qbsim::TxnView invoice = company.Txns(qbsim::TxnKind::Invoice).back();
    if (with_bins) {
        std::string batch;
        for (size_t i = 0; i < invoice.lines.size(); i += 3)
            batch += BinOnLine(invoice.txn_id, invoice.lines[i].txn_line_id, i);
        qbsim::AnswerMessageSet(company, session, RequestDocument(batch));
        invoice = *company.FindTxn(qbsim::TxnKind::Invoice, invoice.txn_id);
    }
    LargeInvoice out{company.ToXml(), invoice.txn_id, invoice.edit_sequence, invoice.ref_number,
                     customer, {}};
    for (const qbsim::LineView& line : invoice.lines) out.line_ids.push_back(line.txn_line_id);
    return out;
}

}  // namespace bench
