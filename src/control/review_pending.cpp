#include "control/review_pending.h"

#include "control/qc_log.h"

namespace densilab {

PendingReview PendingFor(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                         const std::vector<ChangeRecord>& changes, const std::string& today) {
  PendingReview out;
  for (SignatureReview& review : ReviewSignatures(history, signatures, changes)) {
    if (review.Changed()) out.changedSignatures.push_back(std::move(review));
  }
  std::string signedUntil;
  for (const SignatureRecord& s : signatures) {
    if (s.processorId == history.processor.id && s.toDay > signedUntil) signedUntil = s.toDay;
  }
  std::string from = signedUntil.empty() ? std::string() : DayAfter(signedUntil);
  if (signedUntil.empty() && !history.strips.empty()) from = history.strips.front().Day();
  if (from.empty() || from > today) return out;
  out.fromDay = from;
  out.toDay = today;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const StripRecord& strip = history.strips[i];
    if (strip.Day() < from || strip.Day() > today) continue;
    out.strips.push_back(i);
    if (strip.Excluded()) out.setAside.push_back(i);
    if (FlaggedByRule(history, i)) out.flagged.push_back(i);
  }
  const std::vector<StripAction> actions = CorrectiveActions(history);
  out.needingAction = StripsNeedingAction(history, from, today);
  for (std::size_t i : out.needingAction) out.withoutAction += actions[i].noted ? 0 : 1;
  out.missingDays = MissingDays(history, from, today);
  for (std::size_t i = 0; i < history.periods.size(); ++i) {
    const std::string& first = history.periods[i].baseline.firstDay;
    if (first >= from && first <= today) out.baselines.push_back(i);
  }
  for (std::size_t i = 0; i < history.events.size(); ++i) {
    const EventRecord& e = history.events[i];
    const std::string day = e.at.substr(0, 10);
    if (e.kind == EventKind::FilmCrossover && day >= from && day <= today) out.crossovers.push_back(i);
  }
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
