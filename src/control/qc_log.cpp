/*
 * Turns a processor's computed history into what its quality log reports: the corrective action
 * each strip asks for and how it turned out, the working days left without a strip, and a summary
 * of the processor. The judgements rest on whether a strip counts and whether it has control
 * values, to which NeedsAction adds the level and FlaggedByRule the run rules. CorrectiveActions
 * walks the strips once, backwards, and OverviewOf reads its result by the same index as the
 * strips. The strips must come in time order, since later and latest are judged by position.
 */
#include "control/qc_log.h"

#include "control/calendar_day.h"

#include <algorithm>

#include <chrono>
#include <set>

namespace densilab {
namespace {

bool Counted(const ProcessorHistory& history, std::size_t i) { return !history.strips[i].Excluded(); }

// The result is a reference into `history`, or to the shared empty value when `control` is shorter
// than `strips`. Callers keep it only while the history lives. An index past the end thus reads as
// a strip without a reference.
const std::optional<StripControl>& ControlOf(const ProcessorHistory& history, std::size_t i) {
  static const std::optional<StripControl> none;
  return i < history.control.size() ? history.control[i] : none;
}

// In control, but a run rule fired on it: it verifies nothing yet.
bool OnTrendInControl(const ProcessorHistory& history, std::size_t i) {
  const std::optional<StripControl>& control = ControlOf(history, i);
  return control && control->Trend() && control->Worst() == Level::InControl;
}

// The days from `fromDay` to `toDay` (both parsed as days, so compared as
// texts) that have a counted strip.
std::set<std::string> CountedDays(const ProcessorHistory& history, const std::string& fromDay,
                                  const std::string& toDay) {
  std::set<std::string> days;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const std::string& at = history.strips[i].takenAt;
    // Only the first 10 characters are compared. Whole, "2026-12-22T08:15:00" would sort after a
    // `toDay` of "2026-12-22" and the last day would be lost.
    if (Counted(history, i) && at.compare(0, 10, fromDay) >= 0 && at.compare(0, 10, toDay) <= 0) {
      days.insert(at.substr(0, 10));
    }
  }
  return days;
}

}  // namespace

// Take three strips: A beyond the warning limit, B in control on a trend, C in control with no
// trend. C is met first and becomes `next`, `decisive` and `closing`; B then replaces only `next`.
// At A, `next` is on a trend, so `decisive` judges: A is verified by C and closed at C's time.
std::vector<StripAction> CorrectiveActions(const ProcessorHistory& history) {
  const std::size_t n = history.strips.size();
  std::vector<StripAction> out(n);
  // Walked from the end, knowing at each step the next counted strip with a
  // reference, the first later one that is not in control on a trend (it
  // judges an action the strips on a trend left waiting), and the first later
  // one in control with no trend (it closes every action before it): the
  // whole history takes one pass.
  std::optional<std::size_t> next, decisive, closing;
  for (std::size_t i = n; i-- > 0;) {
    StripAction& action = out[i];
    action.noted = !history.strips[i].note.empty();
    if (!Counted(history, i) || !ControlOf(history, i)) continue;
    if (NeedsAction(history, i)) {
      // Closing is apart from the verdict: an action whose next strip is also off is NotEffective,
      // yet not open once a later strip is in control with no trend.
      action.open = !closing;
      if (closing) action.closedAt = history.strips[*closing].takenAt;
      const std::optional<std::size_t> judge = next && OnTrendInControl(history, *next) ? decisive : next;
      if (!next) {
        action.state = ActionState::Open;
      } else if (!judge) {
        action.state = ActionState::Pending;
      } else if (!NeedsAction(history, *judge)) {
        action.state = ActionState::Verified;
        action.verifiedBy = history.strips[*judge].id;
        action.verifiedAt = history.strips[*judge].takenAt;
      } else {
        action.state = ActionState::NotEffective;
      }
      if (action.state == ActionState::Pending || action.state == ActionState::NotEffective) {
        // Pending names the strip on a trend that keeps the action waiting, NotEffective the one
        // that judged it. Either has control values, because only strips past the check at the top
        // of the loop are ever remembered.
        const std::size_t by = action.state == ActionState::Pending ? *next : *judge;
        action.judgedBy = history.strips[by].id;
        action.judgedLevel = ControlOf(history, by)->Worst();
      }
    }
    // Updated after the strip's own action is settled, so that no strip judges or closes itself.
    next = i;
    if (!OnTrendInControl(history, i)) decisive = i;
    if (!OnTrendInControl(history, i) && !NeedsAction(history, i)) closing = i;
  }
  return out;
}

std::string ActionText(const StripAction& action) {
  const auto id = [](RecordId strip) { return std::to_string(strip); };
  // The missing note is settled before any verdict is worded, so the second switch sees only
  // actions that were written down.
  switch (action.state) {
    case ActionState::None: return "";
    case ActionState::Open:
    case ActionState::Pending:
    case ActionState::NotEffective:
    case ActionState::Verified:
      if (!action.noted) return "sin acción registrada";
      break;
  }
  switch (action.state) {
    case ActionState::Open: return "acción abierta";
    case ActionState::Pending:
      return "acción pendiente de verificar: la tira " + id(action.judgedBy) + " sigue en tendencia";
    case ActionState::NotEffective:
      return "acción no eficaz: la tira " + id(action.judgedBy) +
             (action.judgedLevel == Level::OutOfControl ? " sigue fuera de control" : " sigue en atención");
    default: break;
  }
  // Only Verified gets here. "2026-12-22T08:15:00" is shown as "22/12/2026"; a text shorter than a
  // day is shown as it is.
  const std::string& at = action.verifiedAt;
  std::string date = at.size() >= 10 ? at.substr(8, 2) + "/" + at.substr(5, 2) + "/" + at.substr(0, 4) : at;
  return "acción verificada por la tira " + id(action.verifiedBy) + ", " + date;
}

