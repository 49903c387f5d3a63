#pragma once

#include <string>
#include <vector>

#include "control/processor_history.h"

namespace densilab {

// What the strips table and `strips` may be narrowed to, every criterion
// set holding at once; none set keeps every strip.
struct StripFilter {
  // What still asks something of the user: a counted strip that needs an
  // action and has no note or whose action is still open (not yet
  // verified), or one a run rule flagged that has no note. A strip set
  // aside asks for nothing.
  bool attention = false;
  bool needsAction = false;  // counted, with a reference, beyond the warning limit (NeedsAction)
  bool withoutNote = false;
  bool flagged = false;  // a run rule fired on it
  bool setAside = false;
  std::string operatorName = {};  // who read it, ignoring case, accents and the blanks around; empty: anyone
  std::string noteText = {};      // found in its note, ignoring case and accents; empty: any note
  bool Empty() const;
};

// Whether each strip of the history passes the filter: one per strip, in
// the history's order.
std::vector<bool> StripsPassing(const ProcessorHistory& history, const StripFilter& filter);

// A text as the filter compares it: lower case, and a, e, i, o, u without
// their accents or diaeresis ("ÁGUA Ñ" -> "agua ñ"); other bytes as they are.
std::string SearchFolded(const std::string& text);

}  // namespace densilab
