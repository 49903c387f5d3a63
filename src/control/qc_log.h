#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/processor_history.h"

namespace densilab {

// What the QC log reads off a processor's history: the corrective actions and
// whether they worked, the working days without a strip, and the overview of
// one processor.

// A counted strip in "atención" or worse asks for an action (its note); the
// action stays open until a later counted strip of the processor is in
// control, which verifies it. A strip without a reference, an excluded strip
// or a trend alone asks for nothing; an excluded strip never verifies. `noted` is set for every
// strip with a note, whatever its state.
enum class ActionState { None, Open, Verified };
struct StripAction {
  ActionState state = ActionState::None;
  bool noted = false;       // the strip has a note: the action was written down
  RecordId verifiedBy = 0;  // the strip that verified it
  std::string verifiedAt;   // that strip's time
};
// One per strip of the history, in its order.
std::vector<StripAction> CorrectiveActions(const ProcessorHistory& history);

// "acción abierta", "acción verificada por la tira N, dd/mm/aaaa", "" when
// no action is needed; and "sin acción registrada" whenever an action is
// needed (open or verified) and the strip has no note: the missing record
// is what must show, the verification stays in the StripAction.
std::string ActionText(const StripAction& action);

// The working days from `fromDay` to `toDay` (both "2026-12-22", inclusive)
// on which the processor has no counted strip, from its first strip on (the
// days before its record begins are no gap; a processor without any strip
// misses every one); none when either is not a day or `fromDay` is after
// `toDay`.
std::vector<std::string> MissingDays(const ProcessorHistory& history, const std::string& fromDay,
                                     const std::string& toDay);

// ISO weekday of a day "2026-12-22": 1 Monday to 7 Sunday; 0 for a text that
// is not a day.
int IsoWeekday(const std::string& day);

// One processor at a glance, as the overview and `status` show it.
struct ProcessorOverview {
  std::string name;
  bool hasStrips = false;                // any strip, counted or set aside
  std::optional<StripRecord> lastStrip;  // the latest counted strip
  std::optional<StripControl> lastControl;
  bool worksToday = false;
  bool todaysStripMissing = false;  // works today and has no counted strip today
  int openActions = 0;              // strips in "atención" or worse whose action is open
  int withoutNote = 0;              // of those, how many have no note
};
ProcessorOverview OverviewOf(const ProcessorHistory& history, const std::string& today);

// The same from a history of the processor's newest strips, from `newestFrom`
// on; the strips before it are only the older ones its baselines and
// crossovers are computed from. None unless those newest strips decide the
// overview exactly as the whole history would: today's strips among them,
// and the latest counted strip with the strips its trends look back on, and
// a strip in control that closes every earlier action.
std::optional<ProcessorOverview> OverviewOfNewest(const ProcessorHistory& partial, std::size_t newestFrom,
                                                  const std::string& today);

}  // namespace densilab
