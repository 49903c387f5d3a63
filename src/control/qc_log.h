#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/processor_history.h"

namespace densilab {

// What the QC log reads off a processor's history: the corrective actions and
// whether they worked, the working days without a strip, and the overview of
// one processor.

// A counted strip in "atención" or worse asks for an action (its note). The
// next counted strip judges it: in control with no run rule firing, it
// verifies it; still beyond the warning limit, the action was not effective
// (and that strip needs its own); in control but on a trend, the action waits
// for the first later strip that is neither. An action is open until a later
// counted strip in control with no run rule firing closes it, whatever the
// strips between: one judged not effective stays open while the one after it
// does. A strip without a reference, an excluded strip or a trend alone asks
// for nothing; an excluded strip never judges. `noted` is set for every strip
// with a note, whatever its state.
enum class ActionState { None, Open, Pending, NotEffective, Verified };
struct StripAction {
  ActionState state = ActionState::None;
  bool noted = false;       // the strip has a note: the action was written down
  bool open = false;        // needs an action and nothing has closed it yet
  RecordId verifiedBy = 0;  // Verified: the strip that verified it
  std::string verifiedAt;   // that strip's time
  RecordId judgedBy = 0;    // Pending, NotEffective: the next counted strip, on a trend or still off
  Level judgedLevel = Level::InControl;  // that strip's level
  std::string closedAt;     // the time of the strip that closed it; empty while open
};
// One per strip of the history, in its order.
std::vector<StripAction> CorrectiveActions(const ProcessorHistory& history);

// "acción abierta", "acción pendiente de verificar: la tira N sigue en
// tendencia", "acción no eficaz: la tira N sigue fuera de control" (or "sigue
// en atención"), "acción verificada por la tira N, dd/mm/aaaa", "" when no
// action is needed; and "sin acción registrada" whenever an action is needed
// and the strip has no note: the missing record is what must show, the
// verdict stays in the StripAction.
std::string ActionText(const StripAction& action);

// Whether a strip asks for an action: counted, with a reference, beyond the
// warning or the action limit.
bool NeedsAction(const ProcessorHistory& history, std::size_t strip);

// Whether a run rule flagged a strip: counted, and a rule fired on one of its
// indices.
bool FlaggedByRule(const ProcessorHistory& history, std::size_t strip);

// The strips from `fromDay` to `toDay` (both "2026-12-22", inclusive) that
// need an action, in the record's order.
std::vector<std::size_t> StripsNeedingAction(const ProcessorHistory& history, const std::string& fromDay,
                                             const std::string& toDay);

// The working days from `fromDay` to `toDay` (both "2026-12-22", inclusive)
// on which the processor has no counted strip, from its first strip on (the
// days before its record begins are no gap; a processor without any strip
// misses every one); none when either is not a day or `fromDay` is after
// `toDay`.
std::vector<std::string> MissingDays(const ProcessorHistory& history, const std::string& fromDay,
                                     const std::string& toDay);

// The day after "2026-12-22" ("2026-12-23"); empty for a text that is not a day.
std::string DayAfter(const std::string& day);

// ISO weekday of a day "2026-12-22": 1 Monday to 7 Sunday; 0 for a text that
// is not a day.
int IsoWeekday(const std::string& day);

// The days from `fromDay` to `toDay` (both "2026-12-22"): 0 on the same day,
// negative when `toDay` comes first; nullopt when either is not a day.
std::optional<int> DaysBetween(const std::string& fromDay, const std::string& toDay);

// What a processor's month holds so far, from its first day to today: what
// asks for a reader's eye on the overview.
struct MonthCounts {
  int needingAction = 0;  // counted strips that need an action (NeedsAction)
  int withoutNote = 0;    // of them, those with no action written
  int notEffective = 0;   // of them, those whose written action the next strip judged not effective
  int flagged = 0;        // counted strips a run rule flagged
  int missingDays = 0;    // working days without a counted strip, today included (MissingDays)
};

// One processor at a glance, as the overview and `status` show it.
struct ProcessorOverview {
  std::string name;
  bool hasStrips = false;                // any strip, counted or set aside
  std::optional<StripRecord> lastStrip;  // the latest counted strip
  std::optional<StripControl> lastControl;
  bool worksToday = false;
  bool todaysStripMissing = false;  // works today and has no counted strip today
  int openActions = 0;              // strips whose action is open (CorrectiveActions)
  int withoutNote = 0;              // strips of the whole record that need an action and have no note
  MonthCounts month;                // today's month, from its first day to today
  // The baseline in force today (the latest whose first day has come): its
  // first day, empty for none, its number (history.BaselineNumber) and its
  // age in days from that first day.
  std::string baselineDay;
  int baselineNumber = 0;
  int baselineAgeDays = 0;
  // What waits for the physicist's review (PendingFor): its strips and how
  // many of them need an action and have none written. Filled where the
  // signatures are read (the record's overview load), zero until then.
  int pendingStrips = 0;
  int pendingWithoutAction = 0;
};
ProcessorOverview OverviewOf(const ProcessorHistory& history, const std::string& today);

}  // namespace densilab
