/*
 * Judges control strips in whole thousandths of density. ComputeBaseline turns a set of strips
 * into averages, step rows and reference values, and ComputeCrossoverShift measures how far a new
 * film batch moves those values at the same steps. ControlHistory assigns each strip to a period,
 * compares it with that period's shifted reference, sets its levels, and only then marks runs
 * across the period's strips. StatusText puts the outcome in words. Days are compared as text,
 * which follows the calendar because they are written year first at fixed widths.
 */
#include "control/control.h"

#include <algorithm>
#include <set>

#include "control/run_rules.h"

namespace densilab {
namespace {

constexpr std::size_t kRows = 21;
constexpr std::size_t kMinStrips = 5;

// Rows count from 1. Row 0, the answer for a step not found, would turn into a huge index, so it
// must be ruled out before coming here.
Thousandths At(const StripDensities& d, int row) { return d[static_cast<std::size_t>(row - 1)]; }

// Base+fog is read at row 1 whatever the steps are. All three steps must have been found.
ReferenceValues ValuesAt(const StripDensities& d, const BaselineSteps& steps) {
  return {At(d, 1), At(d, steps.speed), At(d, steps.high) - At(d, steps.low)};
}

// A difference equal to a limit does not pass it: with limits 100 and 150, 100 is in control, 110
// and 150 are warnings, and 160 is out of control. The sign plays no part.
Level LevelOf(Thousandths difference, Thousandths warning, Thousandths action) {
  const Thousandths magnitude = difference < 0 ? -difference : difference;
  if (magnitude > action) return Level::OutOfControl;
  if (magnitude > warning) return Level::Warning;
  return Level::InControl;
}

IndexControl Compare(Thousandths value, Thousandths reference) {
  IndexControl c;
  c.value = value;
  c.reference = reference;
  // Levels and runs are judged on this rounded figure, not on the exact one: a difference of 104
  // becomes 100 and so stays within a limit of 100. The level itself is set later, in
  // ControlHistory.
  c.difference = RoundToHundredths(value - reference);
  return c;
}

}  // namespace

StripDensities DensitiesOf(const std::array<std::string, 21>& readings) {
  StripDensities d{};
  for (std::size_t i = 0; i < kRows; ++i) d[i] = ReadingThousandths(readings[i]);
  return d;
}

int FindNearestThousandths(const StripDensities& densities, Thousandths target, Thousandths bound,
                           SideCondition side) {
  return FindNearestRow([&densities](int row) { return At(densities, row); }, target, bound, side);
}

// Every strip passed in counts towards the averages; the excluded flag is not read here, so
// choosing the strips is up to the caller.
BaselineOutcome ComputeBaseline(const std::vector<DatedDensities>& strips,
                                const ControlSettings& settings) {
  BaselineOutcome out;
  std::set<std::string> days;
  for (const DatedDensities& s : strips) days.insert(s.day);
  if (strips.size() < kMinStrips || days.size() < kMinStrips) {
    out.refusal = "una referencia necesita al menos 5 tiras de 5 días distintos (hay " +
                  std::to_string(strips.size()) + " tiras de " + std::to_string(days.size()) +
                  " días)";
    return out;
  }
  Baseline b;
  // The set is sorted, so its first entry is the earliest day. The check above guarantees that
  // there is one.
  b.firstDay = *days.begin();
  const auto count = static_cast<std::int64_t>(strips.size());
  for (std::size_t i = 0; i < kRows; ++i) {
    Thousandths sum = 0;
    for (const DatedDensities& s : strips) sum += s.densities[i];
    // The sum is divided once, in integers: readings of 1203, 1204, 1203, 1203 and 1205 add up to
    // 6018, and a fifth of that rounds to 1204.
    b.averages[i] = RoundedQuotient(sum, count);
  }
  // Each target is also its own bound: only rows strictly nearer than it.
  b.steps.speed = FindNearestThousandths(b.averages, settings.speedTarget, settings.speedTarget,
                                         SideCondition::AnySide);
  // The side outweighs nearness: for a target of 2200, a row at 2150 is chosen over one at 2220.
  b.steps.high = FindNearestThousandths(b.averages, settings.highTarget, settings.highTarget,
                                        SideCondition::AtOrBelow);
  // Here the row must not lie below: for a target of 450, a row at 480 is chosen over one at 440.
  b.steps.low = FindNearestThousandths(b.averages, settings.lowTarget, settings.lowTarget,
                                       SideCondition::AtOrAbove);
  const auto target = [](Thousandths t) { return ThousandthsToText(t, 2); };
  // Steps that were not found come first, since the later comparisons mean something only for real
  // rows. Only the first problem is reported.
  if (b.steps.speed == 0) {
    out.refusal = "ningún paso tiene una densidad media cerca de " + target(settings.speedTarget);
  } else if (b.steps.high == 0) {
    out.refusal = "ningún paso tiene una densidad media cerca de " + target(settings.highTarget) +
                  " sin pasarla";
  } else if (b.steps.low == 0) {
    out.refusal = "ningún paso tiene una densidad media cerca de " + target(settings.lowTarget) +
                  " sin quedar por debajo";
  } else if (b.steps.speed == 1) {
    out.refusal = "el paso de velocidad sería la base más velo (fila 1)";
  } else if (b.steps.high <= b.steps.low) {
    // Equal rows are refused as well, because the contrast would then be zero for every strip.
    out.refusal = "el paso de densidad alta (" + std::to_string(b.steps.high) +
                  ") no está por encima del de densidad baja (" + std::to_string(b.steps.low) + ")";
  }
  // Must come before ValuesAt, which would index outside the array if a step were 0.
  if (!out.refusal.empty()) return out;
  b.reference = ValuesAt(b.averages, b.steps);
  out.baseline = b;
  return out;
}

// The steps have to be those of the baseline whose reference will be shifted; measured at other
// rows, the differences would not apply to it.
CrossoverOutcome ComputeCrossoverShift(const std::vector<CrossoverPair>& pairs,
                                       const BaselineSteps& steps) {
  CrossoverOutcome out;
  std::set<std::string> days;
  for (const CrossoverPair& p : pairs) {
    // Pairs are checked before they are counted, so a pair of mixed days is reported even when
    // there are also too few pairs.
    if (p.oldBatch.day != p.newBatch.day) {
      out.refusal = "cada pareja del cruce ha de ser de un mismo día (" + p.oldBatch.day + " y " +
                    p.newBatch.day + ")";
      return out;
    }
    days.insert(p.oldBatch.day);
  }
  if (pairs.size() < kMinStrips || days.size() < kMinStrips) {
    out.refusal = "un cruce necesita al menos 5 parejas de tiras de 5 días distintos";
    return out;
  }
  // Differences are summed exactly and rounded once at the end: speed differences of 20, 30, 30,
  // 20 and 30 give 130, and over five pairs a shift of 26.
  Thousandths fog = 0, speed = 0, contrast = 0;
  for (const CrossoverPair& p : pairs) {
    const ReferenceValues o = ValuesAt(p.oldBatch.densities, steps);
    const ReferenceValues n = ValuesAt(p.newBatch.densities, steps);
    fog += n.fog - o.fog;
    speed += n.speed - o.speed;
    contrast += n.contrast - o.contrast;
  }
  const auto count = static_cast<std::int64_t>(pairs.size());
  out.shift = ReferenceValues{RoundedQuotient(fog, count), RoundedQuotient(speed, count),
                              RoundedQuotient(contrast, count)};
  return out;
}

// Relies on the values of Level growing with severity.
Level StripControl::Worst() const { return std::max({fog.level, speed.level, contrast.level}); }

// Works in two passes, because a run can be judged only once all its strips have their
// differences. The periods are taken by value so they can be sorted here, while the strips keep
// their order, which is also the order of the results and of the runs.
std::vector<std::optional<StripControl>> ControlHistory(const std::vector<DatedDensities>& strips,
                                                        std::vector<ControlPeriod> periods,
                                                        const ControlSettings& settings) {
  std::sort(periods.begin(), periods.end(),
            [](const ControlPeriod& a, const ControlPeriod& b) { return a.firstDay < b.firstDay; });
  // "Before a crossover" is by day; of two on one day, the one given first.
  for (ControlPeriod& period : periods) {
    std::stable_sort(period.shifts.begin(), period.shifts.end(),
                     [](const ControlPeriod::Shift& a, const ControlPeriod::Shift& b) { return a.day < b.day; });
  }
  std::vector<std::optional<StripControl>> out(strips.size());
  std::vector<std::vector<std::size_t>> members(periods.size());
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const std::string& day = strips[i].day;
    // The crossover the strip's batch was named in, when it shifts a period.
    Batch batch = Batch::None;
    // The count of periods stands for none found; it also ends the outer search as soon as a
    // period has been chosen.
    std::size_t index = periods.size();
    std::size_t shiftsBefore = 0;
    if (strips[i].batch != Batch::None) {
      for (std::size_t p = 0; p < periods.size() && index == periods.size(); ++p) {
        const std::vector<ControlPeriod::Shift>& shifts = periods[p].shifts;
        for (std::size_t k = 0; k < shifts.size(); ++k) {
          if (shifts[k].crossover != strips[i].crossover) continue;
          batch = strips[i].batch;
          index = p;
          // With shifts A and then B in a period, an old-batch strip of B takes one shift, A, and
          // a new-batch strip takes both, even if the strip is dated before A.
          shiftsBefore = batch == Batch::New ? k + 1 : k;
          break;
        }
      }
    }
    // Also reached by a strip whose crossover matches no shift: its batch is still None here, so
    // it goes by its day and carries no batch label in the result.
    if (batch == Batch::None) {
      // The last period that has begun by this day, with the shifts dated up
      // to it.
      auto after = std::upper_bound(periods.begin(), periods.end(), day,
                                    [](const std::string& d, const ControlPeriod& p) {
                                      return d < p.firstDay;
                                    });
      // A day before the first period leaves the entry empty. With periods from 2026-01-10 and
      // 2026-03-01, the day 2026-01-09 gets none, 2026-02-28 the first and 2026-03-01 the second.
      if (after == periods.begin()) continue;
      index = static_cast<std::size_t>(after - periods.begin() - 1);
      const std::vector<ControlPeriod::Shift>& shifts = periods[index].shifts;
      shiftsBefore = static_cast<std::size_t>(
          std::find_if(shifts.begin(), shifts.end(), [&day](const ControlPeriod::Shift& s) { return s.day > day; }) -
          shifts.begin());
    }
    const ControlPeriod& period = periods[index];
    ReferenceValues reference = period.reference;
    // Shifts add up on a copy of the reference: 1200 with shifts of 26 and -10 gives 1216. The
    // period itself stays as it was for the next strip.
    for (std::size_t k = 0; k < shiftsBefore; ++k) {
      reference.fog += period.shifts[k].by.fog;
      reference.speed += period.shifts[k].by.speed;
      reference.contrast += period.shifts[k].by.contrast;
    }
    // Measured at the period's steps, not at rows sought anew on this strip, so that both sides of
    // each comparison come from the same rows.
    const ReferenceValues today = ValuesAt(strips[i].densities, period.steps);
    StripControl c{Compare(today.fog, reference.fog), Compare(today.speed, reference.speed),
                   Compare(today.contrast, reference.contrast), strips[i].excluded, batch};
    // Base+fog has one level: only a rise beyond its limit is flagged.
    c.fog.level = c.fog.difference > settings.fogLimit ? Level::OutOfControl : Level::InControl;
    c.speed.level = LevelOf(c.speed.difference, settings.warningLimit, settings.actionLimit);
    c.contrast.level = LevelOf(c.contrast.difference, settings.warningLimit, settings.actionLimit);
    out[i] = c;
    // Excluded and old-batch strips already have their values and levels by now; leaving them out
    // here only keeps them from taking part in runs.
    if (!c.excluded && batch != Batch::Old) members[index].push_back(i);
  }
  // Runs are marked period by period, so none continues into the next baseline. A crossover inside
  // a period does not break one, as each strip was already compared with its own shifted
  // reference.
  for (const std::vector<std::size_t>& period : members) {
    for (IndexControl StripControl::*index :
         {&StripControl::fog, &StripControl::speed, &StripControl::contrast}) {
      std::vector<IndexControl*> series;
      // These pointers lead into the results, so marks made through them reach the caller. They
      // stay valid because the vector has its full size from the start.
      for (std::size_t i : period) series.push_back(&((*out[i]).*index));
      const RunLimits limits = index == &StripControl::fog ? RunLimits{settings.fogLimit, true}
                                                           : RunLimits{settings.warningLimit, false};
      MarkRunRules(series, settings.runRules, limits);
    }
  }
  return out;
}

const char* LevelText(Level level) {
  switch (level) {
    case Level::InControl: return "en control";
    case Level::Warning: return "atención";
    case Level::OutOfControl: return "fuera de control";
  }
  return "";
}

const char* BatchText(Batch batch) {
  switch (batch) {
    case Batch::None: return "";
    case Batch::Old: return "lote antiguo";
    case Batch::New: return "lote nuevo";
  }
  return "";
}

std::string StatusText(const std::optional<StripControl>& control) {
  if (!control) return "sin referencia";
  // Tested before the level, so a strip set aside never shows as a warning or out of control,
  // however large its differences.
  if (control->excluded) return "apartada";
  std::string text = LevelText(control->Worst());
  // The rule of the first index it fired on, base+fog, IV, IC: the index's
  // own column (and the chart) tells which.
  for (const IndexControl* index : {&control->fog, &control->speed, &control->contrast}) {
    // Returns at the first index that ends a run, so one rule at most is named even when several
    // fired.
    if (index->endsTrend) return text + ", " + index->rule;
  }
  return text;
}

}  // namespace densilab
