// The qbsim command-line tool, run as a program: hand-written request documents of every kind
// answered against a copy of the sample company, --save, and its exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "platform/qbsim/company.h"
#include "platform/version_config.h"
#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using qbsim::TxnKind;

struct ToolRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class QbsimTool : public ::testing::Test {
protected:
    QbsimTool() { std::filesystem::copy_file(CORVANTIX_SAMPLE_COMPANY_PATH, company_path); }

    ToolRun Qbsim(const std::string& args, const std::string& stdin_text) {
        std::ofstream(folder.path() / "in.xml") << stdin_text;
        std::string command = std::string("'") + QBSIM_BINARY + "' " + args + " < '" +
                              (folder.path() / "in.xml").string() + "' > '" +
                              (folder.path() / "out.xml").string() + "' 2> '" +
                              (folder.path() / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        ToolRun run;
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = testsupport::ReadFile(folder.path() / "out.xml");
        run.err = testsupport::ReadFile(folder.path() / "err.txt");
        return run;
    }
    std::string Company() const { return "--company '" + company_path.string() + "'"; }
    qbsim::TxnView Txn(TxnKind kind, const std::string& ref) {
        return *qbsim::Company::Load(company_path).FindTxnByRefNumber(kind, ref);
    }

    testsupport::TempFolder folder;
    std::filesystem::path company_path = folder.path() / "company.xml";
    Answer answer;
};

TEST_F(QbsimTool, AnswersHandWrittenRequestsOfEveryKind) {
    qbsim::TxnView invoice = Txn(TxnKind::Invoice, "1003");
    qbsim::TxnView estimate = Txn(TxnKind::Estimate, "2003");
    qbsim::TxnView order = Txn(TxnKind::SalesOrder, "3002");
    qbsim::TxnView receipt = Txn(TxnKind::SalesReceipt, "4001");
    std::string note_line;
    for (const qbsim::LineView& line : invoice.lines) {
        if (line.custom_fields.empty()) note_line = line.txn_line_id;
    }
    ASSERT_FALSE(note_line.empty());
    auto mod = [](const char* kind, const qbsim::TxnView& txn, const char* id) {
        return std::string("    <") + kind + "ModRq requestID=\"" + id + "\">\n      <" + kind +
               "Mod>\n        <TxnID>" + txn.txn_id + "</TxnID>\n        <EditSequence>" +
               txn.edit_sequence + "</EditSequence>\n" +
               "        <Memo>Checked &amp; sorted</Memo>\n      </" + kind + "Mod>\n    </" +
               kind + "ModRq>\n";
    };
    auto data_ext = [&](const char* verb, const char* id, const char* value) {
        std::string v = *value ? std::string("<DataExtValue>") + value + "</DataExtValue>" : "";
        return std::string("    <DataExt") + verb + "Rq requestID=\"" + id + "\"><DataExt" + verb +
               "><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName><TxnDataExtType>Invoice</"
               "TxnDataExtType>"
               "<TxnID>" +
               invoice.txn_id + "</TxnID><TxnLineID>" + note_line + "</TxnLineID>" + v +
               "</DataExt" + verb + "></DataExt" + verb + "Rq>\n";
    };
    std::string request =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<?qbxml version=\"7.0\"?>\n"
        "<!-- written by hand, as another SDK client would -->\n"
        "<QBXML>\n  <QBXMLMsgsRq onError=\"stopOnError\">\n"
        "    <HostQueryRq requestID=\"1\"/>\n"
        "    <CompanyQueryRq requestID=\"2\"></CompanyQueryRq>\n"
        "    <PreferencesQueryRq requestID=\"3\" />\n"
        "    <DataExtDefQueryRq requestID=\"4\"><OwnerID>0</OwnerID></DataExtDefQueryRq>\n"
        "    <ItemQueryRq iterator=\"Start\" requestID=\"5\">\n      "
        "<MaxReturned>10</MaxReturned>\n"
        "      <OwnerID>0</OwnerID>\n    </ItemQueryRq>\n"
        "    <CustomerQueryRq requestID=\"6\"><FullName>Bellweather Inn:Dining "
        "Room</FullName></CustomerQueryRq>\n"
        "    <SalesTaxCodeQueryRq requestID=\"7\"/>\n    <TemplateQueryRq requestID=\"8\"/>\n"
        "    <ShipMethodQueryRq requestID=\"9\"/>\n"
        "    <InvoiceAddRq requestID=\"10\"><InvoiceAdd><CustomerRef><FullName>Corrigan "
        "Marine</FullName>"
        "</CustomerRef><InvoiceLineAdd><ItemRef><FullName>Wicks</FullName></ItemRef><Quantity>2</"
        "Quantity>"
        "<Rate>6.00</Rate></InvoiceLineAdd></InvoiceAdd></InvoiceAddRq>\n"
        "    <InvoiceQueryRq requestID=\"11\"><RefNumber>1003</RefNumber><IncludeLineItems>true"
        "</IncludeLineItems><OwnerID>0</OwnerID></InvoiceQueryRq>\n"
        "    <EstimateQueryRq requestID=\"12\"><TxnID>" +
        estimate.txn_id +
        "</TxnID></EstimateQueryRq>\n"
        "    <SalesOrderQueryRq requestID=\"13\"><EntityFilter><FullName>Dunmore Parish "
        "Hall</FullName>"
        "</EntityFilter></SalesOrderQueryRq>\n"
        "    <SalesReceiptQueryRq "
        "requestID=\"14\"><TxnDateRangeFilter><FromTxnDate>2026-03-01</FromTxnDate>"
        "</TxnDateRangeFilter></SalesReceiptQueryRq>\n" +
        mod("Invoice", invoice, "15") + mod("Estimate", estimate, "16") +
        mod("SalesOrder", order, "17") + mod("SalesReceipt", receipt, "18") +
        "    <TxnDisplayModRq "
        "requestID=\"19\"><TxnDisplayModType>Invoice</TxnDisplayModType><TxnID>" +
        invoice.txn_id + "</TxnID></TxnDisplayModRq>\n" + data_ext("Add", "20", "D-4") +
        data_ext("Mod", "21", "D-5") + data_ext("Del", "22", "") + "  </QBXMLMsgsRq>\n</QBXML>\n";

    std::string before = testsupport::ReadFile(company_path);
    ToolRun run = Qbsim(Company(), request);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    Parse(run.out, answer);
    ASSERT_EQ(answer.Count(), 22u) << run.out;
    for (size_t i = 0; i < 22; ++i) {
        pugi::xml_node rs = answer.Rs(i);
        EXPECT_EQ(rs.attribute("requestID").as_int(), static_cast<int>(i + 1)) << rs.name();
        EXPECT_EQ(rs.attribute("statusCode").as_int(), 0)
            << rs.name() << ": " << rs.attribute("statusMessage").value();
    }
    EXPECT_EQ(
        answer.Rs(4).attribute("iteratorRemainingCount").as_int() + 10,
        static_cast<int>(
            qbsim::Company::Load(company_path)
                .Root()
                .select_nodes("/CompanyFile/*[starts-with(name(), 'Item') and IsActive='true']")
                .size()));
    EXPECT_STREQ(answer.Rs(14).child("InvoiceRet").child_value("Memo"), "Checked & sorted");
    EXPECT_EQ(testsupport::ReadFile(company_path), before)
        << "without --save the file stays as it was";
}

TEST_F(QbsimTool, StaleModifyLeavesTheSavedFileByteIdentical) {
    qbsim::TxnView invoice = Txn(TxnKind::Invoice, "1002");
    std::string before = testsupport::ReadFile(company_path);
    ToolRun run =
        Qbsim(Company() + " --save",
              RequestDoc("<InvoiceModRq><InvoiceMod><TxnID>" + invoice.txn_id +
                         "</TxnID><EditSequence>1"
                         "</EditSequence><InvoiceLineMod><TxnLineID>-1</TxnLineID><Desc>x</Desc>"
                         "</InvoiceLineMod></InvoiceMod></InvoiceModRq>"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    Parse(run.out, answer);
    EXPECT_EQ(answer.Rs().attribute("statusCode").as_int(), 3200);
    EXPECT_EQ(testsupport::ReadFile(company_path), before);
}

TEST_F(QbsimTool, ModifyWithANewAKeptAndALeftOutLineIsSaved) {
    qbsim::TxnView before = Txn(TxnKind::SalesOrder, "3002");
    const qbsim::LineView& kept = before.lines[3];
    const qbsim::LineView& left_out = before.lines[0];
    ToolRun run =
        Qbsim(Company() + " --save",
              RequestDoc(
                  "<SalesOrderModRq><SalesOrderMod><TxnID>" + before.txn_id +
                  "</TxnID><EditSequence>" + before.edit_sequence +
                  "</EditSequence>"
                  "<SalesOrderLineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Burner</FullName>"
                  "</ItemRef><Desc>Spare burner</Desc><Quantity>2</Quantity><Rate>24.00</Rate>"
                  "</SalesOrderLineMod><SalesOrderLineMod><TxnLineID>" +
                  kept.txn_line_id +
                  "</TxnLineID></SalesOrderLineMod></SalesOrderMod></SalesOrderModRq>"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    Parse(run.out, answer);
    ASSERT_EQ(answer.Rs().attribute("statusCode").as_int(), 0)
        << answer.Rs().attribute("statusMessage").value();

    qbsim::TxnView after = Txn(TxnKind::SalesOrder, "3002");
    ASSERT_EQ(after.lines.size(), 2u);
    EXPECT_EQ(after.lines[0].item_full_name, "Burner");
    EXPECT_EQ(after.lines[0].amount, "48.00");
    EXPECT_NE(after.lines[0].txn_line_id, left_out.txn_line_id);
    EXPECT_EQ(after.lines[1].txn_line_id, kept.txn_line_id);
    EXPECT_EQ(after.lines[1].desc, kept.desc);
    EXPECT_EQ(after.lines[1].custom_fields, kept.custom_fields);
    EXPECT_NE(after.edit_sequence, before.edit_sequence);
}

struct ExitCase {
    const char* what;
    std::string args;  // "{company}" stands for --company with the copy
    std::string input;
    int exit_code;
    const char* stderr_part;
};

class QbsimExit : public QbsimTool, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(QbsimExit, FailsClearly) {
    const ExitCase& c = GetParam();
    std::string args = c.args;
    if (size_t at = args.find("{company}"); at != std::string::npos) args.replace(at, 9, Company());
    std::string before = testsupport::ReadFile(company_path);
    ToolRun run = Qbsim(args, c.input);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_NE(run.err.find(c.stderr_part), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(testsupport::ReadFile(company_path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QbsimExit,
    ::testing::Values(
        ExitCase{"malformed XML", "{company} --save",
                 "<QBXML><QBXMLMsgsRq onError=\"stopOnError\"><HostQueryRq>", 2, "error when parsing"},
        ExitCase{"no request set", "{company}", "<?qbxml version=\"7.0\"?><QBXML><Nothing/></QBXML>",
                 2, "Nothing is not expected"},
        ExitCase{"unknown request", "{company} --save", RequestDoc("<InventoryTeleportRq/>"), 2,
                 "InventoryTeleportRq is not expected"},
        ExitCase{"no arguments", "", "", 2, "usage: qbsim --company FILE"},
        ExitCase{"unknown argument", "{company} --fast", "", 2, "usage"},
        ExitCase{"company without file", "--company", "", 2, "usage"},
        ExitCase{"missing company file", "--company /nonexistent/company.xml",
                 RequestDoc("<HostQueryRq/>"), 1, "cannot open company file"}));

}  // namespace
}  // namespace qbsim_test
