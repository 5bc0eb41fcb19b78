#include "sort/line_keys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/letter_case.h"
#include "platform/sdk/value.h"
#include "qb/item_cache.h"
#include "services/errors.h"
#include "services/message_box.h"
#include "services/trace.h"
#include "sort/adapters.h"
#include "sort/sort_step.h"

namespace sort {

namespace {

// ---- collation -----------------------------------------------------------------------------

// The bytes of the collation key, one class after the other; within a class by code point.
constexpr unsigned char TabByte = 0x01;
constexpr unsigned char BlankByte = 0x02;
constexpr unsigned char OtherAsciiBase = 0x03;  // + code point: control characters, punctuation
constexpr unsigned char DigitBase = 0x83;
constexpr unsigned char LetterBase = 0x8D;
constexpr unsigned char BeyondAsciiMark = 0xA7;  // then the code point in three bytes

// The key byte of every ASCII character but the blank, which keys take by runs. The blank and
// the bytes beyond ASCII have 0, which no key byte is, so a run of characters that take one key
// byte each ends where the table gives 0.
struct AsciiKeyBytes {
    unsigned char of[256];
    constexpr AsciiKeyBytes() : of() {
        for (int c = 0; c < 128; ++c) {
            if (c == '\t') {
                of[c] = TabByte;
            } else if (c == ' ') {
                of[c] = 0;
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

// The length of the run of blanks at text[i], taken eight bytes at a time while it lasts.
size_t BlankRun(std::string_view text, size_t i) {
    constexpr char EightBlanks[] = "        ";
    size_t end = i;
    while (text.size() - end >= 8 && std::memcmp(text.data() + end, EightBlanks, 8) == 0) end += 8;
    while (end < text.size() && text[end] == ' ') ++end;
    return end - i;
}

// ---- keys ----------------------------------------------------------------------------------

bool IsAscii(std::string_view text) {
    uint64_t bytes = 0;  // their high bits gathered, eight bytes at a time
    const auto word = [&text](size_t at) {
        uint64_t eight;
        std::memcpy(&eight, text.data() + at, sizeof eight);
        return eight;
    };
    if (text.size() < 8) {
        for (const char c : text) bytes |= static_cast<unsigned char>(c);
    } else {
        for (size_t i = 0; text.size() - i >= 8; i += 8) bytes |= word(i);
        bytes |= word(text.size() - 8);  // the last bytes, overlapping the words before
    }
    return (bytes & 0x8080808080808080) == 0;
}

// A text and whether it is all ASCII, found once for both its casing and its length.
struct Measured {
    explicit Measured(std::string_view text) : text(text), ascii(IsAscii(text)) {}
    std::string_view text;
    bool ascii;
    // The characters as sdk::TextLength counts them: one a byte in ASCII.
    size_t Characters() const { return ascii ? text.size() : sdk::TextLength(text); }
};

size_t Characters(std::string_view text) {
    return Measured(text).Characters();
}

// The byte length of the first `chars` characters of text (all of it when shorter).
size_t PrefixBytes(std::string_view text, size_t chars) {
    if (text.size() <= chars) return text.size();  // no character is under a byte
    size_t i = 0;
    for (; i < text.size() && chars > 0; --chars) {
        size_t width = 1;
        NextCodePoint(text, i, width);
        i += width;
    }
    return i;
}

// "00" to "99", one after the other.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The decimal digits of `value` written so that they end at `end`, the last ones first, two at a
// time (a division for each pair, not for each digit); gives where they start.
char* DigitsEndingAt(char* end, uint64_t value) {
    char* at = end;
    const auto pair = [&](uint64_t two_digits) {
        at -= 2;
        std::memcpy(at, DigitPairs.data() + 2 * two_digits, 2);
    };
    for (; value >= 100; value /= 100) pair(value % 100);
    if (value >= 10)
        pair(value);
    else
        *--at = static_cast<char>('0' + value);
    return at;
}

// The position with at least PositionDigits digits, zero-filled, between two TABs: an entry
// ends with the framed text, an item-name key takes the digits.
class PositionText {
public:
    // Written from its end; a position is never negative.
    explicit PositionText(int position) {
        char* at = std::end(text_);
        *--at = '\t';
        at = DigitsEndingAt(at, static_cast<unsigned>(position));
        while (std::end(text_) - at <= PositionDigits) *--at = '0';
        *--at = '\t';
        start_ = at;
    }
    std::string_view Framed() const {
        return {start_, static_cast<size_t>(std::end(text_) - start_)};
    }
    std::string_view Digits() const { return Framed().substr(1, Framed().size() - 2); }

private:
    char text_[16];
    const char* start_;
};

// An item's own name: its full name after the last colon, which ends its parents' names.
std::string_view OwnName(std::string_view full_name) {
    const size_t colon = full_name.rfind(':');
    return colon == std::string_view::npos ? full_name : full_name.substr(colon + 1);
}

const std::string* CustomFieldValueOf(const LineFields& line, const std::string& name) {
    for (const CustomFieldValue& field : line.CustomFields)
        if (field.Name == name) return &field.Value;
    return nullptr;
}

}  // namespace

// ---- LineReader ----------------------------------------------------------------------------

LineReader::LineReader() {
    const txn::TxnKindRow* kind = OpenKind();
    const std::span<const LineMember> members = LineMembers();
    for (const LineMember& member : members)
        if (member.Of(kind)) members_.push_back({member.field, {member.read, member.read_inner}});
}

std::string_view LineReader::WrittenText(const sdk::Object& value) {
    return written_.emplace_back(qb::GetQBValue(&value, true));
}

void LineReader::Read(const sdk::Object& line, LineFields& fields) {
    RunMemberSteps(members_, [&](ReadMember& member) {
        LineMemberNames& names = member.names;
        const sdk::Object* value = line.Find(names.member);
        if (value && !names.inner.Text().empty()) value = value->Find(names.inner);
        if (value) fields.*member.field = ValueText(value);  // else left empty
    });
    SortStep([&] { fields.TxnLineID = ValueText(line.Find(txnLineId_)); });
    SortStep([&] {
        const sdk::Object* list = line.Find(customFieldList_);
        if (!list || list->Count() == 0) return;
        const auto count = static_cast<size_t>(list->Count());
        std::vector<CustomFieldValue>& block = customFields_.RoomFor(count, 256);
        const size_t at = block.size();
        for (int i = 0; i < list->Count(); ++i) {
            const auto field = list->GetAt(i);
            block.push_back({std::string(ValueText(field->Find(customFieldName_))),
                             std::string(ValueText(field->Find(customFieldValue_)))});
        }
        fields.CustomFields = std::span<const CustomFieldValue>(block).subspan(at);
    });
}

// ---- collation -----------------------------------------------------------------------------

namespace {

// Writes the key of the character at text[i], which is no blank, at `out` and moves it past
// that; gives the bytes the character takes.
constexpr size_t MostCharacterKeyBytes = 4;
size_t WriteCharacterKey(char*& out, std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        *out++ = static_cast<char>(AsciiKeys.of[c]);
        return 1;
    }
    size_t width = 1;
    char32_t cp = NextCodePoint(text, i, width);
    if (width > 1) cp = platform::FoldLetterCase(cp);  // a stray byte stays itself
    if (cp < 0x80) {  // a letter whose folding is ASCII (the Kelvin sign gives k)
        *out++ = static_cast<char>(AsciiKeys.of[cp]);
        return width;
    }
    *out++ = static_cast<char>(BeyondAsciiMark);
    *out++ = static_cast<char>((cp >> 16) & 0xFF);
    *out++ = static_cast<char>((cp >> 8) & 0xFF);
    *out++ = static_cast<char>(cp & 0xFF);
    return width;
}

size_t AppendCharacterKey(std::string& key, std::string_view text, size_t i) {
    char unit[MostCharacterKeyBytes];
    char* end = unit;
    const size_t width = WriteCharacterKey(end, text, i);
    key.append(unit, end);
    return width;
}

// What follows a run of blanks in a compact key, against the blank it is compared with.
constexpr char FollowedByLess = 0x01;  // a TAB or the end of the text
constexpr char FollowedByMore = 0x02;  // any other character

// Makes the compact key of a text that arrives in pieces. A run of blanks may go on from one
// piece to the next, so it is counted, not written, until the character after it (or the end)
// shows how it compares; the padding of an entry's keys is counted without ever being made.
class CompactKeyWriter {
public:
    explicit CompactKeyWriter(KeyBuffer& key) : key_(key) {}

    // A piece is written where there is room for the most it can take: a byte gives at most a
    // run of blanks' six bytes, and the run left from the piece before is written here too.
    void Text(std::string_view text) {
        char* const start = key_.Room(BlankRunBytes * (text.size() + 1));
        char* out = start;
        // The count stays in a register while the piece is written, not in the writer.
        size_t blanks = blanks_;
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == ' ') {
                // Mostly one blank between words, which needs no search for the run's end.
                const size_t run =
                    i + 1 < text.size() && text[i + 1] == ' ' ? BlankRun(text, i) : 1;
                blanks += run;
                i += run;
                continue;
            }
            if (blanks > 0) {
                out = EndBlankRun(out, blanks, c == '\t');
                blanks = 0;
            }
            if (c < 0x80) {  // most characters: one key byte each, a run of them in one loop
                // The text and the key are reached at one index that counts up to zero from
                // minus the bytes left, so a byte costs its load, mapping, store and one step.
                const std::ptrdiff_t left = static_cast<std::ptrdiff_t>(text.size() - i);
                const char* const text_end = text.data() + text.size();
                char* const out_end = out + left;
                std::ptrdiff_t at = -left;
                unsigned char key = AsciiKeys.of[c];
                do {
                    out_end[at] = static_cast<char>(key);
                } while (++at != 0 &&
                         (key = AsciiKeys.of[static_cast<unsigned char>(text_end[at])]) != 0);
                out = out_end + at;
                i = text.size() - static_cast<size_t>(-at);
            } else {
                i += WriteCharacterKey(out, text, i);
            }
        }
        blanks_ = blanks;
        key_.Wrote(static_cast<size_t>(out - start));
    }
    void Blanks(size_t count) { blanks_ += count; }
    // An entry's framed position: a piece of TABs and digits, which need no search for the
    // ends of runs.
    void Position(const PositionText& position) {
        Tab();
        const std::string_view digits = position.Digits();
        char* const start = key_.Room(digits.size());
        std::transform(digits.begin(), digits.end(), start, [](char digit) {
            return static_cast<char>(AsciiKeys.of[static_cast<unsigned char>(digit)]);
        });
        key_.Wrote(digits.size());
        Tab();
    }
    // The TAB between an entry's keys, the one piece every line has several times.
    void Tab() {
        char* const start = key_.Room(BlankRunBytes + 1);
        char* out = blanks_ > 0 ? EndBlankRun(start, std::exchange(blanks_, 0), true) : start;
        *out++ = static_cast<char>(TabByte);
        key_.Wrote(static_cast<size_t>(out - start));
    }
    void Finish() {
        if (blanks_ == 0) return;
        char* const start = key_.Room(BlankRunBytes);
        key_.Wrote(
            static_cast<size_t>(EndBlankRun(start, std::exchange(blanks_, 0), true) - start));
    }

private:
    static constexpr size_t BlankRunBytes = 6;
    static_assert(BlankRunBytes >= MostCharacterKeyBytes);

    // Where one text has a shorter run of blanks than the other, its next character meets a
    // blank: a TAB or its end puts it first, and then the shorter run sorts first; any other
    // character puts it last, and then the longer run sorts first. Its length is counted down
    // for that, in four bytes, most significant first. Gives the end of what was written.
    static char* EndBlankRun(char* out, size_t blanks, bool less) {
        const auto length = static_cast<uint32_t>(std::min<size_t>(blanks, UINT32_MAX));
        const uint32_t rank = less ? length : ~length;
        *out++ = static_cast<char>(BlankByte);
        *out++ = less ? FollowedByLess : FollowedByMore;
        *out++ = static_cast<char>(rank >> 24);
        *out++ = static_cast<char>((rank >> 16) & 0xFF);
        *out++ = static_cast<char>((rank >> 8) & 0xFF);
        *out++ = static_cast<char>(rank & 0xFF);
        return out;
    }

    KeyBuffer& key_;
    size_t blanks_ = 0;  // of the run not yet written
};

}  // namespace

std::string CollationKey(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            // Entries are mostly the blanks that pad their keys: a run of them is one fill.
            const size_t run = BlankRun(text, i);
            key.append(run, static_cast<char>(BlankByte));
            i += run;
        } else {
            i += AppendCharacterKey(key, text, i);
        }
    }
    return key;
}

