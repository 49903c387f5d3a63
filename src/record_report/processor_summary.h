#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/causes_table.h"
#include "control/processor_history.h"
#include "control/strip_causes.h"

namespace densilab {

// One processor over a period, as the first page of the report of every
// processor sums it up. Counted strips are those not set aside; the levels
// count only those with a reference.
struct ProcessorSummary {
  int strips = 0;    // every strip of the period
  int excluded = 0;  // of those, set aside
  int missingDays = 0;
  int inControl = 0;
  int warning = 0;
  int outOfControl = 0;
  // A strip that needs an action: beyond the warning or the action limit.
  struct ActionStrip {
    RecordId id = 0;
    std::string takenAt;
    Level level = Level::Warning;
    std::string note;
    std::string action;  // ActionText: its verdict, or "sin acción registrada"
    LikelyCauses causes;  // of its pattern, from the table given
  };
  std::vector<ActionStrip> needingAction;  // in the record's order
  // Mean and (sample) standard deviation of each difference, in thousandths
  // rounded to hundredths; none without a strip (the deviation: without two).
  struct Spread {
    std::optional<Thousandths> mean;
    std::optional<Thousandths> deviation;
  };
  Spread fog, speed, contrast;
};

// `lastDueDay` ("2026-11-16"): the last day a strip is due by, for the
// working days without one. `causes`: the table the strips' likely causes
// come from (none from an empty one).
ProcessorSummary SummaryOf(const ProcessorHistory& history, const std::string& fromDay,
                           const std::string& toDay, const std::string& lastDueDay,
                           const CausesTable& causes = {});

}  // namespace densilab
