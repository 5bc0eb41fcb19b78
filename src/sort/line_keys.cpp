#include "sort/line_keys.h"

#include <algorithm>
#include <cstdint>

#include "platform/sdk/value.h"
#include "qb/item_cache.h"
#include "services/errors.h"
#include "services/trace.h"
#include "sort/adapters.h"
#include "sort/sort_step.h"

namespace sort {

namespace {

// ---- reading a line ------------------------------------------------------------------------

// The fields a plain line is read for.
constexpr LineMember FieldReads[] = {
    {"ItemRef", "FullName", &LineFields::ItemFullName},
    {"Desc", nullptr, &LineFields::Desc},
    {"ORRate", "Rate", &LineFields::Rate},
    {"ORRate", "RatePercent", &LineFields::RatePercent},
    {"Amount", nullptr, &LineFields::Amount},
    {"Quantity", nullptr, &LineFields::Quantity},
    {"ClassRef", "FullName", &LineFields::ClassFullName},
    {"SalesTaxCodeRef", "FullName", &LineFields::SalesTaxCodeFullName},
    {"ServiceDate", nullptr, &LineFields::ServiceDate},
    {"Other1", nullptr, &LineFields::Other1},
    {"Other2", nullptr, &LineFields::Other2},
    {"TxnLineID", nullptr, &LineFields::TxnLineID},
};
static_assert(std::size(FieldReads) <= 8 * sizeof(unsigned));  // one MemberSteps bit each

std::string ValueText(const sdk::Object* value) {
    return qb::GetQBValue(value, true);
}

// ---- collation -----------------------------------------------------------------------------

// The bytes of the collation key, one class after the other; within a class by code point.
constexpr unsigned char TabByte = 0x01;
constexpr unsigned char BlankByte = 0x02;
constexpr unsigned char OtherAsciiBase = 0x03;  // + code point: control characters, punctuation
constexpr unsigned char DigitBase = 0x83;
constexpr unsigned char LetterBase = 0x8D;
constexpr unsigned char BeyondAsciiMark = 0xA7;  // then the code point in three bytes

// The key byte of every ASCII character.
struct AsciiKeyBytes {
    unsigned char of[128];
    constexpr AsciiKeyBytes() : of() {
        for (int c = 0; c < 128; ++c) {
            if (c == '\t') {
                of[c] = TabByte;
            } else if (c == ' ') {
                of[c] = BlankByte;
            } else if (c >= '0' && c <= '9') {
                of[c] = static_cast<unsigned char>(DigitBase + (c - '0'));
            } else if (c >= 'a' && c <= 'z') {
                of[c] = static_cast<unsigned char>(LetterBase + (c - 'a'));
            } else if (c >= 'A' && c <= 'Z') {
                of[c] = static_cast<unsigned char>(LetterBase + (c - 'A'));
            } else {
                of[c] = static_cast<unsigned char>(OtherAsciiBase + c);
            }
        }
    }
};
constexpr AsciiKeyBytes AsciiKeys;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The code point at text[i] and the bytes it takes. A byte that starts no well-formed sequence
// stands for itself, so every text has a key and equal texts have equal keys.
char32_t NextCodePoint(std::string_view text, size_t i, size_t& width) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t need = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead >= 0xF5 || need > text.size() - i) need = 1;
    for (size_t k = 1; k < need; ++k)
        if (!IsContinuation(byte(i + k))) need = 1;
    width = need;
    if (need == 1) return lead;
    char32_t cp = lead & (0x7F >> need);
    for (size_t k = 1; k < need; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    return cp;
}

// ---- keys ----------------------------------------------------------------------------------

void UpperAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// The byte length of the first `chars` characters of text (all of it when shorter).
size_t PrefixBytes(std::string_view text, size_t chars) {
    size_t i = 0;
    for (; i < text.size() && chars > 0; --chars) {
        size_t width = 1;
        NextCodePoint(text, i, width);
        i += width;
    }
    return i;
}

// Cut or padded with blanks to exactly `width` characters.
std::string FitTo(std::string_view text, size_t width) {
    const size_t bytes = PrefixBytes(text, width);
    std::string fitted(text.substr(0, bytes));
    const size_t chars = sdk::TextLength(fitted);
    if (chars < width) fitted.append(width - chars, ' ');
    return fitted;
}

std::string PositionText(int position) {
    std::string digits = std::to_string(position);
    const auto width = static_cast<size_t>(PositionDigits);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

const std::string* CustomFieldValueOf(const LineFields& line, const std::string& name) {
    for (const CustomFieldValue& field : line.CustomFields)
        if (field.Name == name) return &field.Value;
    return nullptr;
}

}  // namespace

// ---- LineReader ----------------------------------------------------------------------------

LineFields LineReader::Read(const sdk::Object& line) {
    LineFields fields;
    for (unsigned i = 0; i < std::size(FieldReads); ++i) {
        const LineMember& read = FieldReads[i];
        steps_.Run(i, [&] {
            const sdk::Object* value = line.Find(read.member);
            if (value && read.inner) value = value->Find(read.inner);
            fields.*read.field = ValueText(value);
        });
    }
    SortStep([&] {
        const sdk::Object* list = line.Find("DataExtRetList");
        for (int i = 0; list && i < list->Count(); ++i) {
            const auto field = list->GetAt(i);
            fields.CustomFields.push_back(
                {ValueText(field->Find("DataExtName")), ValueText(field->Find("DataExtValue"))});
        }
    });
    return fields;
}

// ---- collation -----------------------------------------------------------------------------

std::string CollationKey(std::string_view text) {
    // One key byte per ASCII character; a run of ASCII, the common case, is mapped in one loop.
    std::string key(text.size(), '\0');
    size_t out = 0;
    for (size_t i = 0; i < text.size();) {
        char* to = key.data() + out;
        const size_t run_start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
            *to++ = static_cast<char>(AsciiKeys.of[static_cast<unsigned char>(text[i++])]);
        out += i - run_start;
        if (i == text.size()) break;
        // A character beyond ASCII takes four key bytes.
        size_t width = 1;
        const char32_t cp = NextCodePoint(text, i, width);
        i += width;
        key.resize(key.size() + 4 - width);
        key[out++] = static_cast<char>(BeyondAsciiMark);
        key[out++] = static_cast<char>((cp >> 16) & 0xFF);
        key[out++] = static_cast<char>((cp >> 8) & 0xFF);
        key[out++] = static_cast<char>(cp & 0xFF);
    }
    return key;
}

bool SortTextLess(std::string_view a, std::string_view b) {
    return CollationKey(a) < CollationKey(b);
}

// ---- EntryBuilder --------------------------------------------------------------------------

namespace {

enum class KeySource { ItemFullName, ItemName, Field, CustomField };

struct CriterionRow {
    std::string_view box_text;
    KeySource source;
    std::string LineFields::*field;  // KeySource::Field
    bool case_rule;                  // upper-cased unless the box's case option is set
};
constexpr CriterionRow CriterionRows[] = {
    {"Item Full Name", KeySource::ItemFullName, nullptr, true},
    {"Item Name", KeySource::ItemName, nullptr, true},
    {"Desc", KeySource::Field, &LineFields::Desc, true},
    {"Class", KeySource::Field, &LineFields::ClassFullName, true},
    {"Tax Code", KeySource::Field, &LineFields::SalesTaxCodeFullName, true},
    {"Other1", KeySource::Field, &LineFields::Other1, true},
    {"Other2", KeySource::Field, &LineFields::Other2, true},
    {"Price", KeySource::Field, &LineFields::Rate, false},
    {"Qty", KeySource::Field, &LineFields::Quantity, false},
    {"Amount", KeySource::Field, &LineFields::Amount, false},
};
// Any other box text names a custom field of the line.
constexpr CriterionRow CustomFieldCriterion{"", KeySource::CustomField, nullptr, true};

const CriterionRow& RowOfBox(const std::string& box_text) {
    for (const CriterionRow& row : CriterionRows)
        if (row.box_text == box_text) return row;
    return CustomFieldCriterion;
}

}  // namespace

std::string EntryBuilder::SortEntry(const LineFields& line, int position) {
    const std::string position_text = PositionText(position);
    std::string text;
    text.reserve(SortFieldBoxes * (KeyWidth + 1) + position_text.size() + line.TxnLineID.size() +
                 2);
    std::string item_name_key;  // the last one this entry builds
    bool first = true;
    for (int box = 0; box < SortFieldBoxes; ++box) {
        const std::string& box_text = settings.criteria[box];
        if (box_text.empty()) continue;
        const CriterionRow& row = RowOfBox(box_text);
        const bool upper = row.case_rule && !settings.case_sensitive[box];
        std::string key;
        switch (row.source) {
            case KeySource::ItemFullName:
                key = FitTo(line.ItemFullName, ItemNameWidth);
                if (settings.keep_blank_items) key += position_text;
                if (upper) UpperAscii(key);
                item_name_key = key;
                break;
            case KeySource::ItemName: {
                const size_t colon = line.ItemFullName.rfind(':');
                key = colon == std::string::npos ? line.ItemFullName
                                                 : line.ItemFullName.substr(colon + 1);
                if (upper) UpperAscii(key);
                key = FitTo(key, ItemNameWidth);
                if (settings.keep_blank_items) {
                    // A line without an item name sorts among the lines of the item above it.
                    if (key.find_first_not_of(' ') == std::string::npos)
                        key =
                            PrevItemNameKey.substr(0, PrefixBytes(PrevItemNameKey, ItemNameWidth));
                    key += position_text;
                }
                item_name_key = key;
                break;
            }
            case KeySource::Field:
                key = line.*row.field;
                if (upper) UpperAscii(key);
                break;
            case KeySource::CustomField:
                if (const std::string* value = CustomFieldValueOf(line, box_text)) key = *value;
                if (upper) UpperAscii(key);
                break;
        }
        if (!first) text += '\t';
        text += key;
        const size_t chars = sdk::TextLength(key);
        if (chars < KeyWidth) text.append(KeyWidth - chars, ' ');
        first = false;
    }
    if (!item_name_key.empty()) PrevItemNameKey = std::move(item_name_key);
    text += '\t';
    text += position_text;
    text += '\t';
    text += line.TxnLineID;
    return text;
}

// ---- PlanLines -----------------------------------------------------------------------------

LinePlan PlanLines(const SortSettings& settings, const qb::SdkCollection& lines) {
    LinePlan plan;
    const size_t count = lines ? lines->size() : 0;
    services::fnDebug("Do back Ground Taxes Etc - LineCollection count " + std::to_string(count));
    plan.Roles.assign(count, LineRole::Kept);
    plan.Fields.resize(count);
    EntryBuilder builder{settings, {}};
    LineReader reader;
    CurrentTxn& txn = currentTxn();
    services::ErrorState& err = services::errorState();
    for (size_t i = 0; i < count; ++i) {
        err.whereat = "DBG, Line " + std::to_string(i);
        txn.CurOrLineObj = (*lines)[i];
        const sdk::Object* line = nullptr;
        const bool group = IsItOrderGroup(txn.CurOrLineObj.get(), line);
        txn.CurLineObj = line;
        // A line the run cannot read is never written: the run ends before anything is sent.
        if (!group && !line) throw SortRunEnded{};
        LineRole& role = plan.Roles[i];
        if (!group) {
            SortStep([&] {
                LineFields fields = reader.Read(*line);
                const bool has_item = !fields.ItemFullName.empty();
                const bool has_desc = !fields.Desc.empty();
                if (qb::IsSubtotalOrSalesTaxItem(fields.ItemFullName)) return;
                if (!settings.keep_blank_items && !(has_item && has_desc)) {
                    if (!has_item && !has_desc) role = LineRole::Dropped;
                    return;
                }
                const int position = static_cast<int>(i);
                plan.OrderingList.push_back(
                    {CollationKey(builder.SortEntry(fields, position)), position});
                plan.Fields[i] = std::move(fields);
                role = LineRole::Sorted;
            });
        }
        if (role != LineRole::Sorted) err.whereat = "DBG, NExt Line";
    }
    std::sort(plan.OrderingList.begin(), plan.OrderingList.end(),
              [](const OrderedLine& a, const OrderedLine& b) { return a.Collation < b.Collation; });
    return plan;
}

}  // namespace sort