char* KeyBuffer::NewBlock(std::size_t bytes) {
    // Blocks stay below the size at which the allocator maps fresh pages for each one.
    constexpr std::size_t BlockBytes = std::size_t{64} << 10;
    const std::size_t begun = used_ - start_;  // of the key being made, which moves along
    capacity_ = std::max(BlockBytes, 2 * (begun + bytes));
    char* const block = blocks_.emplace_back(new char[capacity_]).get();
    if (begun > 0) std::memcpy(block, block_ + start_, begun);
    block_ = block;
    start_ = 0;
    used_ = begun;
    return block_ + used_;
}

void AppendCompactCollationKey(std::string& key, std::string_view text) {
    KeyBuffer buffer;
    CompactKeyWriter writer(buffer);
    writer.Text(text);
    writer.Finish();
    key += buffer.Key();
}

bool SortTextLess(std::string_view a, std::string_view b) {
    return CollationKey(a) < CollationKey(b);
}

// ---- EntryBuilder --------------------------------------------------------------------------

enum class KeySource { ItemFullName, ItemName, Field, CustomField };

struct CriterionRow {
    std::string_view box_text;
    KeySource source;
    std::string_view LineFields::*field;  // KeySource::Field
    bool case_rule;                       // upper-cased unless the box's case option is set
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

EntryBuilder::EntryBuilder(const SortSettings& settings, std::string prev_item_name_key)
    : settings(settings), PrevItemNameKey(std::move(prev_item_name_key)), Rows{} {
    for (int box = 0; box < SortFieldBoxes; ++box) {
        const std::string& box_text = settings.criteria[box];
        if (box_text.empty()) continue;
        const auto row =
            std::find_if(std::begin(CriterionRows), std::end(CriterionRows),
                         [&](const CriterionRow& r) { return r.box_text == box_text; });
        Rows[box] = row != std::end(CriterionRows) ? row : &CustomFieldCriterion;
    }
}

namespace {

// Appends `text`, its letters upper-cased when asked.
void AppendCased(std::string& out, const Measured& text, bool upper) {
    if (upper && !text.ascii) {
        platform::AppendUpperCase(out, text.text);
        return;
    }
    const size_t start = out.size();
    out += text.text;
    if (upper)
        for (auto c = out.begin() + static_cast<std::ptrdiff_t>(start); c != out.end(); ++c)
            if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
}

// An entry's text written out, as SortEntry gives it.
class EntryTextWriter {
public:
    explicit EntryTextWriter(std::string& text) : text_(text) {}
    void Text(std::string_view text) { text_ += text; }
    void Cased(const Measured& text, bool upper) { AppendCased(text_, text, upper); }
    void Blanks(size_t count) { text_.append(count, ' '); }
    void Tab() { text_ += '\t'; }
    void Position(const PositionText& position) { text_ += position.Framed(); }
    void Finish() {}

private:
    std::string& text_;
};

// An entry's compact key, made without its text. The key folds letter case, so only texts
// beyond ASCII need upper-casing first (an upper case may fold otherwise than its letter).
class EntryKeyWriter : public CompactKeyWriter {
public:
    EntryKeyWriter(KeyBuffer& key, std::string& scratch)
        : CompactKeyWriter(key), scratch_(scratch) {}
    void Cased(const Measured& text, bool upper) {
        if (!upper || text.ascii) return Text(text.text);
        scratch_.clear();
        platform::AppendUpperCase(scratch_, text.text);
        Text(scratch_);
    }

private:
    std::string& scratch_;
};

// `name` cased, cut or padded with blanks to ItemNameWidth characters, and the position after
// it while blank items are kept. A blank name then takes the key of the line above instead
// (Item Name only), so a line without an item sorts among the lines of the item above it.
// Hands the key to `out` and gives its length in characters. Only while blank items are kept is
// the key made as text, to be carried to the next line; otherwise its padding is handed over as a
// count, so a compact key never scans it.
template <class Out>
size_t WriteItemNameKey(EntryBuilder& builder, Out& out, std::string_view name, bool upper,
                        bool inherit, std::string_view position_text) {
    const Measured fitted(name.substr(0, PrefixBytes(name, ItemNameWidth)));
    const size_t chars = fitted.Characters();
    const size_t padding = chars < ItemNameWidth ? ItemNameWidth - chars : 0;
    if (!builder.settings.keep_blank_items) {
        out.Cased(fitted, upper);
        out.Blanks(padding);
        return chars + padding;
    }
    std::string& key = builder.ItemNameKey;
    key.clear();
    AppendCased(key, fitted, upper);
    key.append(padding, ' ');
    size_t key_chars = chars + padding;
    if (inherit && key.find_first_not_of(' ') == std::string::npos) {
        const std::string_view above = builder.PrevItemNameKey;
        key.assign(above.substr(0, PrefixBytes(above, ItemNameWidth)));
        key_chars = Characters(key);
    }
    key += position_text;
    out.Text(key);
    return key_chars + position_text.size();
}

// The entry of one line, its pieces handed to `out` in order: the keys, each padded to
// KeyWidth characters, TAB-joined; TAB, the position, TAB, the TxnLineID. The last item-name key
// is carried over to the next line once the entry is done.
template <class Out>
void WriteEntry(EntryBuilder& builder, Out& out, const LineFields& line, int position) {
    const SortSettings& settings = builder.settings;
    const PositionText position_text(position);
    bool carries_item_name_key = false;
    bool first = true;
    for (int box = 0; box < SortFieldBoxes; ++box) {
        if (!builder.Rows[box]) continue;
        const CriterionRow& row = *builder.Rows[box];
        const bool upper = row.case_rule && !settings.case_sensitive[box];
        if (!first) out.Tab();
        first = false;
        size_t chars = 0;  // as sdk::TextLength counts them
        std::string_view text;
        switch (row.source) {
            case KeySource::ItemFullName:
            case KeySource::ItemName: {
                const bool last_part = row.source == KeySource::ItemName;
                const std::string_view name =
                    last_part ? OwnName(line.ItemFullName) : line.ItemFullName;
                chars =
                    WriteItemNameKey(builder, out, name, upper, last_part, position_text.Digits());
                carries_item_name_key = builder.settings.keep_blank_items;
                break;
            }
            case KeySource::Field:
                text = line.*row.field;
                break;
            case KeySource::CustomField:
                if (const std::string* value = CustomFieldValueOf(line, settings.criteria[box]))
                    text = *value;
                break;
        }
        if (!text.empty()) {
            const Measured measured(text);
            out.Cased(measured, upper);
            chars = measured.Characters();
        }
        if (chars < KeyWidth) out.Blanks(KeyWidth - chars);
    }
    // The key made is carried to the next line; the one it replaces is made anew there.
    if (carries_item_name_key) std::swap(builder.PrevItemNameKey, builder.ItemNameKey);
    out.Position(position_text);
    out.Text(line.TxnLineID);
    out.Finish();
}

}  // namespace

std::string EntryBuilder::SortEntry(const LineFields& line, int position) {
    std::string text;
    AppendSortEntry(text, line, position);
    return text;
}

void EntryBuilder::AppendSortEntry(std::string& text, const LineFields& line, int position) {
    EntryTextWriter writer(text);
    WriteEntry(*this, writer, line, position);
}

void EntryBuilder::AppendSortKey(KeyBuffer& key, const LineFields& line, int position) {
    EntryKeyWriter writer(key, CasedText);
    WriteEntry(*this, writer, line, position);
}

// ---- PlanLines -----------------------------------------------------------------------------

namespace {

// "DBG, Line <i>": a line's breadcrumb is set as the line is read and again as it is placed, so
// it is made once and kept for the second time.
class LineBreadcrumb {
public:
    explicit LineBreadcrumb(size_t line) {
        char* const digits = DigitsEndingAt(std::end(text_), line);
        start_ = static_cast<unsigned char>(
            std::copy_backward(Words.begin(), Words.end(), digits) - text_);
    }
    std::string_view Text() const {
        return {text_ + start_, static_cast<size_t>(std::end(text_) - (text_ + start_))};
    }

private:
    static constexpr std::string_view Words = "DBG, Line ";
    char text_[Words.size() + 20];  // the most digits a size_t takes
    unsigned char start_;
};

// The first sixteen bytes of a key as two numbers that order as those bytes do, zeros past its
// end: most comparisons of the sort are settled by them without reaching into the keys' buffer.
// Equal heads settle nothing (a key's own zero bytes and those past its end look alike), so the
// whole keys are compared then.
using KeyHead = std::array<uint64_t, 2>;
KeyHead HeadOf(std::string_view key) {
    KeyHead head{};
    // Keys are mostly longer than their heads, which then take a copy of a fixed size.
    if (key.size() >= sizeof head)
        std::memcpy(head.data(), key.data(), sizeof head);
    else
        std::memcpy(head.data(), key.data(), key.size());
    // Each half read as a big-endian number, whose order is that of its bytes.
    if constexpr (std::endian::native == std::endian::little)
        for (uint64_t& half : head) half = __builtin_bswap64(half);
    return head;
}

// Word by word: std::array's own comparisons of the heads go through memcmp.
bool SameHead(const KeyHead& a, const KeyHead& b) {
    return a[0] == b[0] && a[1] == b[1];
}

}  // namespace

LinePlan PlanLines(const SortSettings& settings, const qb::SdkCollection& lines) {
    LinePlan plan;
    const size_t count = lines ? lines->size() : 0;
    services::fnDebug("Do back Ground Taxes Etc - LineCollection count " + std::to_string(count));
    plan.Roles.assign(count, LineRole::Kept);
    // Each line's place is made as the line is reached, so the fields of a sorted line are
    // written where the memory was just touched, not into a table zeroed long before.
    plan.Fields.reserve(count);
    plan.Lines.assign(count, nullptr);
    EntryBuilder builder(settings);
    LineReader reader;
    const txn::TxnKindRow* kind = OpenKind();
    CurrentTxn& txn = currentTxn();
    services::ErrorState& err = services::errorState();
    // Every sorted line's compact key, and the small records that are sorted.
    KeyBuffer keys;
    struct KeyedLine {
        KeyHead head;
        const char* key;
        uint32_t size;  // of the key, far below 4 GiB
        int position;
    };
    std::vector<KeyedLine> keyed;
    keyed.reserve(count);
    const auto leave_out_unless_sorted = [&](size_t i) {
        if (plan.Roles[i] == LineRole::Sorted) return;
        plan.Fields[i] = {};  // read, perhaps, but not taking part
        SetBreadcrumb(err.whereat, "DBG, NExt Line");
    };
    struct ReadLine {
        explicit ReadLine(size_t index) : index(index), breadcrumb(index) {}
        size_t index;
        LineBreadcrumb breadcrumb;
        const sdk::Object* line = nullptr;
        qb::ItemNameLookup item;
    };
    const auto place = [&](const ReadLine& read) {
        // A failure here is reported at the line placed, not at the one read after it.
        SetBreadcrumb(err.whereat, read.breadcrumb.Text());
        const LineFields& line_fields = plan.Fields[read.index];
        LineRole& role = plan.Roles[read.index];
        SortStep([&] {
            const bool has_item = !line_fields.ItemFullName.empty();
            const bool has_desc = !line_fields.Desc.empty();
            if (qb::IsSubtotalOrSalesTaxItem(read.item)) return;
            if (!settings.keep_blank_items && !(has_item && has_desc)) {
                if (!has_item && !has_desc) role = LineRole::Dropped;
                return;
            }
            const int position = static_cast<int>(read.index);
            builder.AppendSortKey(keys, line_fields, position);
            const std::string_view key = keys.EndKey();
            keyed.push_back({HeadOf(key), key.data(), static_cast<uint32_t>(key.size()), position});
            plan.Lines[read.index] = read.line;
            role = LineRole::Sorted;
        });
        leave_out_unless_sorted(read.index);
    };
    // A line read is placed once the next one is read: the slot of its item in the item-name
    // index, a cache miss in a large cache, arrives meanwhile. The two take turns in two slots,
    // so neither is copied.
    std::array<std::optional<ReadLine>, 2> slots;
    for (size_t i = 0; i < count; ++i) {
        std::optional<ReadLine>& read = slots[i % 2];
        std::optional<ReadLine>& waiting = slots[(i + 1) % 2];
        SetBreadcrumb(err.whereat, read.emplace(i).breadcrumb.Text());
        txn.CurOrLineObj = (*lines)[i];
        LineFields& line_fields = plan.Fields.emplace_back();
        const sdk::Object* line = nullptr;
        const bool group = IsItOrderGroup(kind, txn.CurOrLineObj.get(), line);
        txn.CurLineObj = line;
        // A line the run cannot read is never written: the run ends before anything is sent.
        if (!group && !line) {
            services::Notice("Line " + std::to_string(i + 1) +
                             " of the transaction carries neither a line nor a group line, so "
                             "the lines cannot be sorted. Nothing was changed.");
            throw services::ProcedureEnded{};
        }
        if (!group && SortStep([&] { reader.Read(*line, line_fields); })) {
            read->line = line;
            read->item = qb::BeginItemNameLookup(line_fields.ItemFullName);
        } else {
            read.reset();
        }
        if (waiting) place(*waiting);
        if (!read) leave_out_unless_sorted(i);
    }
    if (std::optional<ReadLine>& last = slots[(count + 1) % 2]) place(*last);
    plan.WrittenTexts = reader.TakeWrittenTexts();
    plan.CustomFields = reader.TakeCustomFields();
    // The heads settle the order of most lines without reaching into the keys' buffer, where
    // every key is a cache miss in a long transaction. Lines whose heads are alike (mostly one
    // item on several lines) then take the order of their whole keys, in one walk that fetches
    // the keys of such lines some places ahead while it orders the ones before.
    std::sort(keyed.begin(), keyed.end(), [](const KeyedLine& a, const KeyedLine& b) {
        return a.head[0] != b.head[0] ? a.head[0] < b.head[0] : a.head[1] < b.head[1];
    });
    const auto key = [](const KeyedLine& line) { return std::string_view(line.key, line.size); };
    constexpr size_t FetchAhead = 8;
    for (size_t run = 0, ahead = FetchAhead; run < keyed.size();) {
        size_t end = run + 1;
        while (end < keyed.size() && SameHead(keyed[end].head, keyed[run].head)) ++end;
        for (; ahead < std::min(end + FetchAhead, keyed.size()); ++ahead) {
            if (!SameHead(keyed[ahead].head, keyed[ahead - 1].head)) continue;
            __builtin_prefetch(keyed[ahead - 1].key);
            __builtin_prefetch(keyed[ahead].key);
        }
        if (end - run > 1)
            std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(run),
                      keyed.begin() + static_cast<std::ptrdiff_t>(end),
                      [key](const KeyedLine& a, const KeyedLine& b) { return key(a) < key(b); });
        run = end;
    }
    plan.OrderingList.reserve(keyed.size());
    for (const KeyedLine& line : keyed) plan.OrderingList.push_back({line.position});
    return plan;
}

}  // namespace sort