bool NeedsAction(const ProcessorHistory& history, std::size_t strip) {
  const std::optional<StripControl>& control = ControlOf(history, strip);
  // The comparison needs the values of Level to rise with severity.
  return Counted(history, strip) && control && control->Worst() >= Level::Warning;
}

bool FlaggedByRule(const ProcessorHistory& history, std::size_t strip) {
  const std::optional<StripControl>& control = ControlOf(history, strip);
  return Counted(history, strip) && control && control->Trend();
}

std::vector<std::size_t> StripsNeedingAction(const ProcessorHistory& history, const std::string& fromDay,
                                             const std::string& toDay) {
  // These are positions in `history.strips`, not ids, so they also index the result of
  // CorrectiveActions.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const std::string day = history.strips[i].Day();
    if (day >= fromDay && day <= toDay && NeedsAction(history, i)) out.push_back(i);
  }
  return out;
}

std::vector<std::string> MissingDays(const ProcessorHistory& history, const std::string& fromDay,
                                     const std::string& toDay) {
  std::vector<std::string> missing;
  const auto from = ParseDay(fromDay);
  const auto to = ParseDay(toDay);
  if (!from || !to) return missing;
  // The record of a processor begins with its first strip: the days before
  // it are no gap in its QC. A processor without any strip misses them all.
  const auto first = history.strips.empty() ? from : ParseDay(history.strips.front().Day());
  const std::set<std::string> counted = CountedDays(history, fromDay, toDay);
  // The first strip sets the start even when it is excluded. With `fromDay` after `toDay` the loop
  // never runs.
  for (std::chrono::sys_days day = first ? std::max(*from, *first) : *from; day <= *to;
       day += std::chrono::days{1}) {
    const unsigned weekday = std::chrono::weekday{day}.iso_encoding();
    if (!history.processor.workingDays.Works(int(weekday))) continue;
    std::string text = DayText(day);
    if (!counted.count(text)) missing.push_back(std::move(text));
  }
  return missing;
}

std::string DayAfter(const std::string& day) {
  const auto parsed = ParseDay(day);
  // Adding to the parsed day carries over month and year ends: "2026-12-31" gives "2027-01-01".
  return parsed ? DayText(*parsed + std::chrono::days{1}) : std::string();
}

int IsoWeekday(const std::string& day) {
  const auto parsed = ParseDay(day);
  return parsed ? int(std::chrono::weekday{*parsed}.iso_encoding()) : 0;
}

std::optional<int> DaysBetween(const std::string& fromDay, const std::string& toDay) {
  const auto from = ParseDay(fromDay);
  const auto to = ParseDay(toDay);
  if (!from || !to) return std::nullopt;
  return int((*to - *from).count());
}

ProcessorOverview OverviewOf(const ProcessorHistory& history, const std::string& today) {
  ProcessorOverview o;
  o.name = history.processor.name;
  o.hasStrips = !history.strips.empty();
  // A `today` that is not a day has weekday 0, which Works refuses, so no strip is reported
  // missing for it.
  o.worksToday = history.processor.workingDays.Works(IsoWeekday(today));
  bool todaysStrip = false;
  const std::vector<StripAction> actions = CorrectiveActions(history);
  // From the end, so the first counted strip met is the latest one.
  for (std::size_t i = history.strips.size(); i-- > 0;) {
    if (!Counted(history, i)) continue;
    const StripRecord& strip = history.strips[i];
    if (!o.lastStrip) {
      o.lastStrip = strip;
      o.lastControl = ControlOf(history, i);
    }
    todaysStrip = todaysStrip || strip.takenAt.compare(0, 10, today) == 0;
    if (actions[i].open) ++o.openActions;
    // The missing record shows until someone writes it, however old.
    if (actions[i].state != ActionState::None && !actions[i].noted) ++o.withoutNote;
  }
  o.todaysStripMissing = o.worksToday && !todaysStrip;
  // The month so far: from its first day to today.
  const std::string monthStart = today.size() >= 10 ? today.substr(0, 8) + "01" : today;
  for (std::size_t i : StripsNeedingAction(history, monthStart, today)) {
    ++o.month.needingAction;
    if (!actions[i].noted) ++o.month.withoutNote;
    // Only a written action counts here, so a strip adds to `withoutNote` or to `notEffective`,
    // never to both.
    if (actions[i].noted && actions[i].state == ActionState::NotEffective) ++o.month.notEffective;
  }
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const std::string day = history.strips[i].Day();
    if (day >= monthStart && day <= today && FlaggedByRule(history, i)) ++o.month.flagged;
  }
  o.month.missingDays = int(MissingDays(history, monthStart, today).size());
  // The periods come by first day, so the first one from the end that has begun is in force. With
  // first days 2026-12-01 and 2027-01-01 and today 2026-12-22, the ages are 21 and -10: the later
  // one is passed over and the age is 21.
  for (std::size_t i = history.periods.size(); i-- > 0;) {
    const std::optional<int> age = DaysBetween(history.periods[i].baseline.firstDay, today);
    if (!age || *age < 0) continue;
    o.baselineDay = history.periods[i].baseline.firstDay;
    o.baselineNumber = history.BaselineNumber(history.periods[i].record.id);
    o.baselineAgeDays = *age;
    break;
  }
  return o;
}

}  // namespace densilab
