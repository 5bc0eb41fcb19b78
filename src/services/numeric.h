#pragma once
// Numeric entry validation and small helpers. Numbers are read with "." as the decimal point
// whatever the locale; an entry counts as a number only when the whole entry is one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

// The number reading of a text: blanks, tabs and line feeds are skipped anywhere; a sign, digits,
// at most one "." and an exponent are read up to the first other character; &H and &O prefixes
// read hexadecimal and octal. Nothing readable gives 0; "1,234" reads as 1. A number too large
// for a double gives infinity with its sign ("1E400"), one too close to zero gives 0.
double Val(std::string_view text);

// Whole numbers of a text, in the two senses the program needs:
// ParseWholeNumber: the number the text is exactly, digits with an optional sign ("7", "-3");
// nothing for any other text (" 7", "7.0", "", or beyond the 32-bit range).
std::optional<int32_t> ParseWholeNumber(std::string_view text);
// WholeNumberPart: the whole part of the text's number reading (Val) cut towards zero, held to
// the 32-bit range ("12.9 boxes" gives 12, "" gives 0, "1E400" gives the largest).
int32_t WholeNumberPart(std::string_view text);

// The numeric test: blanks around a sign, digits with at most one ".", an optional exponent, or
// an &H / &O number. Currency symbols, thousands separators and trailing signs are refused.
bool IsNumericText(std::string_view text);

// Checks an entry for a number: blank allowed or not, "," and "$" removed first when
// StripCurrency is set (in the caller's Value), rounded to a whole number (halves to even)
// unless IsDouble, within [MinVal, MaxVal] (MaxVal 0: no upper bound). ErrText gets "" or the
// reason: "Is Blank", "Not numeric", "Out of valid Range".
bool ItemParseEDI(std::string& Value, double MinVal, double MaxVal, bool AllowBlank, bool IsDouble,
                  bool StripCurrency, std::string* ErrText = nullptr);

// Removes every "," and "$" from a non-empty Value (in place) and gives: the number 0 for an
// empty Value, the cleaned text when it is numeric, false when it is not.
std::variant<double, std::string, bool> CleanNumber(std::string& Value);

// The number of a Value cleaned as CleanNumber does; 0 when empty or not numeric.
double CleanVal(std::string& Value);

// Collections are shared: every holder of a collection sees what is added to or removed from it.
template <class T>
using Collection = std::shared_ptr<std::vector<T>>;

template <class T>
Collection<T> NewCollection() {
    return std::make_shared<std::vector<T>>();
}

// Empties the collection the variable refers to (for every holder) and gives the variable a new,
// empty collection.
template <class T>
void ClearCollection(Collection<T>& coll) {
    if (coll) coll->clear();
    coll = NewCollection<T>();
}

}  // namespace services
