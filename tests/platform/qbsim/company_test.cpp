// The company file: the bundled sample holds what the program and the end-to-end tests need,
// loading and saving keep a file byte for byte, ids are never handed out twice, the read view of
// transactions, and where the program finds its company file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/qbsim/company_path.h"
#include "platform/qbsim/refs.h"
#include "platform/version_config.h"
#include "qbsim_fixture.h"

namespace qbsim_test {
namespace {

using qbsim::Company;
using qbsim::TxnView;

std::filesystem::path SamplePath() {
    return CORVANTIX_SAMPLE_COMPANY_PATH;
}

TEST(SampleCompany, ReadsAndWritesBackByteForByte) {
    Company sample = Company::Load(SamplePath());
    EXPECT_EQ(sample.ToXml(), testsupport::ReadFile(SamplePath()));
}

TEST(SampleCompany, HasAnInventedCompanyAndEveryListTheProgramReads) {
    Company sample = Company::Load(SamplePath());
    std::string name = sample.CompanyName();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find("Rock Castle"), std::string::npos);
    pugi::xml_node root = sample.Root();
    for (const std::string& kind : qbsim::ItemRetNames()) {
        EXPECT_TRUE(root.child(kind.c_str())) << kind;
    }
    size_t items = 0;
    for (pugi::xml_node n : root.children())
        items += std::string_view(n.name()).rfind("Item", 0) == 0;
    EXPECT_GE(items, 24u);
    EXPECT_TRUE(root.find_child([](pugi::xml_node n) {
        return std::string_view(n.name()).rfind("Item", 0) == 0 && n.child("ParentRef");
    })) << "an item with a parent";
    EXPECT_TRUE(root.find_child([](pugi::xml_node n) {
        return std::string_view(n.name()) == "CustomerRet" && n.child("ParentRef");
    })) << "a job";
    EXPECT_TRUE(root.find_child([](pugi::xml_node n) {
        return std::string_view(n.name()) == "ItemGroupRet" && n.child("ItemGroupLine");
    })) << "a group item with members";
    for (const char* list :
         {"DataExtDefRet", "SalesTaxCodeRet", "TemplateRet", "ShipMethodRet", "PreferencesRet"}) {
        EXPECT_TRUE(root.child(list)) << list;
    }
    EXPECT_TRUE(root.find_child([](pugi::xml_node n) {
        return std::string_view(n.name()).rfind("Item", 0) == 0 && n.child("DataExtRet");
    })) << "an item custom field";
}

// What the sort must find in each kind of transaction of the sample.
TEST(SampleCompany, TransactionsOfEveryKindGiveTheSortSomethingToDo) {
    Company sample = Company::Load(SamplePath());
    for (const qbsim::TxnKindRow& row : qbsim::TxnKinds()) {
        std::vector<TxnView> txns = sample.Txns(row.kind);
        EXPECT_GE(txns.size(), 2u) << row.base;
        bool unsorted = false, group = false, subtotal = false, desc_only = false,
             line_field = false;
        for (const TxnView& txn : txns) {
            EXPECT_GE(txn.lines.size(), 5u) << txn.ref_number;
            EXPECT_LE(txn.lines.size(), 40u) << txn.ref_number;
            std::vector<std::string> items;
            for (const qbsim::LineView& line : txn.lines) {
                group = group || line.is_group;
                subtotal = subtotal || line.item_full_name == "Subtotal";
                desc_only = desc_only || (line.item_full_name.empty() && !line.desc.empty());
                line_field = line_field || !line.custom_fields.empty();
                if (!line.is_group && !line.item_full_name.empty())
                    items.push_back(line.item_full_name);
            }
            unsorted = unsorted || !std::is_sorted(items.begin(), items.end());
        }
        EXPECT_TRUE(unsorted) << row.base;
        EXPECT_TRUE(group) << row.base;
        EXPECT_TRUE(desc_only) << row.base;
        EXPECT_TRUE(line_field) << row.base;
        EXPECT_TRUE(subtotal) << row.base;
    }
}

TEST(SampleCompany, EveryReferenceNamesAnEntryAndEveryIdIsUnique) {
    Company sample = Company::Load(SamplePath());
    qbsim::RefResolver refs(sample);
    size_t checked = 0;
    for (pugi::xpath_node found :
         sample.Root().select_nodes("//*[substring(name(), string-length(name()) - 2) = 'Ref']")) {
        pugi::xml_node ref = found.node();
        if (!qbsim::RefResolver::Checks(ref.name())) continue;
        EXPECT_TRUE(refs.Find(ref)) << ref.name() << " " << ref.child_value("FullName");
        ++checked;
    }
    EXPECT_GT(checked, 100u);
    std::set<std::string> ids;
    for (pugi::xpath_node found :
         sample.Root().select_nodes("/CompanyFile/*/ListID | /CompanyFile/*/TxnID | //TxnLineID")) {
        EXPECT_TRUE(ids.insert(found.node().text().as_string()).second)
            << found.node().text().as_string();
    }
    // the id counter is past every id the file holds
    std::string next = sample.NewId();
    EXPECT_FALSE(ids.count(next)) << next;
}

class CompanyFile : public testsupport::ProgramTest {
protected:
    testsupport::TempFolder folder;
    std::filesystem::path path = folder.path() / "company.xml";
};

TEST_F(CompanyFile, SaveWritesOnlyAChangedCompany) {
    Company company = SmallCompany(path);
    EXPECT_FALSE(company.Save());
    EXPECT_FALSE(std::filesystem::exists(path));
    company.MarkChanged();
    EXPECT_TRUE(company.Save());
    EXPECT_EQ(testsupport::ReadFile(path), company.ToXml());
    EXPECT_FALSE(company.Changed());
    EXPECT_FALSE(company.Save());
    EXPECT_EQ(Company::Load(path).ToXml(), testsupport::ReadFile(path));

    Company nowhere = SmallCompany();
    nowhere.MarkChanged();
    EXPECT_THROW(nowhere.Save(), qbsim::CompanyFileError);
}

class FailedSave : public CompanyFile, public ::testing::WithParamInterface<Company::SaveStep> {
protected:
    ~FailedSave() override { Company::FailSaveAt(Company::SaveStep::None); }
};

TEST_P(FailedSave, LeavesTheOldFileByteForByteAndIsReported) {
    Company company = SmallCompany(path);
    company.MarkChanged();
    ASSERT_TRUE(company.Save());
    const std::string before = testsupport::ReadFile(path);
    company.Root().child("CompanyRet").child("CompanyName").text().set("Renamed");
    company.MarkChanged();

    Company::FailSaveAt(GetParam());
    EXPECT_THROW(company.Save(), qbsim::CompanyFileError);
    EXPECT_EQ(testsupport::ReadFile(path), before);
    EXPECT_TRUE(company.Changed());  // still to be saved
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);  // nothing half-written left beside it

