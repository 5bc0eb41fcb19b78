#pragma once
// How a value member takes a value: the conversions SetValue allows, the reading of a value from
// its canonical text (requests set by text, responses read from qbXML), and the text written.
#include <string>
#include <string_view>

#include "platform/sdk/schema.h"
#include "platform/sdk/value.h"

namespace sdk {

// The value `member` holds when given `text`; false when the text is not the canonical text of
// the member's type (or, for an enumeration, none of its names).
bool ValueFromText(const schema::Member& member, std::string_view text, Value& out);

// Text, id and GUID members hold their value as text.
inline bool IsTextMember(const schema::Member& member) {
    return member.type == schema::ValueType::Text || member.type == schema::ValueType::Id ||
           member.type == schema::ValueType::Guid;
}

namespace detail {

inline bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// What the writer prints for a number: an optional minus (never on zero), the whole part without
// a leading zero, and for money exactly two decimals, for other numbers one or two with no
// trailing zero. Only numbers below 10^12 with at most two decimals are taken here, the range in
// which the printed text is known to be the same as the text read; others go the long way. Every
// number a request is given comes this way, so after the whole part's digits only the lengths of
// what is left that can be a point and its decimals are looked at, each with its own checks.
// Inline in IsCanonicalText, where `money` and `whole` are constants.
[[gnu::always_inline]] inline bool IsCanonicalNumber(std::string_view text, bool money,
                                                     bool whole) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    at += negative;
    const char* const digits = at;
    while (at != end && IsDigitChar(*at)) ++at;
    const std::size_t count = static_cast<std::size_t>(at - digits);
    // One digit at least (the count less one wraps when there is none); a leading zero only alone.
    if (count - 1 >= (whole ? 9u : 12u) || (count > 1 && *digits == '0')) return false;
    bool zero = *digits == '0';
    switch (end - at) {
        case 0:  // no decimals
            if (money) return false;
            break;
        case 2:  // one decimal, which is not a trailing zero
            if (money || whole || at[0] != '.' || !IsDigitChar(at[1]) || at[1] == '0') return false;
            zero = false;
            break;
        case 3:  // two decimals
            if (whole || at[0] != '.' || !IsDigitChar(at[1]) || !IsDigitChar(at[2]) ||
                (!money && at[2] == '0')) {
                return false;
            }
            zero = zero && at[1] == '0' && at[2] == '0';
            break;
        default:
            return false;
    }
    return !(zero && negative);
}

// IsCanonicalText of a date or date-time, apart: its parts need room the numbers' checks do not.
bool IsCanonicalDateText(schema::ValueType type, std::string_view text);

}  // namespace detail

// Whether `text` is exactly the text the member writes for the value it reads from it (the
// package's own "4.20", "12", "true", "2026-03-01", "2026-03-01T09:30:00-05:00"; not "12.50" for
// a quantity, "+3" or "007"). Such a text can be kept as it is, with no parse and print round
// trip: GetValue reads it when asked. Always false for text and enumeration members. Inline:
// SetText asks it of every number a request is given.
[[gnu::always_inline]] inline bool IsCanonicalText(const schema::Member& member,
                                                  std::string_view text) {
    using schema::ValueType;
    switch (member.type) {
        case ValueType::Bool:
            return text == "true" || text == "false";
        case ValueType::Int:
            return detail::IsCanonicalNumber(text, false, true);
        case ValueType::Date:
        case ValueType::DateTime:
            return detail::IsCanonicalDateText(member.type, text);
        case ValueType::Amount:
            return detail::IsCanonicalNumber(text, true, false);
        case ValueType::Price:
        case ValueType::Quantity:
        case ValueType::Percent:
            return detail::IsCanonicalNumber(text, false, false);
        default:
            return false;
    }
}

// The text a text member holds when a caller sets `value` (any value, as its canonical text);
// raises RunTimeError 5 for a text over the maximum length and 13 for no value at all. `owner`
// names the member's owner in the messages.
std::string TextForMember(const schema::Member& member, Value value, std::string_view owner);
// The count in characters of a text longer in bytes than the member's limit: RunTimeError 5
// when it is over the limit.
void CheckCharacterLength(const schema::Member& member, std::string_view text,
                          std::string_view owner);
// Whether a text is within the member's limit by its bytes alone, as most are: one no longer in
// bytes than the limit is within it in characters too. Else CheckCharacterLength decides.
inline bool WithinLengthInBytes(const schema::Member& member, std::string_view text) {
    return member.maxLength <= 0 || text.size() <= static_cast<std::size_t>(member.maxLength);
}

// The value any other member holds when a caller sets `value`; raises RunTimeError 13 for a value
// of the wrong type and 5 for an enumeration code or name the member lacks.
Value ConvertForMember(const schema::Member& member, Value value, std::string_view owner);
// ConvertForMember of a text, without making a Value of the text first.
Value ConvertTextForMember(const schema::Member& member, std::string_view text,
                           std::string_view owner);

// The text written for a stored value (an enumeration code as its name), and the same appended.
std::string MemberText(const schema::Member& member, const Value& value);
void AppendMemberText(std::string& out, const schema::Member& member, const Value& value);

}  // namespace sdk
