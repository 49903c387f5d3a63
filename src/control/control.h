#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qc/nearest_reading.h"
#include "control/run_rules.h"
#include "control/thousandths.h"

namespace densilab {

// The densities of one strip, rows 1 to 21 at indices 0 to 20, in thousandths.
using StripDensities = std::array<Thousandths, 21>;

StripDensities DensitiesOf(const std::array<std::string, 21>& readings);

// A processor's targets and limits, in thousandths: the usual
// processor-control procedure by default.
struct ControlSettings {
  Thousandths speedTarget = 1200;  // speed step: nearest 1.20
  Thousandths highTarget = 2200;   // high-density step: nearest 2.20, at or below
  Thousandths lowTarget = 450;     // low-density step: nearest 0.45, at or above
  Thousandths warningLimit = 100;  // "atención" beyond +-0.10
  Thousandths actionLimit = 150;   // "fuera de control" beyond +-0.15
  Thousandths fogLimit = 30;       // base+fog: "fuera de control" more than 0.03 above
  // The run rules in force, by number (see RunRule): the first three unless
  // set.
  std::array<bool, 4> runRules{true, true, true, false};
  friend bool operator==(const ControlSettings&, const ControlSettings&) = default;
};

// The run rules of a control chart, each on the differences in hundredths
// of one index within one baseline period, counted strips only.
enum class RunRule {
  Trend4 = 1,           // 4 successive strips each rising, or each falling, strictly
  SameSide7 = 2,        // 7 successive strips on the same side of the centre (0 breaks the run)
  TwoOfThreeWarning = 3,  // 2 of 3 successive strips beyond the warning limit on the same side
  Trend6 = 4,           // 6 successive strips each rising, or each falling; a tie breaks the run
};

struct BaselineSteps {
  int speed = 0;
  int high = 0;
  int low = 0;
  friend bool operator==(const BaselineSteps&, const BaselineSteps&) = default;
};

struct ReferenceValues {
  Thousandths fog = 0;
  Thousandths speed = 0;
  Thousandths contrast = 0;  // D(high) - D(low)
  friend bool operator==(const ReferenceValues&, const ReferenceValues&) = default;
};

// Which batch of a film batch crossover a strip was named in, whatever its
// day: the old batch is judged against the reference in force before the
// crossover, the new batch against the shifted one. A strip named in no
// crossover follows its day.
enum class Batch { None, Old, New };

// One strip as the control sees it: its calendar day ("2026-12-22") and its
// densities.
struct DatedDensities {
  std::string day;
  StripDensities densities{};
  bool excluded = false;  // set aside: compared, but no part of trends
  // The crossover the strip was named in (the `crossover` of its shift) and
  // its batch there: an old-batch strip is judged without that shift and
  // takes no place in the runs, a new-batch one with it, on any pair day.
  Batch batch = Batch::None;
  std::int64_t crossover = 0;
};

struct Baseline {
  std::string firstDay;  // the earliest day among its strips
  StripDensities averages{};
  BaselineSteps steps;
  ReferenceValues reference;
};

// A baseline from at least 5 strips of 5 different days: the average density
// of each row, the steps found on the averages by the rule of
// FindNearestReading, and the reference values. A refusal carries its reason
// in Spanish.
struct BaselineOutcome {
  std::optional<Baseline> baseline;
  std::string refusal;
};
BaselineOutcome ComputeBaseline(const std::vector<DatedDensities>& strips,
                                const ControlSettings& settings);

// FindNearestReading on densities in thousandths: the row nearest `target`
// among those strictly nearer than `bound` and on the given side; the lower
// row wins a tie; 0 when none qualifies.
int FindNearestThousandths(const StripDensities& densities, Thousandths target, Thousandths bound,
                           SideCondition side);

// A film batch crossover: pairs of strips of one day, old batch and new.
struct CrossoverPair {
  DatedDensities oldBatch;
  DatedDensities newBatch;
};
// The mean differences new - old at the baseline's steps, to the thousandth:
// what the reference values shift by. At least 5 pairs, each of one day, on
// 5 different days; a refusal carries its reason.
struct CrossoverOutcome {
  std::optional<ReferenceValues> shift;
  std::string refusal;
};
CrossoverOutcome ComputeCrossoverShift(const std::vector<CrossoverPair>& pairs,
                                       const BaselineSteps& steps);

// An excluded strip keeps its values, differences and levels, computed
// against its period so it can be drawn apart, but is marked `excluded`: it
// has no trend flags, takes no place in a trend run, and StatusText gives
// "apartada" for it. Whatever counts strips (status, actions, the
// overview) skips it; Worst() still says how far off it was.
struct StripControl {
  IndexControl fog;
  IndexControl speed;
  IndexControl contrast;
  bool excluded = false;
  Batch batch = Batch::None;  // "lote antiguo" / "lote nuevo": named in a crossover
  Level Worst() const;
  bool Trend() const { return fog.endsTrend || speed.endsTrend || contrast.endsTrend; }
};

// A baseline period: from its first day until the day before the next
// period's first day, with the shifts of the crossovers inside it.
struct ControlPeriod {
  std::string firstDay;
  BaselineSteps steps;
  ReferenceValues reference;
  struct Shift {
    std::string day;
    ReferenceValues by;
    std::int64_t crossover = 0;  // which crossover it is (its event's id): what a strip's batch names
  };
  std::vector<Shift> shifts;
};

// The control of each strip, given in the order of the record (time, then
// file name), against the period it falls in; none for a strip before every
// period ("sin referencia"). Periods in any order. A trend run passes over
// an excluded strip as if it were not there.
// A strip of neither batch takes the shifts dated up to its day. A strip
// named in a crossover's batch belongs to that crossover's period whatever
// its day, and takes the shifts before that crossover (by day), and that
// crossover's own shift only when of the new batch; a batch naming no shift
// is ignored.
std::vector<std::optional<StripControl>> ControlHistory(const std::vector<DatedDensities>& strips,
                                                        std::vector<ControlPeriod> periods,
                                                        const ControlSettings& settings);

// "en control", "atención", "fuera de control".
const char* LevelText(Level level);
// "lote antiguo", "lote nuevo", or "" for a strip named in no crossover.
const char* BatchText(Batch batch);
// The status of a strip as printed: its level, then ", " and the rule that
// fired on it ("atención, tendencia: 7 seguidas por encima del centro"; of
// the three indices, the first that fired, base+fog, IV, IC), "apartada"
// for an excluded strip, or "sin referencia" (also for an excluded strip
// before every period: its reason is shown apart).
std::string StatusText(const std::optional<StripControl>& control);

}  // namespace densilab
