#pragma once

#include <string>
#include <vector>

#include "control/processor_history.h"
#include "control/signed_changes.h"

namespace densilab {

class RecordStore;

// A processor's signatures, each with the rows of the change log that changed
// its period after it was signed; a database failure leaves the reason in
// `error`.
struct ReviewLoad {
  std::vector<SignatureRecord> signatures;  // in the order signed
  std::vector<ChangeRecord> changes;        // the processor's whole change log
  std::vector<SignatureReview> reviews;     // one per signature
  std::string error;
};
ReviewLoad LoadReview(RecordStore& store, const ProcessorHistory& history);

}  // namespace densilab
