#pragma once
// Small helpers over pugixml for reading and writing qbXML records: child texts, references,
// case-blind comparison, numbers and dates as the package writes them, and the element order of
// the records it keeps (a field set by a modify request lands where the package's schema puts it).
#include <pugixml.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace qbsim {

std::string ChildText(pugi::xml_node node, const char* name);
// FullName / ListID of a reference child such as CustomerRef; "" when absent.
std::string RefFullName(pugi::xml_node node, const char* ref_name);
std::string RefListId(pugi::xml_node node, const char* ref_name);
// The name a reference uses for a list entry: its FullName, or its Name for the flat lists
// (templates, ship methods, sales tax codes) that have none.
std::string FullNameOf(pugi::xml_node entry);

using platform::Upper;
bool EqualsNoCase(std::string_view a, std::string_view b);

// A decimal number as qbXML writes amounts, quantities and rates; nullopt when it is not one.
std::optional<double> ParseNumber(std::string_view text);
std::string FormatAmount(double value);
// A quantity: no more decimals than it needs ("2", "1.5").
std::string FormatNumber(double value);

// A qbXML date ("2026-03-01") checked and returned unchanged; nullopt when it is not a date.
std::optional<std::string> ParseDate(std::string_view text);
// A date or date-time, without any zone offset, as "YYYY-MM-DDTHH:MM:SS"; a bare date stands for
// the start of that day, or its last second when `end_of_day` is set (the To end of a range).
std::optional<std::string> ParseDateTime(std::string_view text, bool end_of_day);

// The installed clock's local time, as a qbXML date-time and as a date.
std::string NowText();
std::string TodayText();

// Element orders of the records, first to last. Children not named in an order go before the
// line elements and custom fields.
// The header order of a record: `record` picks the kind's ("SalesReceiptRet"); list records and
// the other kinds share one.
std::span<const std::string_view> HeaderOrder(std::string_view record = {});
std::span<const std::string_view> LineOrder();
std::span<const std::string_view> GroupLineOrder();

// Replaces the child `name` of `parent` (or creates it at its place in `order`) and returns it
// empty, ready to be filled.
pugi::xml_node ReplaceChild(pugi::xml_node parent, std::string_view name,
                            std::span<const std::string_view> order);
// Sets the child `name` to a text value.
void SetChildText(pugi::xml_node parent, std::string_view name, const std::string& value,
                  std::span<const std::string_view> order);

}  // namespace qbsim
