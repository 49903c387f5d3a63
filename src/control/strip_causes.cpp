/*
 * Finds the likely causes of a strip's deviation by matching its differences from the baseline
 * against the rows of a table. CausesOf asks NeedsCauses first, then has PatternOf build the
 * pattern, with StripCourse and UniformShift for its course and shift, and passes it to
 * MatchCauses. The text functions at the end word the result as a heading, a numbered list or
 * lines for a note. Differences are whole thousandths, so every limit compares exactly.
 */
#include "control/strip_causes.h"

#include <algorithm>
#include <cstdlib>

namespace densilab {
namespace {

constexpr Thousandths kStillNear = 30;   // the strip before a jump: near the centre
constexpr Thousandths kJump = 50;        // a jump: this much further out in one strip
constexpr Thousandths kDrift = 30;       // a drift: this much further out over three steps
constexpr Thousandths kDriftStep = 40;   // ... none of them more than this
// How far a step may go back towards the centre and still belong to a drift.
constexpr Thousandths kRepeatability = 10;
// How far one density may lie from the mean shift, which itself must reach kShiftAtLeast.
constexpr Thousandths kShiftTolerance = 20;
constexpr Thousandths kShiftAtLeast = 30;

Thousandths Abs(Thousandths v) { return v < 0 ? -v : v; }

// An empty list holds for any difference, so a row limits only the indexes it has conditions for.
bool Matches(const std::vector<IndexCondition>& conditions, Thousandths difference) {
  return std::all_of(conditions.begin(), conditions.end(),
                     [difference](const IndexCondition& c) { return c.Holds(difference); });
}

}  // namespace

Course StripCourse(const std::vector<Thousandths>& before, Thousandths now) {
  if (before.empty() || now == 0) return Course::Any;
  // Multiplied by `side`, a move outwards is positive above and below the centre alike. From -20
  // to -75 gives -1 * (-55) = 55, a jump.
  const Thousandths side = now > 0 ? 1 : -1;
  const Thousandths last = before.back();
  if (Abs(last) <= kStillNear && side * (now - last) >= kJump) return Course::Sudden;
  if (before.size() < 3) return Course::Any;
  Thousandths previous = before[before.size() - 3];
  const Thousandths start = previous;
  // The last turn, k == size, stands for `now`. With 10, 22, 35 before and 45 now, the steps are
  // 12, 13 and 10 and the total 35, a drift.
  for (std::size_t k = before.size() - 2; k <= before.size(); ++k) {
    const Thousandths value = k == before.size() ? now : before[k];
    const Thousandths step = side * (value - previous);
    if (step > kDriftStep || step < -kRepeatability) return Course::Any;
    previous = value;
  }
  return side * (now - start) >= kDrift ? Course::Gradual : Course::Any;
}

bool UniformShift(const StripDensities& strip, const StripDensities& averages) {
  Thousandths sum = 0;
  for (std::size_t r = 0; r < strip.size(); ++r) sum += strip[r] - averages[r];
  const Thousandths mean = RoundedQuotient(sum, static_cast<std::int64_t>(strip.size()));
  if (Abs(mean) < kShiftAtLeast) return false;
  for (std::size_t r = 0; r < strip.size(); ++r) {
    // Measured from the mean, not from zero: with a mean shift of 40, each density may have moved
    // by 20 to 60.
    if (Abs(strip[r] - averages[r] - mean) > kShiftTolerance) return false;
  }
  return true;
}

LikelyCauses MatchCauses(const CausesTable& table, const StripPattern& pattern) {
  LikelyCauses out;
  for (const CausesRow& row : table.rows) {
    if (!Matches(row.fog, pattern.fog) || !Matches(row.speed, pattern.speed) ||
        !Matches(row.contrast, pattern.contrast)) {
      continue;
    }
    // A row with Any accepts every course, but a strip whose course is Any matches only such rows.
    if (row.course != Course::Any && row.course != pattern.course) continue;
    // One way only: a row that does not ask for a uniform shift still matches a strip that has
    // one.
    if (row.uniformShift && !pattern.uniformShift) continue;
    if (!row.name.empty()) out.patterns.push_back(row.name);
    for (const std::string& cause : row.causes) {
      if (std::find(out.causes.begin(), out.causes.end(), cause) == out.causes.end()) out.causes.push_back(cause);
    }
  }
  return out;
}

bool NeedsCauses(const std::optional<StripControl>& control) {
  return control && !control->excluded && control->batch != Batch::Old &&
         (control->Worst() != Level::InControl || control->Trend());
}

// `index` must be valid, as strips and control are read in parallel. A strip without control gives
// the default pattern.
StripPattern PatternOf(const ProcessorHistory& history, std::size_t index) {
  StripPattern p;
  const std::optional<StripControl>& c = history.control[index];
  if (!c) return p;
  p.fog = c->fog.difference;
  p.speed = c->speed.difference;
  p.contrast = c->contrast.difference;
  const StripRecord& strip = history.strips[index];
  const BaselinePeriod* period = nullptr;
  for (const BaselinePeriod& candidate : history.periods) {
    // The last period begun by the strip's day wins, which relies on the periods being in time
    // order.
    if (candidate.baseline.firstDay <= strip.Day()) period = &candidate;
  }
  // The course of the index furthest out, over the counted strips of its period.
  IndexControl StripControl::*furthest = &StripControl::speed;
  for (IndexControl StripControl::*i : {&StripControl::fog, &StripControl::contrast}) {
    if (Abs(((*c).*i).difference) > Abs(((*c).*furthest).difference)) furthest = i;
  }
  // The course looks at most three counted strips back: they are taken from
  // this strip backwards, down to the period's first day (the strips are in
  // time order), so a long history costs no more than a short one.
  constexpr std::size_t kCourseStrips = 3;
  std::vector<Thousandths> before;
  // The test comes before the decrement, so index 0 ends the loop at once and the unsigned `k` is
  // not used after wrapping.
  for (std::size_t k = index; k-- > 0 && before.size() < kCourseStrips;) {
    // Differences from another baseline have another centre and cannot be compared with these.
    if (period && history.strips[k].Day() < period->baseline.firstDay) break;
    const std::optional<StripControl>& earlier = history.control[k];
    // Strips skipped here do not use up one of the three places; the search goes further back.
    if (!earlier || earlier->excluded || earlier->batch == Batch::Old) continue;
    before.push_back(((*earlier).*furthest).difference);
  }
  // Collected newest first, while StripCourse expects the oldest first.
  std::reverse(before.begin(), before.end());
  p.course = StripCourse(before, ((*c).*furthest).difference);
  if (period) p.uniformShift = UniformShift(DensitiesOf(strip.readings), period->baseline.averages);
  return p;
}

LikelyCauses CausesOf(const ProcessorHistory& history, std::size_t index, const CausesTable& table) {
  if (!NeedsCauses(history.control[index])) return {};
  LikelyCauses causes = MatchCauses(table, PatternOf(history, index));
  // Set even if no row matched, which tells that case from a strip that needs no causes.
  causes.needed = true;
  return causes;
}

std::string CausesHeading(const LikelyCauses& causes) {
  std::string text = kCausesHeading;
  for (std::size_t i = 0; i < causes.patterns.size(); ++i) text.append(i == 0 ? " — " : "; ").append(causes.patterns[i]);
  return text + ":";
}

std::string CausesText(const LikelyCauses& causes) {
  if (causes.Empty()) return std::string(kCausesHeading) + ": ningún patrón de la tabla coincide";
  std::string text = CausesHeading(causes);
  // Appended piece by piece: GCC 12 at -O3 warns (falsely) on a literal
  // added to a temporary string.
  for (std::size_t i = 0; i < causes.causes.size(); ++i) {
    text.append("\n").append(std::to_string(i + 1)).append(". ").append(causes.causes[i]);
  }
  return text;
}

std::string NoteWithCauses(const std::string& note, const LikelyCauses& causes) {
  if (causes.Empty()) return note;
  std::string text = note;
  // A note that already ends in a line break gets one more, any other two, so one blank line
  // follows either way.
  if (!text.empty()) text += text.back() == '\n' ? "\n" : "\n\n";
  for (std::size_t i = 0; i < causes.causes.size(); ++i) {
    text.append(i == 0 ? "" : "\n").append("Revisar: ").append(causes.causes[i]);
  }
  return text;
}

}  // namespace densilab
