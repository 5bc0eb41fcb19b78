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

// Whether `text` is exactly the text the member writes for the value it reads from it (the
// package's own "4.20", "12", "true", "2026-03-01", "2026-03-01T09:30:00-05:00"; not "12.50" for
// a quantity, "+3" or "007"). Such a text can be kept as it is, with no parse and print round
// trip: GetValue reads it when asked. Always false for text and enumeration members.
bool IsCanonicalText(const schema::Member& member, std::string_view text);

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
