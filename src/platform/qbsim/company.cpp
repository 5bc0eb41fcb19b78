#include "platform/qbsim/company.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/qbsim/qbxml.h"
#include "platform/qbsim/request_validator.h"

namespace qbsim {

namespace {

constexpr const char* kRootName = "CompanyFile";
// The root attribute holding the next id number; ids are never handed out twice, also not after
// the record that had the highest one was deleted.
constexpr const char* kNextIdAttribute = "nextId";
// The part of every id after the counter, as the package's ids carry a creation stamp there.
constexpr const char* kIdStamp = "1767225600";

std::vector<CustomField> CustomFieldsOf(pugi::xml_node node) {
    std::vector<CustomField> fields;
    for (pugi::xml_node de : node.children("DataExtRet")) {
        fields.push_back({ChildText(de, "DataExtName"), ChildText(de, "DataExtValue")});
    }
    return fields;
}

// A line, or a group line (whose item is its ItemGroupRef and whose amount its TotalAmount).
LineView LineViewOf(pugi::xml_node line, const std::string& line_ret, bool is_group) {
    LineView view;
    view.is_group = is_group;
    view.txn_line_id = ChildText(line, "TxnLineID");
    view.item_full_name = RefFullName(line, is_group ? "ItemGroupRef" : "ItemRef");
    view.desc = ChildText(line, "Desc");
    view.quantity = ChildText(line, "Quantity");
    view.rate = line.child("Rate") ? ChildText(line, "Rate") : ChildText(line, "RatePercent");
    view.amount = ChildText(line, is_group ? "TotalAmount" : "Amount");
    view.custom_fields = CustomFieldsOf(line);
    for (pugi::xml_node member : line.children(line_ret.c_str())) {
        view.members.push_back(LineViewOf(member, line_ret, false));
    }
    return view;
}

}  // namespace

Company Company::Parse(const std::string& xml, std::filesystem::path path) {
    Company company;
    pugi::xml_parse_result parsed = company.doc_.load_string(xml.c_str());
    if (!parsed) {
        throw CompanyFileError("company file " + path.string() +
                               " is not well-formed XML: " + parsed.description() + " at offset " +
                               std::to_string(parsed.offset));
    }
    if (std::string_view(company.Root().name()) != kRootName) {
        throw CompanyFileError("company file " + path.string() + " has no " + kRootName +
                               " root element");
    }
    company.path_ = std::move(path);
    company.ReadHost();
    return company;
}

Company Company::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CompanyFileError("cannot open company file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

void Company::ReadHost() {
    pugi::xml_node host = Root().child("HostRet");
    host_.product_name = ChildText(host, "ProductName");
    host_.major_version = ChildText(host, "MajorVersion");
    host_.minor_version = ChildText(host, "MinorVersion");
    if (host.child("Country")) host_.country = ChildText(host, "Country");
    for (pugi::xml_node v : host.children("SupportedQBXMLVersion")) {
        host_.supported_versions.emplace_back(v.text().as_string());
    }
}

std::string Company::NewId() {
    pugi::xml_attribute counter = Root().attribute(kNextIdAttribute);
    if (!counter) counter = Root().append_attribute(kNextIdAttribute);
    unsigned long long next = counter.as_ullong(1);
    counter.set_value(next + 1);
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, next, 16);
    std::string id(buffer, end);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id + "-" + kIdStamp;
}

std::optional<std::string> Company::IdCounter() const {
    pugi::xml_attribute counter = Root().attribute(kNextIdAttribute);
    if (!counter) return std::nullopt;
    return std::string(counter.value());
}

void Company::RestoreIdCounter(const std::optional<std::string>& counter) {
    if (!counter) {
        Root().remove_attribute(kNextIdAttribute);
    } else {
        Root().attribute(kNextIdAttribute).set_value(counter->c_str());
    }
}

std::string Company::ToXml() const {
    std::ostringstream out;
    doc_.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

namespace {

Company::SaveStep failing_step = Company::SaveStep::None;

[[noreturn]] void SaveFailed(const std::filesystem::path& path, const std::string& what,
                             int error) {
    throw CompanyFileError("cannot save company file " + path.string() + ": " + what +
                           (error ? std::string(": ") + std::strerror(error) : std::string()));
}

// Whether the step `step` is to fail in this save; `error` is the errno it fails with.
bool Fails(Company::SaveStep step, int& error) {
    if (failing_step != step) return false;
    error = step == Company::SaveStep::DiskFull ? ENOSPC : EIO;
    return true;
}

// Writes `text` to `temp`, syncs it and renames it over `path`; the temporary file is gone
// again whatever fails.
void WriteBeside(const std::filesystem::path& path, const std::filesystem::path& temp,
                 const std::string& text) {
    int error = 0;
    int fd = Fails(Company::SaveStep::Open, error)
                 ? -1
                 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) SaveFailed(path, "cannot create " + temp.string(), error ? error : errno);
    auto give_up = [&](const std::string& what, int number) {
        ::close(fd);
        ::unlink(temp.c_str());
        SaveFailed(path, what, number);
    };
    std::size_t written = 0;
    while (written < text.size()) {
        std::size_t chunk = text.size() - written;
        if (Fails(Company::SaveStep::DiskFull, error)) {
            if (::write(fd, text.data(), text.size() / 2) < 0) error = errno;
            give_up("the disk is full", error);
        }
        ssize_t n = Fails(Company::SaveStep::Write, error)
                        ? -1
                        : ::write(fd, text.data() + written, chunk);
        if (n < 0) {
            if (!error && errno == EINTR) continue;
            give_up("cannot write", error ? error : errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (Fails(Company::SaveStep::Sync, error) || ::fsync(fd) != 0) {
        give_up("cannot sync", error ? error : errno);
    }
    if (Fails(Company::SaveStep::Close, error) || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        SaveFailed(path, "cannot close", error ? error : errno);
    }
    if (Fails(Company::SaveStep::Rename, error) || ::rename(temp.c_str(), path.c_str()) != 0) {
        int number = error ? error : errno;
        ::unlink(temp.c_str());
        SaveFailed(path, "cannot replace it", number);
    }
    // The rename itself lasts only once the folder is synced too.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

void Company::FailSaveAt(SaveStep step) {
    failing_step = step;
}

bool Company::Save() {
    if (!changed_) return false;
    if (path_.empty()) throw CompanyFileError("the company has no file to save to");
    // The writer would turn a control character into a reference XML does not allow, so the
    // values themselves are checked.
    struct Check : pugi::xml_tree_walker {
        bool good = true;
        bool for_each(pugi::xml_node& node) override {
            good = good && XmlCanHold(node.value());
            for (pugi::xml_attribute a : node.attributes()) good = good && XmlCanHold(a.value());
            return good;
        }
    } check;
    doc_.traverse(check);
    if (!check.good) SaveFailed(path_, "it holds text that is not UTF-8 XML can carry", 0);
    std::string text = ToXml();
    std::filesystem::path temp = path_;
    temp += ".saving";
    WriteBeside(path_, temp, text);
    changed_ = false;
    return true;
}

std::string Company::CompanyName() const {
    return ChildText(Root().child("CompanyRet"), "CompanyName");
}

pugi::xml_node Company::FindTxnNode(const TxnKindRow& row, std::string_view txn_id) const {
    std::string ret = row.Ret();
    for (pugi::xml_node txn : Root().children(ret.c_str())) {
        if (txn.child("TxnID").text().as_string() == txn_id) return txn;
    }
    return {};
}

std::optional<TxnView> Company::FindTxn(TxnKind kind, std::string_view txn_id) const {
    pugi::xml_node txn = FindTxnNode(RowOf(kind), txn_id);
    if (!txn) return std::nullopt;
    return ViewOf(RowOf(kind), txn);
}

std::optional<TxnView> Company::FindTxnByRefNumber(TxnKind kind,
                                                   std::string_view ref_number) const {
    std::string ret = RowOf(kind).Ret();
    for (pugi::xml_node txn : Root().children(ret.c_str())) {
        if (EqualsNoCase(ChildText(txn, "RefNumber"), ref_number)) return ViewOf(RowOf(kind), txn);
    }
    return std::nullopt;
}

std::vector<TxnView> Company::Txns(TxnKind kind) const {
    std::vector<TxnView> txns;
    std::string ret = RowOf(kind).Ret();
    for (pugi::xml_node txn : Root().children(ret.c_str()))
        txns.push_back(ViewOf(RowOf(kind), txn));
    return txns;
}

TxnView ViewOf(const TxnKindRow& row, pugi::xml_node txn) {
    TxnView view;
    view.kind = row.kind;
    view.txn_id = ChildText(txn, "TxnID");
    view.edit_sequence = ChildText(txn, "EditSequence");
    view.ref_number = ChildText(txn, "RefNumber");
    view.txn_date = ChildText(txn, "TxnDate");
    view.customer_full_name = RefFullName(txn, "CustomerRef");
    view.template_full_name = RefFullName(txn, "TemplateRef");
    view.custom_fields = CustomFieldsOf(txn);
    std::string line_ret = row.LineRet();
    std::string group_ret = row.LineGroupRet();
    for (pugi::xml_node child : txn.children()) {
        bool is_group = group_ret == child.name();
        if (is_group || line_ret == child.name())
            view.lines.push_back(LineViewOf(child, line_ret, is_group));
    }
    return view;
}

}  // namespace qbsim
