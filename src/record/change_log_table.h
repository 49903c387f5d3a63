#pragma once

#include <string>
#include <vector>

#include "control/record_types.h"

namespace densilab {

class RecordConnection;

// The change log (change_log): who changed what, when, from what to what.
// Rows are only ever appended. A failure leaves its reason in the store's
// Error().
class ChangeLogTable {
 public:
  explicit ChangeLogTable(RecordConnection& connection) : connection_(connection) {}

  // Appends a row, inside the caller's transaction. An empty `at` is now, an
  // empty `who` the store's Actor() ("desconocido" when none); the role is
  // always the store's Role(). Sets its id.
  bool Add(ChangeRecord& change);
  // The log in the order written (newest last): of one processor, or of all
  // with 0; between two days, both included, an empty day unbounded.
  std::vector<ChangeRecord> Of(RecordId processorId, const std::string& fromDay, const std::string& toDay);

 private:
  RecordConnection& connection_;
};

}  // namespace densilab
