#pragma once

#include <vector>

#include "control/record_types.h"

namespace densilab {

class RecordConnection;

// The baselines table and each baseline's strips (baseline_strips). A
// failure leaves its reason in the store's Error().
class BaselineTable {
 public:
  explicit BaselineTable(RecordConnection& connection) : connection_(connection) {}

  // The processor's baselines in the order made, each with its strips by id.
  std::vector<BaselineRecord> Of(RecordId processorId);
  bool Add(BaselineRecord& baseline);  // sets its id; createdAt now when empty

 private:
  RecordConnection& connection_;
};

}  // namespace densilab
