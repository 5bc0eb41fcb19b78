#pragma once
// The line weight totals: for the transaction being sorted, every line's extended weight (its
// quantity times the weight of one unit, held in the line custom field the settings name), one
// weight record per line in WeightRecords, and the total. Reads the current line collection.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdk/object.h"

namespace sort {

struct LineWeights {
    std::vector<std::string> WeightRecords = std::vector<std::string>(101);
    int32_t WeightCount = 0;
    std::string FirstTxnLineID;
};

LineWeights& lineWeights();
// A transaction run starts with no records and room for indexes 0 to 100.
void ResetLineWeights();

// The sum of the extended weights of the lines that carry custom fields; -3 when a failure was
// reported and answered Yes (records written before it stay).
double FillARWithLineWeights(const sdk::Object& TxnRet);

}  // namespace sort
