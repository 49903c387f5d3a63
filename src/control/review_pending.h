#pragma once

#include <string>
#include <vector>

#include "control/processor_history.h"
#include "control/signed_changes.h"

namespace densilab {

// What waits for a physicist's review in one processor: the days from the
// end of its last signed period (any meaning; from its first strip when it
// has none) to `today`, and what they hold that a reviewer must read; and the
// signed periods changed since they were signed and not signed again.
struct PendingReview {
  std::string fromDay;  // empty: no days wait (none yet, or all signed)
  std::string toDay;
  std::vector<std::size_t> strips;         // every strip of those days (indices into the history)
  std::vector<std::size_t> needingAction;  // of them, those that need an action
  int withoutAction = 0;                   // of those, how many have none written
  std::vector<std::size_t> flagged;        // counted strips a run rule flagged
  std::vector<std::size_t> setAside;       // with their reasons
  std::vector<std::string> missingDays;    // working days without a counted strip
  std::vector<std::size_t> baselines;      // periods (of history.periods) beginning in those days
  std::vector<std::size_t> crossovers;     // film batch crossovers (of history.events) in those days
  std::vector<SignatureReview> changedSignatures;  // signed periods changed after their signature
  bool Empty() const { return strips.empty() && missingDays.empty() && changedSignatures.empty(); }
};
PendingReview PendingFor(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                         const std::vector<ChangeRecord>& changes, const std::string& today);

// The counts of PendingFor alone, for a view that shows only them: how many
// strips wait, and how many of them need an action and have none written.
struct PendingTally {
  int strips = 0;
  int withoutAction = 0;
};
PendingTally PendingTallyFor(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                             const std::string& today);

// The same for the days a reviewer chose, `fromDay` to `toDay`, signed or
// not: what they hold, and the signed periods sharing a day with them changed
// since (working days without a strip counted up to `today`).
PendingReview PeriodReview(const ProcessorHistory& history, const std::vector<SignatureRecord>& signatures,
                           const std::vector<ChangeRecord>& changes, const std::string& fromDay,
                           const std::string& toDay, const std::string& today);

// "pendiente de revisión: 23 tiras, 2 sin acción".
std::string PendingCountsText(const PendingReview& pending);
std::string PendingCountsText(int strips, int withoutAction);
// The counts alone, "23 tiras, 2 sin acción", under a heading that says what they are.
std::string PendingCounts(int strips, int withoutAction);

}  // namespace densilab
