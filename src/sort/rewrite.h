#pragma once
// The sort engine DoSortTrans and its second half: the current transaction's lines written back
// in one modify request in the order of the ordering list, each sorted line as a new line with
// the blank lines the settings ask for; the custom fields of the old lines carried over to the
// new ones; the transaction displayed again. The status line shows each step.
//
// No line is lost. Lines that take no part in the ordering stay where they are: positions are
// counted over the transaction's line elements in their order. A kept line (or group line, with
// its members) is written at its own position with its TxnLineID, so the package keeps it as it
// is; every position of a sorted line takes, in turn, the next entry of the ordering list, which
// writes its blank lines and its line there; a dropped line's position takes nothing. So a kept
// line has as many kept and sorted lines before it as it had, and blank lines only widen the
// sorted lines' places.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qb/request.h"
#include "sort/line_keys.h"
#include "sort/sort_settings.h"

namespace sort {

// Orders and rewrites the current transaction's lines and has the package display it again.
// True when every step succeeded; False after the failing step's message.
bool DoSortTrans();

enum class WrittenAs { SortedLine, BlankLine, KeptLine, KeptGroupLine };

// One line element of the modify request, in request order.
struct RequestLine {
    WrittenAs what = WrittenAs::BlankLine;
    // The rewrite keeps what the lines it wrote view until it builds the next request.
    std::string_view ItemFullName;  // as written (cut to the member's length); a kept group's item
    // The old line's custom fields to carry over to the new line (names beginning with "Other"
    // are left out); empty for blank and kept lines, whose fields stay or never were.
    std::span<const CustomFieldValue> cfData;
};

// Begins the modify request of the current transaction and appends a line element for every
// line the plan writes, in the order above; `lines` are the transaction's line elements the plan
// was made from. False when the request could not be begun (nothing is then to be sent).
bool BuildRewriteRequest(const SortSettings& settings, const LinePlan& plan,
                         const qb::SdkCollection& lines, std::vector<RequestLine>& written);

// A custom field to copy onto a new line: its name and value, the TxnLineID the package gave
// the line, and the line's place among the returned lines (1 for the first).
struct FieldCopy {
    const CustomFieldValue* Field;
    std::string TxnLineID;
    size_t Line;
};

// The new lines' custom fields in request order, when the package returned the lines written:
// as many, and at each position a group line where a group line was written and the item
// written; nothing otherwise. On a match CurOrLineObj and CurLineObj are left at the last
// returned line; on a mismatch they stay as they were.
std::optional<std::vector<FieldCopy>> ReturnedFieldCopies(const std::vector<RequestLine>& written,
                                                          const qb::SdkCollection& returned);

}  // namespace sort
