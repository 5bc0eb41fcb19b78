#pragma once
// The first half of the sort engine: which lines of the transaction take part in the ordering,
// the text entry (SortEntry) built for each of them from up to five criteria, and the ordering
// list that holds the entries in ascending order. Lines that take no part either stay in the
// transaction as they are (group lines, subtotal and sales tax lines, lines with only one of item
// and description) or are dropped (lines with neither, while blank items are not kept).
//
// Values are the package's canonical text, never the user's number format: amounts carry two
// decimals (12.50), rates and quantities their shortest form (12.5, 10), dates yyyy-mm-dd. Keys
// and the rewritten lines use the same texts, and numbers compare as text, character by character.
#include <array>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/object.h"
#include "qb/request.h"
#include "sort/line_members.h"
#include "sort/sort_settings.h"
#include "sort/sort_step.h"

namespace sort {

struct CustomFieldValue {
    std::string Name;
    std::string Value;
    bool operator==(const CustomFieldValue&) const = default;
};

// Values kept one after another in blocks that never move, so that records can view them: a heap
// block of its own for each record's few values would cost more than the rest of the record.
template <class Block>
struct KeptBlocks {
    std::vector<Block> blocks;  // each filled only up to the capacity it was made with

    // The last block, with room left for `count` more values.
    Block& RoomFor(std::size_t count, std::size_t block_size) {
        if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < count)
            blocks.emplace_back().reserve(std::max(block_size, count));
        return blocks.back();
    }
};
using KeptCustomFields = KeptBlocks<std::vector<CustomFieldValue>>;

// A plain line's fields as the keys and the rewrite use them; "" for a member the line does not
// carry or the transaction's kind does not have. The texts are the line's own in the query's
// tree, not copies: valid while the tree is (and, for the few values the package wrote in
// another form, while their written texts are; see LineReader).
struct LineFields {
    std::string_view ItemFullName;
    std::string_view Desc;
    std::string_view Rate;         // a rate only; a rate percentage gives ""
    std::string_view RatePercent;  // a discount's or charge's percentage, carried over as it is
    std::string_view Amount;
    std::string_view Quantity;
    std::string_view UnitOfMeasure;
    std::string_view OverrideUOMSetFullName;
    std::string_view ClassFullName;
    std::string_view SalesTaxCodeFullName;
    std::string_view ServiceDate;
    std::string_view IsManuallyClosed;  // a sales order line closed by hand: "true"
    std::string_view Other1;
    std::string_view Other2;
    std::string_view TxnLineID;
    std::span<const CustomFieldValue> CustomFields;  // in the line's order, kept by the reader
};

// Reads the fields of plain lines of one transaction of the open form's kind: the carried
// members of the kind, the TxnLineID and the custom fields. A member the SDK turns out not to
// have is not asked for again on the later lines. A value kept in another form than its text
// is written out once, into texts the reader keeps for the fields that view them.
class LineReader {
public:
    LineReader();
    // Fills `fields`, which the caller gives empty, so a run reads each line where it keeps it.
    void Read(const sdk::Object& line, LineFields& fields);
    // The texts written out so far, and the custom fields read; the fields read keep viewing them
    // wherever they are moved.
    std::deque<std::string> TakeWrittenTexts() { return std::move(written_); }
    KeptCustomFields TakeCustomFields() { return std::move(customFields_); }

private:
    // A value's text as qb::GetQBValue gives it: mostly a view of the text the tree holds, which
    // every member of every line asks for, so that much is inline.
    std::string_view ValueText(const sdk::Object* value) {
        if (!value) return {};
        try {
            if (const std::optional<std::string_view> text = value->HeldTextView()) return *text;
        } catch (const std::exception&) {
            return {};  // no value member: as GetQBValue gives it
        }
        return WrittenText(*value);
    }
    // A value kept in another form than its text, written out.
    std::string_view WrittenText(const sdk::Object& value);

    // A carried member the open kind's lines have (every one for a form of no sales kind).
    struct ReadMember {
        std::string_view LineFields::*field;
        LineMemberNames names;
        bool absent = false;  // found missing from the kind: left out from then on
    };

    std::vector<ReadMember> members_;
    sdk::MemberName txnLineId_{"TxnLineID"};
    sdk::MemberName customFieldList_{"DataExtRetList"};
    sdk::MemberName customFieldName_{"DataExtName"};
    sdk::MemberName customFieldValue_{"DataExtValue"};
    std::deque<std::string> written_;
    KeptCustomFields customFields_;
};

