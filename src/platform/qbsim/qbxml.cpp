#include "platform/qbsim/qbxml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/seams.h"
#include "platform/text.h"

namespace qbsim {

std::string ChildText(pugi::xml_node node, const char* name) {
    return node.child(name).text().as_string();
}

std::string RefFullName(pugi::xml_node node, const char* ref_name) {
    return node.child(ref_name).child("FullName").text().as_string();
}

std::string RefListId(pugi::xml_node node, const char* ref_name) {
    return node.child(ref_name).child("ListID").text().as_string();
}

std::string FullNameOf(pugi::xml_node entry) {
    return entry.child("FullName") ? ChildText(entry, "FullName") : ChildText(entry, "Name");
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string FormatAmount(double value) {
    char buffer[64];
    double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == 0) rounded = 0;  // no "-0.00"
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 2);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5f", value);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

namespace {

bool Digits(std::string_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool ValidDatePart(std::string_view text) {
    int year = 0, month = 0, day = 0;
    return text.size() >= 10 && Digits(text, 0, 4, year) && text[4] == '-' &&
           Digits(text, 5, 2, month) && text[7] == '-' && Digits(text, 8, 2, day) &&
           platform::IsValidDate(year, month, day);
}

std::string TwoDigits(int v) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", v);
    return buffer;
}

std::string DateOf(const platform::LocalDateTime& t) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buffer;
}

}  // namespace

std::optional<std::string> ParseDate(std::string_view text) {
    if (text.size() != 10 || !ValidDatePart(text)) return std::nullopt;
    return std::string(text);
}

std::optional<std::string> ParseDateTime(std::string_view text, bool end_of_day) {
    if (!ValidDatePart(text)) return std::nullopt;
    std::string date(text.substr(0, 10));
    if (text.size() == 10) return date + (end_of_day ? "T23:59:59" : "T00:00:00");
    int hour = 0, minute = 0, second = 0;
    if (text[10] != 'T' || !Digits(text, 11, 2, hour) || text.size() < 19 || text[13] != ':' ||
        !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // What may follow is a zone offset (+hh:mm, -hh:mm or Z); the package compares local times.
    std::string_view rest = text.substr(19);
    bool offset_ok = rest.empty() || rest == "Z" ||
                     (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':');
    if (!offset_ok) return std::nullopt;
    return date + "T" + TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

std::string NowText() {
    platform::LocalDateTime t = platform::clock().Now();
    return DateOf(t) + "T" + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
           TwoDigits(t.second);
}

std::string TodayText() {
    return DateOf(platform::clock().Now());
}

namespace {

constexpr std::array<std::string_view, 56> kHeaderOrder{
    "TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "CustomerRef", "ClassRef",
    "ARAccountRef", "TemplateRef", "TxnDate", "RefNumber", "BillAddress", "BillAddressBlock",
    "ShipAddress", "ShipAddressBlock", "IsActive", "IsPending", "CheckNumber", "PaymentMethodRef",
    "IsFinanceCharge", "PONumber", "TermsRef", "DueDate", "SalesRepRef", "FOB", "ShipDate",
    "ShipMethodRef", "Subtotal", "ItemSalesTaxRef", "SalesTaxPercentage", "SalesTaxTotal",
    "TotalAmount", "AppliedAmount", "BalanceRemaining", "CurrencyRef", "ExchangeRate", "Memo",
    "IsPaid", "IsManuallyClosed", "IsFullyInvoiced", "CustomerMsgRef", "IsToBePrinted",
    "IsToBeEmailed", "IsTaxIncluded", "CustomerSalesTaxCodeRef", "DepositToAccountRef",
    "SuggestedDiscountAmount", "SuggestedDiscountDate", "Other", "ExternalGUID", "LinkedTxn",
    // line elements of every kind sort here (see ReplaceChild), then the custom fields
    "InvoiceLineRet", "EstimateLineRet", "SalesOrderLineRet", "SalesReceiptLineRet", "DataExtRet"};

constexpr std::array<std::string_view, 20> kLineOrder{
    "TxnLineID", "ItemRef",          "Desc",
    "Quantity",  "UnitOfMeasure",    "OverrideUOMSetRef",
    "Rate",      "RatePercent",      "ClassRef",
    "Amount",    "InventorySiteRef", "SerialNumber",
    "LotNumber", "ServiceDate",      "SalesTaxCodeRef",
    "Invoiced",  "IsManuallyClosed", "Other1",
    "Other2",    "DataExtRet"};

constexpr std::array<std::string_view, 9> kGroupLineOrder{
    "TxnLineID",         "ItemGroupRef",        "Desc",        "Quantity",  "UnitOfMeasure",
    "OverrideUOMSetRef", "IsPrintItemsInGroup", "TotalAmount", "DataExtRet"};

// Index of `name` in `order`; names not in it rank just before the first line or custom field.
size_t Rank(std::span<const std::string_view> order, std::string_view name) {
    auto it = std::find(order.begin(), order.end(), name);
    if (it != order.end()) return static_cast<size_t>(it - order.begin());
    bool is_line = name.find("LineRet") != std::string_view::npos ||
                   name.find("LineGroupRet") != std::string_view::npos;
    for (size_t i = 0; i < order.size(); ++i) {
        bool tail = order[i] == "DataExtRet" || order[i].find("LineRet") != std::string_view::npos;
        if (tail) return is_line ? i : i - 1;
    }
    return order.size();
}

}  // namespace

std::span<const std::string_view> HeaderOrder() {
    return kHeaderOrder;
}
std::span<const std::string_view> LineOrder() {
    return kLineOrder;
}
std::span<const std::string_view> GroupLineOrder() {
    return kGroupLineOrder;
}

pugi::xml_node ReplaceChild(pugi::xml_node parent, std::string_view name,
                            std::span<const std::string_view> order) {
    std::string key(name);
    if (pugi::xml_node old = parent.child(key.c_str())) {
        pugi::xml_node fresh = parent.insert_child_before(key.c_str(), old);
        parent.remove_child(old);
        return fresh;
    }
    size_t rank = Rank(order, name);
    // Requests mostly give fields in the package's order: the new one then simply goes last.
    pugi::xml_node last = parent.last_child();
    if (!last || Rank(order, last.name()) <= rank) return parent.append_child(key.c_str());
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (Rank(order, child.name()) > rank) return parent.insert_child_before(key.c_str(), child);
    }
    return parent.append_child(key.c_str());
}

void SetChildText(pugi::xml_node parent, std::string_view name, const std::string& value,
                  std::span<const std::string_view> order) {
    ReplaceChild(parent, name, order).text().set(value.c_str());
}

}  // namespace qbsim
