#pragma once

#include <string>

#include "control/record_types.h"
#include "record/record_writes.h"

namespace densilab {

class RecordStore;

// The changes a user makes to a recorded strip. Each is one transaction with
// its row of the change log; a text longer than kMaxRecordText is refused,
// and so is a strip that is not of the processor.

WriteOutcome SetStripNote(RecordStore& store, RecordId processorId, RecordId stripId, const std::string& note);
WriteOutcome SetStripOperator(RecordStore& store, RecordId processorId, RecordId stripId,
                              const std::string& operatorName);

// Sets a strip aside with its reason (never deleted), or brings it back. A
// strip that a baseline is computed from is refused, naming the baseline.
WriteOutcome ExcludeStrip(RecordStore& store, RecordId processorId, RecordId stripId, const std::string& reason);
WriteOutcome RestoreStrip(RecordStore& store, RecordId processorId, RecordId stripId);

}  // namespace densilab