// The order of sort texts: letter case ignored (letters folded by Unicode's simple case folding),
// character by character, TAB before the blank, the blank before control characters and
// punctuation (by code point), those before digits, digits before letters, and characters beyond
// ASCII after the letters by the code point of their folding. A text
// sorts before every longer text it begins. No locale takes part.
//
// CollationKey gives a byte string whose plain byte order is that order, so an ordering list
// compares each entry's key with memcmp instead of decoding UTF-8 on every comparison.
std::string CollationKey(std::string_view text);
// The same order in fewer bytes: each run of blanks takes six, whatever its length, so the keys
// of padded entries stay short. Only compact keys compare with compact keys.
void AppendCompactCollationKey(std::string& key, std::string_view text);
bool SortTextLess(std::string_view a, std::string_view b);

// Compact keys made one after the other, each where it stays: in blocks that never move, so the
// keys of a long transaction are neither copied as their room grows nor zeroed before they are
// written, and a key made earlier stays valid while later ones are made.
class KeyBuffer {
public:
    // Room for `bytes` more bytes of the key being made, right after its bytes so far (which
    // move to a new block with it when the block in use has too little room left).
    char* Room(std::size_t bytes) {
        return capacity_ - used_ >= bytes ? block_ + used_ : NewBlock(bytes);
    }
    void Wrote(std::size_t bytes) { used_ += bytes; }  // of the room given
    std::string_view Key() const { return {block_ + start_, used_ - start_}; }
    // Ends the key being made and gives it; the next key starts after it.
    std::string_view EndKey() {
        const std::string_view key = Key();
        start_ = used_;
        return key;
    }

private:
    char* NewBlock(std::size_t bytes);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* block_ = nullptr;  // the last block
    std::size_t capacity_ = 0, used_ = 0;
    std::size_t start_ = 0;  // of the key being made, in block_
};

inline constexpr std::size_t KeyWidth = 200;       // keys are padded to it, longer ones kept
inline constexpr std::size_t ItemNameWidth = 132;  // item-name keys are cut or padded to it
// The position in entries and item-name keys: five digits order up to 99 999 lines by position.
inline constexpr int PositionDigits = 5;

struct CriterionRow;  // what a box's criterion text names

// Builds the SortEntry text of each of one transaction's lines, in their order: the keys, each
// padded, TAB-joined; TAB, the position, TAB, the TxnLineID. While blank items are kept,
// PrevItemNameKey carries the last item-name key from line to line, which a line without an item
// name inherits; otherwise nothing is inherited and it stays empty.
struct EntryBuilder {
    explicit EntryBuilder(const SortSettings& settings, std::string prev_item_name_key = {});

    const SortSettings& settings;
    std::string PrevItemNameKey;
    // Kept from line to line, so a run makes them once: the item-name key being made (while
    // blank items are kept), and a text beyond ASCII upper-cased.
    std::string ItemNameKey;
    std::string CasedText;

    std::string SortEntry(const LineFields& line, int position);
    // The same entry appended to `text`, so a run can build every entry in one buffer.
    void AppendSortEntry(std::string& text, const LineFields& line, int position);
    // Makes what AppendCompactCollationKey gives for the entry, without the entry's text, as the
    // key being made in `keys` (ended by the caller): a run orders its lines by these keys.
    void AppendSortKey(KeyBuffer& keys, const LineFields& line, int position);

    // Each box's criterion, found once for all lines; nullptr for an empty box.
    std::array<const CriterionRow*, SortFieldBoxes> Rows;
};

// An entry of the ordering list: the line's position in the line collection.
struct OrderedLine {
    int Position = 0;
};

enum class LineRole {
    Sorted,   // takes part in the ordering and is written anew
    Kept,     // stays in the transaction unchanged, at its place among the lines written
    Dropped,  // no item and no description while blank items are not kept: not written again
};

struct LinePlan {
    std::vector<LineRole> Roles;            // one per line element, in the transaction's order
    std::vector<LineFields> Fields;         // by position; filled for the sorted lines
    std::vector<const sdk::Object*> Lines;  // by position: a sorted line's plain line
    std::deque<std::string> WrittenTexts;   // which some of the fields view (LineReader)
    KeptCustomFields CustomFields;          // which the fields' custom fields view
    std::vector<OrderedLine> OrderingList;  // the sorted lines, ascending by their entries
};

// Decides every line's role, reads the sorted lines and orders their entries. Sets the current
// line element of CurrentTxn as it goes. A failure ends the run (services::ProcedureEnded, after
// the report).
LinePlan PlanLines(const SortSettings& settings, const qb::SdkCollection& lines);

}  // namespace sort
