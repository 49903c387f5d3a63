#pragma once

#include <optional>
#include <string>

#include "control/processor_history.h"

namespace densilab {

class RecordStore;

// Reads a processor's strips, baselines and events and computes its history;
// a database failure leaves the reason in `error`.
struct HistoryLoad {
  std::optional<ProcessorHistory> history;
  std::string error;
};
HistoryLoad LoadHistory(RecordStore& store, const Processor& processor);

}  // namespace densilab
