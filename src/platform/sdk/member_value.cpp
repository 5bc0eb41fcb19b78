#include "platform/sdk/member_value.h"

#include <algorithm>

#include "platform/sdk/errors.h"

namespace sdk {

using schema::ValueType;

namespace {

bool IsDecimalType(ValueType type) {
    return type == ValueType::Amount || type == ValueType::Price || type == ValueType::Quantity ||
           type == ValueType::Percent;
}

const char* TypeWord(ValueType type) {
    switch (type) {
        case ValueType::Bool:
            return "true or false";
        case ValueType::Int:
            return "a whole number";
        case ValueType::Date:
            return "a date (yyyy-mm-dd)";
        case ValueType::DateTime:
            return "a date-time (yyyy-mm-ddThh:mm:ss)";
        case ValueType::Enum:
            return "an enumeration code or name";
        default:
            return "a number";
    }
}

Value Decimal(ValueType type, double number) {
    if (type == ValueType::Amount) return Amount{number};
    return number;
}

[[noreturn]] void Refuse(int32_t number, const schema::Member& member, std::string_view owner,
                         const std::string& why) {
    throw platform::RunTimeError(
        number, std::string(member.name) + " of " + std::string(owner) + ": " + why);
}

// A value of another type than the member's that still means the same thing; monostate if none.
Value Coerce(const schema::Member& member, const Value& value) {
    const ValueType type = member.type;
    if (IsDecimalType(type)) {
        if (std::holds_alternative<int>(value) || std::holds_alternative<double>(value) ||
            std::holds_alternative<Amount>(value)) {
            return Decimal(type, ToNumber(value));
        }
        return {};
    }
    switch (type) {
        case ValueType::Bool:
            if (std::holds_alternative<bool>(value)) return value;
            break;
        case ValueType::Int:
            if (std::holds_alternative<int>(value)) return value;
            if (const double* d = std::get_if<double>(&value); d && *d == static_cast<int>(*d)) {
                return static_cast<int>(*d);
            }
            break;
        case ValueType::Enum:
            if (std::holds_alternative<int>(value)) return value;
            break;
        case ValueType::Date:
            if (std::holds_alternative<Date>(value)) return value;
            if (const DateTime* t = std::get_if<DateTime>(&value)) return t->date;
            break;
        case ValueType::DateTime:
            if (std::holds_alternative<DateTime>(value)) return value;
            if (const Date* d = std::get_if<Date>(&value)) {
                DateTime t;
                t.date = *d;
                return t;
            }
            break;
        default:
            break;
    }
    return {};
}

void RefuseNothing(const schema::Member& member, const Value& value, std::string_view owner) {
    if (std::holds_alternative<std::monostate>(value)) {
        Refuse(errnum::TypeMismatch, member, owner, "no value given (SetEmpty clears a member)");
    }
}

}  // namespace

namespace detail {

bool IsCanonicalDateText(schema::ValueType type, std::string_view text) {
    if (type == schema::ValueType::Date) {
        Date d;
        return ParseDate(text, d);  // the only form a date is read in is the written one
    }
    // Every form read is the written one, but for a zone of "-00:00", written "+00:00".
    DateTime t;
    return ParseDateTime(text, t) &&
           !(t.zone == DateTime::Zone::Offset && t.zoneMinutes == 0 && text[19] == '-');
}

}  // namespace detail

std::string TextForMember(const schema::Member& member, Value value, std::string_view owner) {
    RefuseNothing(member, value, owner);
    std::string text = std::holds_alternative<std::string>(value)
                           ? std::move(std::get<std::string>(value))
                           : ToText(value);
    if (!WithinLengthInBytes(member, text)) CheckCharacterLength(member, text, owner);
    return text;
}

void CheckCharacterLength(const schema::Member& member, std::string_view text,
                          std::string_view owner) {
    const std::size_t length = TextLength(text);
    if (length > static_cast<std::size_t>(member.maxLength)) {
        Refuse(errnum::InvalidProcedureCall, member, owner,
               "takes at most " + std::to_string(member.maxLength) +
                   " characters; the value has " + std::to_string(length));
    }
}

bool ValueFromText(const schema::Member& member, std::string_view text, Value& out) {
    switch (member.type) {
        case ValueType::Text:
        case ValueType::Id:
        case ValueType::Guid:
            out = std::string(text);
            return true;
        case ValueType::Bool: {
            bool b = false;
            if (!ParseBool(text, b)) return false;
            out = b;
            return true;
        }
        case ValueType::Int: {
            int i = 0;
            if (!ParseInt(text, i)) return false;
            out = i;
            return true;
        }
        case ValueType::Date: {
            Date d;
            if (!ParseDate(text, d)) return false;
            out = d;
            return true;
        }
        case ValueType::DateTime: {
            DateTime t;
            if (!ParseDateTime(text, t)) return false;
            out = t;
            return true;
        }
        case ValueType::Enum: {
            const auto& names = member.enumeration->names;
            const auto found = std::find(names.begin(), names.end(), text);
            if (found == names.end()) return false;
            out = static_cast<int>(found - names.begin());
            return true;
        }
        default: {
            double d = 0;
            if (!ParseDecimal(text, d)) return false;
            out = Decimal(member.type, d);
            return true;
        }
    }
}

Value ConvertForMember(const schema::Member& member, Value value, std::string_view owner) {
    RefuseNothing(member, value, owner);
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return ConvertTextForMember(member, *text, owner);
    }
    Value out = Coerce(member, value);
    if (std::holds_alternative<std::monostate>(out)) {
        Refuse(errnum::TypeMismatch, member, owner,
               "takes " + std::string(TypeWord(member.type)) + ", not '" + ToText(value) + "'");
    }
    if (member.type == ValueType::Enum) {
        const int code = std::get<int>(out);
        if (code < 0 || code >= static_cast<int>(member.enumeration->names.size())) {
            Refuse(errnum::InvalidProcedureCall, member, owner,
                   std::to_string(code) + " is not a code of " +
                       std::string(member.enumeration->name));
        }
    }
    return out;
}

Value ConvertTextForMember(const schema::Member& member, std::string_view text,
                           std::string_view owner) {
    Value out;
    if (!ValueFromText(member, text, out)) {
        const bool enumeration = member.type == ValueType::Enum;
        Refuse(enumeration ? errnum::InvalidProcedureCall : errnum::TypeMismatch, member, owner,
               "'" + std::string(text) + "' is not " + TypeWord(member.type));
    }
    return out;  // an enumeration's name gives one of its codes
}

void AppendMemberText(std::string& out, const schema::Member& member, const Value& value) {
    if (member.type == ValueType::Enum) {
        if (const int* code = std::get_if<int>(&value)) {
            out += member.enumeration->names.at(static_cast<std::size_t>(*code));
            return;
        }
    }
    AppendText(out, value);
}

std::string MemberText(const schema::Member& member, const Value& value) {
    std::string text;
    AppendMemberText(text, member, value);
    return text;
}

}  // namespace sdk
