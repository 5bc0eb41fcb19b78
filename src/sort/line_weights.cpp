#include "sort/line_weights.h"

#include <cmath>

#include "platform/forms.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "qb/request.h"
#include "qb/session.h"
#include "services/errors.h"
#include "services/numeric.h"
#include "services/trace.h"
#include "sort/adapters.h"
#include "txn/txn_kinds.h"

namespace sort {

namespace {

LineWeights& State() {
    static LineWeights state;
    return state;
}

// Weights are kept to the hundredth, a half going to the even neighbour.
double RoundHalfEven2(double value) {
    const double scaled = value * 100;
    // Values that print as an exact half (0.375 is stored a hair below it) count as the half.
    const double nearest_half = std::round(scaled * 2) / 2;
    const double target = std::fabs(scaled - nearest_half) < 1e-9 ? nearest_half : scaled;
    return std::nearbyint(target) / 100;  // the default rounding mode goes to the even neighbour
}

std::string DecimalText(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

const txn::TxnKindRow* KindOf(const sdk::Object& txn_ret) {
    for (const txn::TxnKindRow& row : txn::TxnKinds())
        if (row.ret == txn_ret.Name()) return &row;
    return nullptr;
}

}  // namespace

LineWeights& lineWeights() { return State(); }
void ResetLineWeights() { State() = LineWeights{}; }

double FillARWithLineWeights(const sdk::Object& TxnRet) {
    LineWeights& w = State();
    double total = 0;
    services::fnDebug("Fill AR With Line Weights Entered ");
    try {
        const txn::TxnKindRow* kind = KindOf(TxnRet);
        const std::string weight_field = platform::frmMain().Get("cboCFNetWeight").text;
        const std::string label = platform::frmMain().Get("cboCFItemNetWeightTotal").text;
        const qb::SdkCollection& lines = currentTxn().LineCollection;
        if (kind && lines) {  // a record of no sales kind has no line members to read
            for (const auto& element : *lines) {
                const sdk::Object* line = element->Find(kind->line_group_ret);
                if (!line) line = element->Find(kind->line_ret);
                if (!line) continue;
                const sdk::Object* fields = line->Find("DataExtRetList");
                if (!fields) continue;
                const std::string quantity_text = qb::GetQBValue(line->Find("Quantity"), true);
                const double quantity = quantity_text.empty() ? 1 : services::Val(quantity_text);
                double weight = 0;
                for (int i = 0; i < fields->Count(); ++i) {
                    const auto field = fields->GetAt(i);
                    if (qb::GetQBValue(field->Find("DataExtName")) != weight_field) continue;
                    std::string value = qb::GetQBValue(field->Find("DataExtValue"));
                    weight = services::CleanVal(value);
                }
                const double extended = RoundHalfEven2(weight * quantity);
                if (!label.empty()) {
                    const std::string txn_id = qb::GetQBValue(TxnRet.Find("TxnID"));
                    qb::recordIds().LastTxnID = txn_id;
                    w.FirstTxnLineID = qb::GetQBValue(line->Find("TxnLineID"));
                    if (w.WeightCount > static_cast<int32_t>(w.WeightRecords.size()) - 1)
                        w.WeightRecords.resize(static_cast<size_t>(w.WeightCount) + 21);
                    std::string& record = w.WeightRecords[static_cast<size_t>(w.WeightCount)];
                    record += label + "|" + DecimalText(extended) + "|0|" + txn_id + "|" +
                              w.FirstTxnLineID + "\t";
                    ++w.WeightCount;
                }
                total += extended;
            }
        }
    } catch (const std::exception& e) {
        services::RecordError(e, "Fill AR With Line Weights");
        services::PromptExit("INFO");
        return -3;
    }
    services::fnDebug("Fill AR With Line Weights Exit " + DecimalText(total));
    return total;
}

}  // namespace sort
