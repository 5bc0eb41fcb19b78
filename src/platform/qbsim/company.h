#pragma once
// The simulated package's company: one data file in qbXML shape whose records are the package's
// own *Ret elements (HostRet, CompanyRet, PreferencesRet, DataExtDefRet, the twelve item kinds,
// CustomerRet, SalesTaxCodeRet, TemplateRet, ShipMethodRet and the four sales transaction kinds
// with their lines). The pugixml document is the model; the request handlers read and change it
// in place. The file is written back only by Save(), only when something changed, and always in
// the same layout, so an unchanged company never rewrites its file differently.
#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qbsim/txn_kinds.h"

namespace qbsim {

struct CompanyFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the host query reports; kept apart from the records so that tests can change it without
// the company counting as changed.
struct HostFacts {
    std::string product_name;
    std::string major_version;
    std::string minor_version;
    std::string country = "US";
    std::vector<std::string> supported_versions;
};

// The read view of transactions for the simulated windows and the end-to-end tests.
struct CustomField {
    std::string name;
    std::string value;
    bool operator==(const CustomField&) const = default;
};

struct LineView {
    std::string txn_line_id;
    std::string item_full_name;  // ItemGroupRef's for a group line
    std::string desc;
    std::string quantity;
    std::string rate;
    std::string amount;  // TotalAmount for a group line
    bool is_group = false;
    std::vector<CustomField> custom_fields;
    std::vector<LineView> members;  // a group line's member lines
};

struct TxnView {
    TxnKind kind = TxnKind::Invoice;
    std::string txn_id;
    std::string edit_sequence;
    std::string ref_number;
    std::string txn_date;
    std::string customer_full_name;
    std::string template_full_name;
    std::vector<CustomField> custom_fields;
    std::vector<LineView> lines;
};

class Company {
public:
    // Reads a company file; CompanyFileError when it cannot be read or is not a company.
    static Company Load(const std::filesystem::path& path);
    // A company from text; `path` is where Save() writes it (none: Save() refuses).
    static Company Parse(const std::string& xml, std::filesystem::path path = {});

    Company(Company&&) noexcept = default;
    Company& operator=(Company&&) noexcept = default;

    pugi::xml_node Root() const { return doc_.document_element(); }
    HostFacts& Host() { return host_; }
    const HostFacts& Host() const { return host_; }
    const std::filesystem::path& Path() const { return path_; }

    // A new TxnID / TxnLineID / ListID, unique in this company for good: the counter is part of
    // the file.
    std::string NewId();
    // The id counter as it stands, and its return: a refused request hands back the ids it drew.
    std::optional<std::string> IdCounter() const;
    void RestoreIdCounter(const std::optional<std::string>& counter);
    void MarkChanged() { changed_ = true; }
    bool Changed() const { return changed_; }

    // Writes the company to its file when it changed since it was loaded or last saved; returns
    // whether it wrote. The text goes to a file beside the old one, is synced and then renamed
    // over it, so a failure at any step (CompanyFileError) leaves the old file whole. A company
    // whose text is not UTF-8 that XML can carry is never written.
    bool Save();

    // The steps of a save, for tests that make one of them fail (DiskFull: the write stops
    // half-way as on a full disk).
    enum class SaveStep { None, Open, Write, DiskFull, Sync, Close, Rename };
    static void FailSaveAt(SaveStep step);
    std::string ToXml() const;

    std::string CompanyName() const;
    pugi::xml_node FindTxnNode(const TxnKindRow& row, std::string_view txn_id) const;
    std::optional<TxnView> FindTxn(TxnKind kind, std::string_view txn_id) const;
    // The first transaction of the kind with that reference number (compared without case).
    std::optional<TxnView> FindTxnByRefNumber(TxnKind kind, std::string_view ref_number) const;
    std::vector<TxnView> Txns(TxnKind kind) const;

private:
    Company() = default;
    void ReadHost();

    pugi::xml_document doc_;
    std::filesystem::path path_;
    HostFacts host_;
    bool changed_ = false;
};

// The view of one transaction record.
TxnView ViewOf(const TxnKindRow& row, pugi::xml_node txn);

}  // namespace qbsim
