/*
 * Gathers what a reviewer still has to look at in one processor's history, or what a chosen range
 * of days holds. PendingFrom fixes the first unsigned day from the signatures; FillItems then
 * walks strips, periods and events and stores indices into the history, so a result must be read
 * beside the same history. The tally uses the same start day but counts without building lists.
 * Days are compared as text, which orders them correctly because they are written year, month,
 * day.
 */
#include "control/review_pending.h"

#include <algorithm>

#include "control/qc_log.h"

namespace densilab {

namespace {

// What days `from` to `to` hold for a reviewer; working days without a strip
// only up to `today`.
void FillItems(const ProcessorHistory& history, const std::string& from, const std::string& to,
               const std::string& today, PendingReview& out) {
  out.fromDay = from;
  out.toDay = to;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const StripRecord& strip = history.strips[i];
    if (strip.Day() < from || strip.Day() > to) continue;
    out.strips.push_back(i);
    if (strip.Excluded()) out.setAside.push_back(i);
    if (FlaggedByRule(history, i)) out.flagged.push_back(i);
  }
  // The actions are indexed by strip, as history.strips is, so an index from StripsNeedingAction
  // finds its own action here.
  const std::vector<StripAction> actions = CorrectiveActions(history);
  out.needingAction = StripsNeedingAction(history, from, to);
  for (std::size_t i : out.needingAction) out.withoutAction += actions[i].noted ? 0 : 1;
  out.missingDays = MissingDays(history, from, std::min(to, today));
  for (std::size_t i = 0; i < history.periods.size(); ++i) {
    const std::string& first = history.periods[i].baseline.firstDay;
    if (first >= from && first <= to) out.baselines.push_back(i);
  }
  for (std::size_t i = 0; i < history.events.size(); ++i) {
    const EventRecord& e = history.events[i];
    const std::string day = e.at.substr(0, 10);
    if (e.kind == EventKind::FilmCrossover && day >= from && day <= to) out.crossovers.push_back(i);
  }
}

// The first day that waits for review: the day after the last signed
// period, or the first strip's without any; empty when none waits by `today`.
std::string PendingFrom(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                        const std::string& today) {
  std::string signedUntil;
  for (const SignatureRecord& s : signatures) {
    // The latest end wins whatever the order of the list; the empty start value sorts before any
    // day, so the first signature found replaces it.
    if (s.processorId == history.processor.id && s.toDay > signedUntil) signedUntil = s.toDay;
  }
  std::string from = signedUntil.empty() ? std::string() : DayAfter(signedUntil);
  if (signedUntil.empty() && !history.strips.empty()) from = history.strips.front().Day();
  // Signed up to today, 2027-01-05, gives 2027-01-06, which lies ahead, so nothing waits; signed
  // up to 2026-12-31 leaves 2027-01-01 onwards.
  if (from > today) from.clear();
  return from;
}

}  // namespace

PendingReview PendingFor(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                         const std::vector<ChangeRecord>& changes, const std::string& today) {
  PendingReview out;
  // Set before the early return, since a signed period can have changed even when no days wait.
  out.changedSignatures = StandingChanges(ReviewSignatures(history, signatures, changes));
  const std::string from = PendingFrom(history, signatures, today);
  if (from.empty()) return out;
  FillItems(history, from, today, today, out);
  return out;
}

PendingTally PendingTallyFor(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                             const std::string& today) {
  PendingTally out;
  const std::string from = PendingFrom(history, signatures, today);
  if (from.empty()) return out;
  // FillItems' strips and their actions without a note, counted in one pass.
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const StripRecord& strip = history.strips[i];
    // compare reads just the first ten characters of takenAt, the day, so no string is built per
    // strip; both ends are included.
    if (strip.takenAt.compare(0, 10, from) < 0 || strip.takenAt.compare(0, 10, today) > 0) continue;
    ++out.strips;
    if (strip.note.empty() && NeedsAction(history, i)) ++out.withoutAction;
  }
  return out;
}

PendingReview PeriodReview(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                           const std::vector<ChangeRecord>& changes, const std::string& fromDay,
                           const std::string& toDay, const std::string& today) {
  PendingReview out;
  for (SignatureReview& review : StandingChanges(ReviewSignatures(history, signatures, changes))) {
    // Two ranges share a day when each begins no later than the other ends: one signed from
    // 2026-12-01 to 2026-12-31 meets a chosen 2026-12-31 to 2027-01-05 on the 31st.
    if (review.signature.fromDay <= toDay && review.signature.toDay >= fromDay) {
      out.changedSignatures.push_back(std::move(review));
    }
  }
  if (fromDay <= toDay) FillItems(history, fromDay, toDay, today, out);
  return out;
}

std::string PendingCountsText(const PendingReview& pending) {
  return PendingCountsText(int(pending.strips.size()), pending.withoutAction);
}

std::string PendingCountsText(int strips, int withoutAction) {
  return "pendiente de revisión: " + PendingCounts(strips, withoutAction);
}

std::string PendingCounts(int strips, int withoutAction) {
  return std::to_string(strips) + (strips == 1 ? " tira, " : " tiras, ") + std::to_string(withoutAction) +
         " sin acción";
}

}  // namespace densilab
