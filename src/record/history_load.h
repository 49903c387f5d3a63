#pragma once

#include <optional>
#include <string>

#include "control/processor_history.h"
#include "control/qc_log.h"

namespace densilab {

class RecordStore;

// Reads a processor's strips, baselines and events and computes its history;
// a database failure leaves the reason in `error`.
struct HistoryLoad {
  std::optional<ProcessorHistory> history;
  std::string error;
};
HistoryLoad LoadHistory(RecordStore& store, const Processor& processor);

// The processor's overview on `today`, from its whole history (the strips
// without a recorded action count however old they are), with what waits
// for the physicist's review as `review pending` counts it. With `kept`,
// the history it was computed from is left there, for a caller that shows it.
struct OverviewLoad {
  std::optional<ProcessorOverview> overview;
  std::string error;
};
OverviewLoad LoadOverview(RecordStore& store, const Processor& processor, const std::string& today,
                          std::optional<ProcessorHistory>* kept = nullptr);
// The same for a history already read: its signatures are read for what
// waits for review.
OverviewLoad OverviewWithReview(RecordStore& store, const ProcessorHistory& history, const std::string& today);

}  // namespace densilab
