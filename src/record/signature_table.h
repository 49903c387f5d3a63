#pragma once

#include <vector>

#include "control/record_types.h"

namespace densilab {

class RecordConnection;

// The signatures table: each physicist's signature of a processor's period.
// Rows are only ever appended. A failure leaves its reason in the store's
// Error().
class SignatureTable {
 public:
  explicit SignatureTable(RecordConnection& connection) : connection_(connection) {}

  // Appends one, inside the caller's transaction: an empty signedAt is now,
  // the role always the store's Role(). Sets its id.
  bool Add(SignatureRecord& signature);
  // In the order signed (oldest first): of one processor, or of all with 0.
  std::vector<SignatureRecord> Of(RecordId processorId);

 private:
  RecordConnection& connection_;
};

}  // namespace densilab
