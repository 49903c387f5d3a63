/*
 * Turns signatures, change records and pending items into the Spanish lines a reviewer reads. The
 * builders are stacked: DayAndMinute and ShownDay write the dates, SignatureLine adds who signed
 * and the counts, and the listings place those lines under one another by depth. A signature's
 * counts are the ones kept in its record, not counted again. PendingLines resolves the indices in
 * a PendingReview, so it has to be given the history they were taken from.
 */
#include "control/review_texts.h"

#include "control/qc_log.h"
#include "control/review_period.h"

namespace densilab {
namespace {

// Running past the end of the text counts as a failure, so a short string gives false and is not
// read beyond its end.
bool Digits(const std::string& text, std::size_t at, std::size_t count) {
  for (std::size_t i = at; i < at + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// "2026-12-01", and with "THH:MM" after it.
bool IsDay(const std::string& at) {
  // The length test comes first so that at[4] and at[7] exist. The shape alone is checked, not the
  // calendar: 2026-13-45 passes.
  return at.size() >= 10 && Digits(at, 0, 4) && at[4] == '-' && Digits(at, 5, 2) && at[7] == '-' && Digits(at, 8, 2);
}
bool IsMinute(const std::string& at) {
  return IsDay(at) && at.size() >= 16 && at[10] == 'T' && Digits(at, 11, 2) && at[13] == ':' && Digits(at, 14, 2);
}

std::string StripHead(const StripRecord& strip) {
  return "tira " + std::to_string(strip.id) + ", " + DayAndMinute(strip.takenAt);
}

std::string RulesOf(const StripControl& control) {
  std::string rules;
  for (const IndexControl* index : {&control.fog, &control.speed, &control.contrast}) {
    // A strip in the middle of a run can have inTrend without endsTrend, and then its index adds
    // no text; two indexes that fired are joined as "first; second".
    if (!index->endsTrend || index->rule.empty()) continue;
    rules += (rules.empty() ? "" : "; ") + index->rule;
  }
  return rules;
}

}  // namespace

std::string DayAndMinute(const std::string& at) {
  // For 2027-01-05T10:30:00 the five characters from position 11 are 10:30, and the seconds are
  // dropped; ShownDay ignores what follows the day.
  if (IsMinute(at)) return ShownDay(at) + " " + at.substr(11, 5);
  return IsDay(at) ? ShownDay(at) : at;
}

std::string SignatureCountsText(const SignatureRecord& s) {
  return "tiras " + std::to_string(s.strips) + ", necesitan acción " + std::to_string(s.needingAction) +
         ", sin acción " + std::to_string(s.withoutAction) + ", días sin tira " + std::to_string(s.missingDays);
}

std::string SignatureLine(const SignatureRecord& s) {
  std::string who = s.name;
  std::string account = s.login;
  // A login and a role give "jlopez, rol X", a role alone "rol X", and with neither the
  // parentheses are left out below. The std::string is needed because two plain literals cannot be
  // added.
  if (!s.role.empty()) account += (account.empty() ? "" : ", ") + std::string("rol ") + s.role;
  if (!account.empty()) who += " (" + account + ")";
  std::string line = std::string(SignatureMeaningCode(s.meaning)) + " por " + who + ", " + DayAndMinute(s.signedAt) +
                     ", del " + ShownDay(s.fromDay) + " al " + ShownDay(s.toDay) + ": " + SignatureCountsText(s);
  if (!s.comment.empty()) line += "; comentario: " + s.comment;
  return line;
}

std::string ChangeLine(const ChangeRecord& c) {
  return DayAndMinute(c.at) + "  " + c.who + (c.role.empty() ? "" : " (" + c.role + ")") + "  " + c.subject + "  " +
         c.field + ": «" + c.oldValue + "» → «" + c.newValue + "»";
}

std::string ChangedSignatureText(const SignatureReview& review) {
  const SignatureRecord& s = review.signature;
  const std::size_t n = review.changes.size();
  return std::string(kChangedAfterSigning) + " (" + SignatureMeaningCode(s.meaning) + " del " + ShownDay(s.fromDay) +
         " al " + ShownDay(s.toDay) + "): " + std::to_string(n) + (n == 1 ? " cambio" : " cambios");
}

std::string SignedLine(const std::string& processor, const SignatureRecord& signature) {
  return "Firmado: " + processor + ", " + SignatureLine(signature);
}

std::string OverlapLine(const std::string& processor, const SignatureRecord& earlier) {
  return "Aviso: " + processor + " ya tenía una firma que se solapa con esta, " + SignatureLine(earlier) +
         ". Se guardan las dos; vale la más reciente.";
}

std::string WithoutStripsLine(const std::string& processor) {
  return "Sin tiras en el periodo, no se firma: " + processor;
}

std::vector<ReviewLine> SignatureReviewLines(const SignatureReview& review) {
  std::vector<ReviewLine> out = {{0, SignatureLine(review.signature)}};
  if (!review.Changed()) return out;
  out.push_back({1, std::string(kChangedAfterSigning) + ":"});
  for (const ChangeRecord& c : review.changes) out.push_back({2, ChangeLine(c)});
  return out;
}

std::string PendingHeadLine(const ProcessorHistory& history, const PendingReview& pending) {
  // The test is on the days, not the strips: waiting days without a strip still get their counts,
  // as "0 tiras, 0 sin acción".
  if (pending.fromDay.empty()) return history.processor.name + ": nada pendiente de revisión";
  return history.processor.name + ": " + PendingCountsText(pending) + " (del " + ShownDay(pending.fromDay) + " al " +
         ShownDay(pending.toDay) + ")";
}

std::vector<ReviewLine> PendingLines(const ProcessorHistory& history, const PendingReview& pending) {
  std::vector<ReviewLine> out;
  const auto item = [&out](std::string text) { out.push_back({1, std::move(text)}); };
  const std::vector<StripAction> actions = CorrectiveActions(history);
  for (std::size_t i : pending.needingAction) {
    // control[i] is dereferenced directly, so each index in needingAction and flagged must have a
    // control entry; the set-aside strips are written from their exclusion text instead.
    item(StripHead(history.strips[i]) + ": " + LevelText(history.control[i]->Worst()) + "; " + ActionText(actions[i]));
  }
  for (std::size_t i : pending.flagged) item(StripHead(history.strips[i]) + ": " + RulesOf(*history.control[i]));
  for (std::size_t i : pending.setAside) {
    item(StripHead(history.strips[i]) + ": apartada: " + history.strips[i].exclusion);
  }
  if (!pending.missingDays.empty()) {
    std::string days = "días de trabajo sin tira:";
    for (std::size_t i = 0; i < pending.missingDays.size(); ++i) {
      days += (i == 0 ? " " : ", ") + ShownDay(pending.missingDays[i]);
    }
    item(days);
  }
  for (std::size_t i : pending.baselines) {
    const BaselinePeriod& period = history.periods[i];
    item("referencia " + std::to_string(history.BaselineNumber(period.record.id)) + " desde el " +
         ShownDay(period.baseline.firstDay) +
         (period.record.reason.empty() ? std::string(", sin motivo") : ": " + period.record.reason));
  }
  for (std::size_t i : pending.crossovers) {
    const EventRecord& e = history.events[i];
    item("suceso " + std::to_string(history.EventNumber(e.id)) + ", " + DayAndMinute(e.at) + ": " +
         EventKindText(e.kind) + (e.text.empty() ? std::string() : ": " + e.text));
  }
  // Heading and signature share one line at depth 1 here, so the changes go at depth 2, as they do
  // in SignatureReviewLines, where the signature stands at 0 and the heading at 1.
  for (const SignatureReview& review : pending.changedSignatures) {
    item(std::string(kChangedAfterSigning) + ": " + SignatureLine(review.signature));
    for (const ChangeRecord& c : review.changes) out.push_back({2, ChangeLine(c)});
  }
  return out;
}

}  // namespace densilab
