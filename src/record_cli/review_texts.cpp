/*
 * Writes signatures, change rows and pending review items as Spanish text. SignatureLine and
 * ChangeLine each build one line without its newline; PrintSignatureReview and PrintPending call
 * them and add indentation and line ends. Names, comments, reasons and changed values pass through
 * OneLineText first, because the output holds one item a line. A PendingReview mostly holds
 * positions in the vectors of a ProcessorHistory, not records, so both arguments of PrintPending
 * must come from the same state of the history.
 */
#include "record_cli/review_texts.h"

#include "control/qc_log.h"
#include "control/review_period.h"
#include "record_cli/one_line_text.h"
#include "record_report/report_dates.h"

namespace densilab {
namespace {

std::string Minute(const std::string& at) { return ReportMinute(at).toStdString(); }

std::string StripHead(const StripRecord& strip) {
  return "tira " + std::to_string(strip.id) + ", " + Minute(strip.takenAt);
}

// Joins the rules of the indexes whose trend ends at this strip, in the order fog, speed,
// contrast. A rule on an index without endsTrend is left out: with rules on all three but
// endsTrend only on fog and contrast, the result is "A; C".
std::string RulesOf(const StripControl& control) {
  std::string rules;
  for (const IndexControl* index : {&control.fog, &control.speed, &control.contrast}) {
    if (!index->endsTrend || index->rule.empty()) continue;
    rules += (rules.empty() ? "" : "; ") + index->rule;
  }
  return rules;
}

}  // namespace

std::string SignatureLine(const SignatureRecord& s) {
  std::string who = OneLineText(s.name);
  std::string account = OneLineText(s.login);
  // The account is built before its parentheses so that either half may be missing: login and role
  // give "(jlopez, rol X)", a role alone "(rol X)", and with neither the name stands without
  // parentheses.
  if (!s.role.empty()) account += (account.empty() ? "" : ", ") + std::string("rol ") + OneLineText(s.role);
  if (!account.empty()) who += " (" + account + ")";
  std::string line = std::string(SignatureMeaningCode(s.meaning)) + " por " + who + ", " + Minute(s.signedAt) +
                     ", del " + ShownDay(s.fromDay) + " al " + ShownDay(s.toDay) + ": tiras " + std::to_string(s.strips) +
                     ", necesitan acción " + std::to_string(s.needingAction) + ", sin acción " +
                     std::to_string(s.withoutAction) + ", días sin tira " + std::to_string(s.missingDays);
  if (!s.comment.empty()) line += "; comentario: " + OneLineText(s.comment);
  return line;
}

std::string ChangeLine(const ChangeRecord& c) {
  return Minute(c.at) + "  " + OneLineText(c.who) + (c.role.empty() ? "" : " (" + OneLineText(c.role) + ")") + "  " +
         OneLineText(c.subject) + "  " + OneLineText(c.field) + ": «" + OneLineText(c.oldValue) + "» → «" +
         OneLineText(c.newValue) + "»";
}

void PrintSignatureReview(std::ostream& out, const SignatureReview& review, const std::string& indent) {
  out << indent << SignatureLine(review.signature) << "\n";
  if (!review.Changed()) return;
  out << indent << "  " << kChangedAfterSigning << ":\n";
  for (const ChangeRecord& c : review.changes) out << indent << "    " << ChangeLine(c) << "\n";
}

void PrintPending(std::ostream& out, const ProcessorHistory& history, const PendingReview& pending) {
  out << OneLineText(history.processor.name) << ": ";
  // An empty fromDay only changes this first line. The loops below still run, so a signature whose
  // period changed is listed even when nothing is pending.
  if (pending.fromDay.empty()) {
    out << "nada pendiente de revisión";
  } else {
    out << PendingCountsText(pending) << " (del " << ShownDay(pending.fromDay) << " al " << ShownDay(pending.toDay)
        << ")";
  }
  out << "\n";
  // CorrectiveActions is indexed like history.strips, so one index i reaches the strip, its
  // control and its action.
  const std::vector<StripAction> actions = CorrectiveActions(history);
  for (std::size_t i : pending.needingAction) {
    // The control is dereferenced without a test: needingAction and flagged must hold only strips
    // that have one.
    const StripControl& control = *history.control[i];
    out << "  " << StripHead(history.strips[i]) << ": " << LevelText(control.Worst()) << "; "
        << ActionText(actions[i]) << "\n";
  }
  for (std::size_t i : pending.flagged) {
    out << "  " << StripHead(history.strips[i]) << ": " << RulesOf(*history.control[i]) << "\n";
  }
  for (std::size_t i : pending.setAside) {
    out << "  " << StripHead(history.strips[i]) << ": apartada: " << OneLineText(history.strips[i].exclusion) << "\n";
  }
  if (!pending.missingDays.empty()) {
    out << "  días de trabajo sin tira:";
    for (std::size_t i = 0; i < pending.missingDays.size(); ++i) {
      out << (i == 0 ? " " : ", ") << ShownDay(pending.missingDays[i]);
    }
    out << "\n";
  }
  // These indexes point into history.periods, and those of crossovers into history.events, not
  // into the strips.
  for (std::size_t i : pending.baselines) {
    const BaselinePeriod& period = history.periods[i];
    out << "  referencia " << history.BaselineNumber(period.record.id) << " desde el "
        << ShownDay(period.baseline.firstDay)
        << (period.record.reason.empty() ? std::string(", sin motivo") : ": " + OneLineText(period.record.reason))
        << "\n";
  }
  for (std::size_t i : pending.crossovers) {
    const EventRecord& e = history.events[i];
    out << "  suceso " << history.EventNumber(e.id) << ", " << Minute(e.at) << ": " << EventKindText(e.kind)
        << (e.text.empty() ? std::string() : ": " + OneLineText(e.text)) << "\n";
  }
  for (const SignatureReview& review : pending.changedSignatures) {
    out << "  " << kChangedAfterSigning << ": " << SignatureLine(review.signature) << "\n";
    for (const ChangeRecord& c : review.changes) out << "    " << ChangeLine(c) << "\n";
  }
}

}  // namespace densilab
