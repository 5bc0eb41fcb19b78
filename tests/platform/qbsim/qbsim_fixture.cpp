#include "qbsim_fixture.h"

#include <sstream>

#include "platform/qbsim/txn_kinds.h"

namespace qbsim_test {

namespace {

std::string Ref(const std::string& name, const std::string& list_id, const std::string& full) {
    return "<" + name + "><ListID>" + list_id + "</ListID><FullName>" + full + "</FullName></" +
           name + ">";
}

std::string CustomField(const std::string& name, const std::string& value) {
    return "<DataExtRet><OwnerID>0</OwnerID><DataExtName>" + name +
           "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>" + value +
           "</DataExtValue></DataExtRet>";
}

std::string Line(const std::string& tag, const std::string& id, const std::string& item_id,
                 const std::string& item, const std::string& desc, const std::string& qty,
                 const std::string& rate, const std::string& amount,
                 const std::string& extra = "") {
    return "<" + tag + "><TxnLineID>" + id + "</TxnLineID>" + Ref("ItemRef", item_id, item) +
           "<Desc>" + desc + "</Desc><Quantity>" + qty + "</Quantity><Rate>" + rate +
           "</Rate><Amount>" + amount + "</Amount>" + extra + "</" + tag + ">";
}

std::string Item(const std::string& kind, const std::string& id, const std::string& full,
                 const std::string& body, const std::string& modified = "2026-01-01T10:00:00",
                 bool active = true) {
    std::string name = full.substr(full.rfind(':') == std::string::npos ? 0 : full.rfind(':') + 1);
    return "<Item" + kind + "Ret><ListID>" + id +
           "</ListID><TimeCreated>2025-12-01T10:00:00</TimeCreated>"
           "<TimeModified>" +
           modified + "</TimeModified><EditSequence>1</EditSequence><Name>" + name +
           "</Name><FullName>" + full + "</FullName><IsActive>" + (active ? "true" : "false") +
           "</IsActive>" + body + "</Item" + kind + "Ret>";
}

std::string Named(const std::string& ret, const std::string& id, const std::string& name,
                  const std::string& extra, bool active = true) {
    return "<" + ret + "><ListID>" + id + "</ListID><Name>" + name + "</Name><IsActive>" +
           (active ? "true" : "false") + "</IsActive>" + extra + "</" + ret + ">";
}

std::string Customer(const std::string& id, const std::string& full, const std::string& parent_id,
                     bool active = true) {
    std::string name = full.substr(full.rfind(':') == std::string::npos ? 0 : full.rfind(':') + 1);
    std::string parent =
        parent_id.empty() ? "" : Ref("ParentRef", parent_id, full.substr(0, full.rfind(':')));
    return "<CustomerRet><ListID>" + id +
           "</ListID><TimeModified>2026-01-01T10:00:00</TimeModified>"
           "<EditSequence>1</EditSequence><Name>" +
           name + "</Name><FullName>" + full + "</FullName><IsActive>" +
           (active ? "true" : "false") + "</IsActive>" + parent + "</CustomerRet>";
}

std::string Txn(const qbsim::TxnKindRow& row) {
    std::string b(row.base);
    std::string account = row.account_ref.empty() ? "" : std::string(row.account_ref);
    auto header = [&](const std::string& n, const std::string& ref, const std::string& cust_id,
                      const std::string& cust, const std::string& date, const std::string& modified,
                      const std::string& acct, const std::string& es) {
        return "<TxnID>" + b + "-T" + n + "</TxnID><TimeCreated>" + date +
               "T08:00:00</TimeCreated><TimeModified>" + modified +
               "</TimeModified><EditSequence>" + es + "</EditSequence>" +
               Ref("CustomerRef", cust_id, cust) +
               (account.empty() ? "" : Ref(account, "A-" + acct, acct)) +
               Ref("TemplateRef", "TPL1", "Invoice T") + "<TxnDate>" + date +
               "</TxnDate><RefNumber>" + ref + "</RefNumber><Memo>memo " + n + "</Memo>";
    };
    std::string line = b + "LineRet";
    std::string t1 =
        "<" + b + "Ret>" +
        header("1", "100", "C1", "Acme", "2026-01-10", "2026-01-11T08:00:00", "Receivables", "7") +
        Line(line, b + "-L1", "I4", "Lantern", "Lantern", "1", "100.00", "100.00",
             CustomField("Color", "Red")) +
        "<" + b + "LineGroupRet><TxnLineID>" + b + "-L2</TxnLineID>" +
        Ref("ItemGroupRef", "I6", "Kit") +
        "<Desc>Kit of parts</Desc><Quantity>1</Quantity><TotalAmount>120.00</TotalAmount>" +
        Line(line, b + "-M1", "I3", "Bracket", "Bracket", "2", "10.00", "20.00") +
        Line(line, b + "-M2", "I4", "Lantern", "Lantern", "1", "100.00", "100.00") +
        CustomField("Color", "Blue") + "</" + b + "LineGroupRet>" + "<" + line + "><TxnLineID>" +
        b + "-L3</TxnLineID><Desc>Note</Desc></" + line + ">" + "</" + b + "Ret>";
    std::string t2 = "<" + b + "Ret>" +
                     header("2", "101", "C2", "Acme:Job 1", "2026-02-15", "2026-02-16T09:30:00",
                            "Receivables:Overseas", "3") +
                     Line(line, b + "-L4", "I2", "Labor:Repair", "Repair", "2", "50.00", "100.00") +
                     "</" + b + "Ret>";
    return t1 + t2;
}

}  // namespace

std::string SmallCompanyXml() {
    std::ostringstream x;
    x << "<?xml version=\"1.0\"?><CompanyFile nextId=\"4096\">"
      << "<HostRet><ProductName>QuickBooks Pro 2008</ProductName><MajorVersion>18</MajorVersion>"
         "<MinorVersion>0</MinorVersion><Country>US</Country>"
         "<SupportedQBXMLVersion>6.0</SupportedQBXMLVersion>"
         "<SupportedQBXMLVersion>7.0</SupportedQBXMLVersion>"
         "<IsAutomaticLogin>false</IsAutomaticLogin><QBFileMode>SingleUser</QBFileMode></HostRet>"
      << "<CompanyRet><IsSampleCompany>false</IsSampleCompany><CompanyName>Small Test "
         "Works</CompanyName>"
      << CustomField("Region", "North") << "</CompanyRet>"
      << "<PreferencesRet><AccountingPreferences><IsUsingClassTracking>false</IsUsingClassTracking>"
         "</AccountingPreferences></PreferencesRet>"
      << "<DataExtDefRet><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
         "<DataExtType>STR255TYPE</DataExtType><AssignToObject>Item</AssignToObject></"
         "DataExtDefRet>"
      << "<DataExtDefRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName>"
         "<DataExtType>STR255TYPE</DataExtType><AssignToObject>Customer</AssignToObject></"
         "DataExtDefRet>"
      << "<DataExtDefRet><OwnerID>0</OwnerID><DataExtName>Bin</DataExtName>"
         "<DataExtType>STR255TYPE</DataExtType><AssignToObject>Item</AssignToObject></"
         "DataExtDefRet>"
      << Item("Service", "I1", "Labor", "<Sublevel>0</Sublevel>")
      << Item("Service", "I2", "Labor:Repair",
              Ref("ParentRef", "I1", "Labor") +
                  "<Sublevel>1</Sublevel><SalesOrPurchase><Desc>Repair</Desc><Price>50.00</Price>"
                  "</SalesOrPurchase>",
              "2026-02-01T10:00:00")
      << Item("NonInventory", "I3", "Bracket",
              "<SalesOrPurchase><Desc>Bracket</Desc><Price>10.00</Price></SalesOrPurchase>" +
                  CustomField("Color", "Black"))
      << Item("Inventory", "I4", "Lantern",
              "<SalesDesc>Lantern</SalesDesc><SalesPrice>100.00</SalesPrice>",
              "2026-03-01T10:00:00")
      << Item("Subtotal", "I5", "Subtotal", "<ItemDesc>Subtotal</ItemDesc>")
      << Item("Group", "I6", "Kit",
              "<ItemDesc>Kit of parts</ItemDesc><ItemGroupLine>" + Ref("ItemRef", "I3", "Bracket") +
                  "<Quantity>2</Quantity></ItemGroupLine><ItemGroupLine>" +
                  Ref("ItemRef", "I4", "Lantern") + "<Quantity>1</Quantity></ItemGroupLine>")
      << Item("Service", "I7", "Old Service", "", "2026-01-01T10:00:00", false)
      << Customer("C1", "Acme", "") << Customer("C2", "Acme:Job 1", "C1")
      << Customer("C3", "Beacon", "") << Customer("C4", "Closed Co", "", false)
      << Named("SalesTaxCodeRet", "S1", "Tax", "<IsTaxable>true</IsTaxable>")
      << Named("SalesTaxCodeRet", "S2", "Non", "<IsTaxable>false</IsTaxable>")
      << Named("TemplateRet", "TPL1", "Invoice T", "<TemplateType>Invoice</TemplateType>")
      << Named("TemplateRet", "TPL2", "Old T", "<TemplateType>Invoice</TemplateType>", false)
      << Named("ShipMethodRet", "SM1", "UPS", "");
    for (const qbsim::TxnKindRow& row : qbsim::TxnKinds()) x << Txn(row);
    x << "</CompanyFile>";
    return x.str();
}

qbsim::Company SmallCompany(const std::filesystem::path& path) {
    return qbsim::Company::Parse(SmallCompanyXml(), path);
}

std::string ForKind(std::string text, const qbsim::TxnKindRow& row) {
    for (size_t at = text.find("{B}"); at != std::string::npos; at = text.find("{B}")) {
        text.replace(at, 3, row.base);
    }
    return text;
}

std::string RequestDoc(const std::string& requests, const std::string& on_error) {
    return "<?xml version=\"1.0\"?><?qbxml version=\"7.0\"?><QBXML><QBXMLMsgsRq onError=\"" +
           on_error + "\">" + requests + "</QBXMLMsgsRq></QBXML>";
}

pugi::xml_node Answer::Rs(size_t index) const {
    pugi::xml_node rs = doc.child("QBXML").child("QBXMLMsgsRs").first_child();
    for (size_t i = 0; i < index && rs; ++i) rs = rs.next_sibling();
    return rs;
}

size_t Answer::Count() const {
    size_t n = 0;
    for (pugi::xml_node rs : doc.child("QBXML").child("QBXMLMsgsRs").children()) n += rs ? 1 : 0;
    return n;
}

void Parse(const std::string& response_xml, Answer& into) {
    pugi::xml_parse_result parsed = into.doc.load_string(response_xml.c_str());
    ASSERT_TRUE(parsed) << parsed.description() << "\n" << response_xml;
}

std::vector<std::string> Texts(pugi::xml_node parent, const char* record, const char* field) {
    std::vector<std::string> texts;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element) continue;
        if (*record && std::string_view(child.name()) != record) continue;
        texts.emplace_back(child.child(field).text().as_string());
    }
    return texts;
}

SmallCompanyTest::SmallCompanyTest() : company(SmallCompany()) {
    clock.SetLocalTime({2026, 12, 18, 9, 30, 0, 0});
}

void SmallCompanyTest::Ask(const std::string& requests, const std::string& on_error) {
    Parse(qbsim::AnswerMessageSet(company, session, RequestDoc(requests, on_error), hooks), answer);
}

}  // namespace qbsim_test
