#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "control/control.h"
#include "control/record_types.h"

namespace densilab {

// A baseline as it applies: its period, the values computed afresh from its
// strips, and the crossovers that shift it.
struct BaselinePeriod {
  BaselineRecord record;
  Baseline baseline;
  std::vector<ControlPeriod::Shift> shifts;
};

// Everything the record knows of one processor, with every control value
// computed afresh from the readings.
struct ProcessorHistory {
  Processor processor;
  std::vector<StripRecord> strips;                  // the record's order
  std::vector<std::optional<StripControl>> control;  // one per strip
  std::vector<BaselinePeriod> periods;              // by first day
  std::vector<EventRecord> events;
  // Baselines or crossovers that no longer compute, and baselines that hold
  // an excluded strip (computed without it).
  std::vector<std::string> problems;
  // The processor's own numbers, 1, 2, ...: what every view shows ("R2",
  // "Referencia 2", "S3"), where a database id is of the whole record.
  std::map<RecordId, int> baselineNumbers;
  std::map<RecordId, int> eventNumbers;
  int BaselineNumber(RecordId id) const;
  int EventNumber(RecordId id) const;
};

// A processor's baselines numbered 1, 2, ... by first day (the earliest day
// among its strips that count), then creation, then id; its events by time,
// then id.
std::map<RecordId, int> BaselineNumbers(const std::vector<BaselineRecord>& baselines,
                                        const std::vector<StripRecord>& strips);
std::map<RecordId, int> EventNumbers(const std::vector<EventRecord>& events);

// The strips the baselines or the film batch crossovers name, by id: each of
// their readings makes a baseline or a shift.
std::set<RecordId> NamedStrips(const std::vector<BaselineRecord>& baselines, const std::vector<EventRecord>& events);
// The readings (0 to 20, ascending) that ComputeHistory reads off the other
// strips: base+fog and the steps of each baseline that computes from the
// named strips (`named`, each whole), in force or not.
std::vector<std::size_t> ControlReadings(const std::vector<BaselineRecord>& baselines,
                                         const std::vector<StripRecord>& named, const ControlSettings& settings);

// Every control value of a processor, computed from its stored values.
ProcessorHistory ComputeHistory(Processor processor, std::vector<StripRecord> strips,
                                std::vector<BaselineRecord> baselines,
                                std::vector<EventRecord> events);

// The strips a new baseline is suggested from: the first strip of each of the
// first 5 days after the latest new chemistry, new film or maintenance event
// (or from the start); fewer when the record has fewer days. Excluded strips
// are passed over.
std::vector<RecordId> SuggestBaselineStrips(const std::vector<StripRecord>& strips,
                                            const std::vector<EventRecord>& events);

// A film batch crossover on `day`: the k-th old-batch strip of each day
// paired with the k-th new-batch strip of that day, in the record's order (a
// day with unequal numbers of each is refused), and the mean shift of all the
// pairs on the baseline in force that day. An excluded strip is refused. A
// refusal says why;
// `shiftRefused` when the pairs exist but do not make a crossover (too few,
// too few days).
struct CrossoverPlan {
  std::vector<std::pair<RecordId, RecordId>> pairs;
  const BaselinePeriod* period = nullptr;
  ReferenceValues shift;
  std::string refusal;
  bool shiftRefused = false;
};
CrossoverPlan PlanCrossover(const ProcessorHistory& history, const std::string& day,
                            const std::vector<RecordId>& oldBatch, const std::vector<RecordId>& newBatch);

// The counted strips of the days from `from` to `to`, both included, in the
// record's order: a day range leaves set-aside strips out, as the suggestion does.
std::vector<RecordId> BaselineStripsOfDays(const std::vector<StripRecord>& strips, const std::string& from,
                                           const std::string& to);

// Why these strips cannot be chosen for a new baseline: one set aside,
// named with its reason; empty when none is.
std::string SetAsideBaselineStripRefusal(const std::vector<StripRecord>& chosen);

// A baseline from the given strips of the processor, computed as the record
// would, with its refusal when it cannot be one. Excluded strips are left
// out (a refusal names them).
BaselineOutcome BaselineFromStrips(const std::vector<StripRecord>& strips,
                                   const ControlSettings& settings);

}  // namespace densilab
