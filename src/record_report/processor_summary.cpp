/*
 * Sums up one processor over a span of days, both ends included, for the first page of the report.
 * SummaryOf lists the strips that need an action, then walks every strip to count it and gather
 * its differences, which SpreadOf turns into mean and deviation. Strips, controls and actions
 * share one index.
 */
#include "record_report/processor_summary.h"

#include <cmath>

#include "control/qc_log.h"

namespace densilab {
namespace {

// No differences leave both values empty, and a single one gives a mean only. For 10, 20 and 30
// the mean is 20, the squares sum to 200, and the root of 200 / 2 gives a deviation of 10.
ProcessorSummary::Spread SpreadOf(const std::vector<Thousandths>& differences) {
  ProcessorSummary::Spread spread;
  if (differences.empty()) return spread;
  Thousandths sum = 0;
  for (const Thousandths d : differences) sum += d;
  const auto count = static_cast<std::int64_t>(differences.size());
  spread.mean = RoundToHundredths(RoundedQuotient(sum, count));
  if (count < 2) return spread;
  // The exact mean, not the rounded one, for the squares.
  const double mean = double(sum) / double(count);
  double squares = 0;
  for (const Thousandths d : differences) squares += (double(d) - mean) * (double(d) - mean);
  // Already in thousandths: rounded as a count, not read as a density.
  spread.deviation = RoundToHundredths(static_cast<Thousandths>(std::llround(std::sqrt(squares / double(count - 1)))));
  return spread;
}

}  // namespace

ProcessorSummary SummaryOf(const ProcessorHistory& history, const std::string& fromDay,
                           const std::string& toDay, const std::string& lastDueDay, const CausesTable& causes) {
  ProcessorSummary summary;
  const std::vector<StripAction> actions = CorrectiveActions(history);
  for (const std::size_t i : StripsNeedingAction(history, fromDay, toDay)) {
    const StripRecord& s = history.strips[i];
    summary.needingAction.push_back(
        {s.id, s.takenAt, history.control[i]->Worst(), s.note, ActionText(actions[i]), CausesOf(history, i, causes)});
  }
  std::vector<Thousandths> fog, speed, contrast;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const StripRecord& s = history.strips[i];
    // Days compare as text, which follows the calendar when written year, month, day.
    if (s.Day() < fromDay || s.Day() > toDay) continue;
    ++summary.strips;
    if (s.Excluded()) {
      ++summary.excluded;
      continue;
    }
    const std::optional<StripControl>& c = history.control[i];
    // Without a control the strip counts in the total alone, so the levels need not add up to it.
    if (!c) continue;
    switch (c->Worst()) {
      case Level::InControl: ++summary.inControl; break;
      case Level::Warning: ++summary.warning; break;
      case Level::OutOfControl: ++summary.outOfControl; break;
    }
    fog.push_back(c->fog.difference);
    speed.push_back(c->speed.difference);
    contrast.push_back(c->contrast.difference);
  }
  // Days not yet due are left out. A period that starts after the last due day keeps zero missing
  // days.
  const std::string last = std::min(toDay, lastDueDay);
  if (fromDay <= last) summary.missingDays = int(MissingDays(history, fromDay, last).size());
  summary.fog = SpreadOf(fog);
  summary.speed = SpreadOf(speed);
  summary.contrast = SpreadOf(contrast);
  return summary;
}

}  // namespace densilab