    Company::FailSaveAt(Company::SaveStep::None);
    EXPECT_TRUE(company.Save());  // the next save goes through
    EXPECT_EQ(Company::Load(path).CompanyName(), "Renamed");
}

INSTANTIATE_TEST_SUITE_P(EachStep, FailedSave,
                         ::testing::Values(Company::SaveStep::Open, Company::SaveStep::Write,
                                           Company::SaveStep::DiskFull, Company::SaveStep::Sync,
                                           Company::SaveStep::Close, Company::SaveStep::Rename));

TEST_F(CompanyFile, TextXmlCannotCarryIsNeverSaved) {
    Company company = SmallCompany(path);
    company.MarkChanged();
    ASSERT_TRUE(company.Save());
    const std::string before = testsupport::ReadFile(path);
    for (const char* bad : {"a\x01b", "a\xC3(b", "\xEF\xBF\xBF"}) {
        company.Root().child("CompanyRet").child("CompanyName").text().set(bad);
        company.MarkChanged();
        EXPECT_THROW(company.Save(), qbsim::CompanyFileError) << bad;
        EXPECT_EQ(testsupport::ReadFile(path), before);
    }
}

TEST_F(CompanyFile, IdsStayUniqueAcrossSaves) {
    Company company = SmallCompany(path);
    std::string first = company.NewId();
    std::string second = company.NewId();
    EXPECT_NE(first, second);
    company.MarkChanged();
    company.Save();
    Company again = Company::Load(path);
    std::string third = again.NewId();
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST_F(CompanyFile, CannotBeLoadedWhenItIsNoCompany) {
    EXPECT_THROW(Company::Load(folder.path() / "missing.xml"), qbsim::CompanyFileError);
    for (const char* text : {"<CompanyFile>", "<QBXML/>", ""}) {
        std::ofstream(path) << text;
        EXPECT_THROW(Company::Load(path), qbsim::CompanyFileError) << text;
    }
}

TEST(CompanyReadView, ShowsHeaderLinesGroupsAndCustomFields) {
    Company company = SmallCompany();
    std::optional<TxnView> txn = company.FindTxnByRefNumber(qbsim::TxnKind::SalesOrder, "100");
    ASSERT_TRUE(txn);
    EXPECT_EQ(txn->txn_id, "SalesOrder-T1");
    EXPECT_EQ(txn->edit_sequence, "7");
    EXPECT_EQ(txn->txn_date, "2026-01-10");
    EXPECT_EQ(txn->customer_full_name, "Acme");
    EXPECT_EQ(txn->template_full_name, "Invoice T");
    ASSERT_EQ(txn->lines.size(), 3u);
    const qbsim::LineView& first = txn->lines[0];
    EXPECT_EQ(first.item_full_name, "Lantern");
    EXPECT_EQ(first.quantity, "1");
    EXPECT_EQ(first.rate, "100.00");
    EXPECT_EQ(first.amount, "100.00");
    EXPECT_EQ(first.custom_fields, (std::vector<qbsim::CustomField>{{"Color", "Red"}}));
    EXPECT_TRUE(txn->lines[1].is_group);
    EXPECT_EQ(txn->lines[1].members.size(), 2u);
    EXPECT_EQ(txn->lines[2].desc, "Note");
    EXPECT_TRUE(txn->lines[2].item_full_name.empty());
    EXPECT_FALSE(company.FindTxn(qbsim::TxnKind::Invoice, "SalesOrder-T1"));
    EXPECT_FALSE(company.FindTxnByRefNumber(qbsim::TxnKind::Invoice, "999"));
}

TEST(CompanyPath, FromTheEnvironmentElseTheBundledSample) {
    const char* saved = std::getenv(qbsim::kCompanyVariable);
    std::string previous = saved ? saved : "";
    setenv(qbsim::kCompanyVariable, "/somewhere/else.xml", 1);
    EXPECT_EQ(qbsim::CompanyFilePath(), "/somewhere/else.xml");
    unsetenv(qbsim::kCompanyVariable);
    EXPECT_EQ(qbsim::CompanyFilePath(), SamplePath());
    EXPECT_TRUE(std::filesystem::exists(qbsim::CompanyFilePath()));
    if (saved) setenv(qbsim::kCompanyVariable, previous.c_str(), 1);
}

}  // namespace
}  // namespace qbsim_test
