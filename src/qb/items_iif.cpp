#include "qb/items_iif.h"

#include <array>

#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "qb/item_cache.h"
#include "qb/sales_tax_codes.h"
#include "services/errors.h"
#include "services/folders.h"
#include "services/numeric.h"
#include "services/trace.h"

namespace qb {

namespace {

ItemsIIFLists& State() {
    static ItemsIIFLists state;
    return state;
}

struct TypeRow {
    const char* text;
    int code;
};
constexpr TypeRow TypeCodes[] = {
    {"SERV", ServiceItem},    {"PART", NonInventoryItem},   {"OTHC", OtherChargeItem},
    {"INVENTORY", InventoryItem}, {"ASSEMBLY", InventoryAssemblyItem}, {"SUBT", SubtotalItem},
    {"DISC", DiscountItem},   {"PMT", PaymentItem},         {"COMPTAX", SalesTaxItem},
    {"STAX", SalesTaxGroupItem}, {"GRP", GroupItem},
};

int TypeCodeOf(const std::string& type_text) {
    for (const TypeRow& row : TypeCodes)
        if (type_text == row.text) return row.code;
    return NoItemTypeCode;
}

}  // namespace

std::string ItemTypeText(int code) {
    for (const TypeRow& row : TypeCodes)
        if (row.code == code) return row.text;
    return "";
}

namespace {

enum Column { TypeColumn, NameColumn, DescColumn, PriceColumn, CostColumn, ColumnCount };
constexpr std::array<const char*, ColumnCount> ColumnNames = {"INVITEMTYPE", "NAME", "DESC", "PRICE",
                                                              "COST"};
constexpr int NotSet = -2;

// A field trimmed of blanks, without one pair of enclosing quotes (the export quotes texts that
// hold commas or quotes).
std::string CleanField(std::string_view field) {
    const size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = field.substr(1, field.size() - 2);
    return std::string(field);
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(CleanField(line.substr(start, tab - start)));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

void Report(const std::string& last) {
    services::errorState().LastMsg = last;
    services::PromptExit("INFO");
}

template <class Vector>
void GrowFor(Vector& list, int32_t count, int32_t by) {
    if (count > static_cast<int32_t>(list.size()) - 1) list.resize(static_cast<size_t>(count) + by + 1);
}

class Reader {
public:
    void Line(std::string_view line) {
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.size() < 2) return;
        if (fields[0] == "!INVITEM") {
            Header(fields);
        } else if (fields[0] == "SALESTAXCODE") {
            AddSalesTaxCodeName(platform::Upper(fields[1]));
        } else if (fields[0] == "INVITEM") {
            Item(fields);
        }
    }

private:
    void Header(const std::vector<std::string>& fields) {
        for (size_t j = 1; j < fields.size(); ++j)
            for (int c = 0; c < ColumnCount; ++c)
                if (fields[j] == ColumnNames[static_cast<size_t>(c)]) columns_[static_cast<size_t>(c)] = static_cast<int>(j);
        missing_reported_ = false;  // a new header is checked again
    }

    // A field the row does not reach, or a column no header named, reads as empty.
    static const std::string& Field(const std::vector<std::string>& fields, int column) {
        static const std::string empty;
        return column >= 0 && static_cast<size_t>(column) < fields.size() ? fields[static_cast<size_t>(column)]
                                                                           : empty;
    }

    void Item(const std::vector<std::string>& fields) {
        if (!missing_reported_ && (columns_[NameColumn] < 0 || columns_[DescColumn] < 0 ||
                                   columns_[PriceColumn] < 0 || columns_[CostColumn] < 0)) {
            missing_reported_ = true;
            Report("Could not find all iif fields");
        }
        ItemX& x = itemX();
        if (x.ItemXCount >= x.UpperBound()) RedimItemArrays(false, 2000, 1000);
        const std::string& full_name = Field(fields, columns_[NameColumn]);
        if (full_name.empty()) return;
        const size_t colon = full_name.rfind(':');
        const std::string name = colon == std::string::npos ? full_name : full_name.substr(colon + 1);
        const std::string type_text = platform::Upper(Field(fields, columns_[TypeColumn]));
        const int code = TypeCodeOf(type_text);
        ItemsIIFLists& lists = State();
        if (code == InventoryAssemblyItem) lists.AssemblyItemNames.push_back(full_name);
        if (code == SalesTaxGroupItem) lists.SalesTaxGroupItemNames.push_back(full_name);
        if (code == SalesTaxItem) lists.SalesTaxItemNames.push_back(full_name);

        ItemXEntry& entry = x.Entries[static_cast<size_t>(x.ItemXCount)];
        entry = ItemXEntry{};
        entry.Type = code;
        entry.FullName = full_name;
        entry.Key = entry.Name = name;
        entry.Desc = Field(fields, columns_[DescColumn]);
        ++x.ItemXCount;

        if (code == SubtotalItem) {
            GrowFor(lists.SubtotalItemNames, lists.SubtotalItemCount, 10);
            lists.SubtotalItemNames[static_cast<size_t>(lists.SubtotalItemCount++)] = full_name;
        } else if (code == SalesTaxItem) {
            GrowFor(lists.TaxItemNames, lists.TaxItemCount, 10);
            GrowFor(lists.TaxItemRates, lists.TaxItemCount, 10);
            std::string rate = Field(fields, columns_[PriceColumn]);
            std::erase(rate, '%');
            lists.TaxItemNames[static_cast<size_t>(lists.TaxItemCount)] = full_name;
            lists.TaxItemRates[static_cast<size_t>(lists.TaxItemCount)] = services::Val(rate);
            ++lists.TaxItemCount;
        }
    }

    std::array<int, ColumnCount> columns_ = {0, NotSet, NotSet, NotSet, NotSet};
    bool missing_reported_ = false;
};

}  // namespace

ItemsIIFLists& itemsIIFLists() { return State(); }
void ResetItemsIIFLists() { State() = ItemsIIFLists{}; }

bool ReadItemsIIF(std::string_view text) {
    Reader reader;
    try {
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find_first_of("\r\n", start);
            const std::string_view line = text.substr(start, end - start);
            services::GuardedStep("Get Times IIF", services::NoErrorPassedOver,
                                  [&] { reader.Line(line); },
                                  [](const std::exception&) { services::PromptExit("INFO"); });
            if (end == std::string_view::npos) break;
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    } catch (const services::ProcedureEnded&) {
        return false;
    }
    return true;
}

std::optional<bool> GetTimesIIF() {
    try {
        if (platform::frmMain().Get("chkUseItemsIIF").value != 1) return std::nullopt;
        ItemsIIFLists& lists = State();
        lists.SubtotalItemCount = 0;
        lists.SubtotalItemNames.assign(11, "");
        lists.TaxItemCount = 0;
        lists.TaxItemNames.assign(11, "");
        lists.TaxItemRates.assign(11, 0.0);
        const std::string path = services::folders().ProdPath + "Items.iif";
        platform::FileSystem& fs = platform::files();
        if (!fs.FileExists(path)) {
            services::errorState().LastMsg = "File not found " + path;
            services::fnDebug(services::errorState().LastMsg);
            return true;
        }
        if (!ReadItemsIIF(fs.ReadAll(path))) return std::nullopt;
        return true;
    } catch (const std::exception& e) {
        services::RecordError(e, "Get Times IIF");
        services::PromptExit("INFO");
        return std::nullopt;
    }
}

}  // namespace qb
