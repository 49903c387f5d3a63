#include "record/history_load.h"

#include "control/review_pending.h"
#include "record/record_store.h"

namespace densilab {

HistoryLoad LoadHistory(RecordStore& store, const Processor& processor) {
  HistoryLoad out;
  std::vector<StripRecord> strips = store.Strips().Of(processor.id);
  if (!store.Error().empty()) {
    out.error = store.Error();
    return out;
  }
  std::vector<BaselineRecord> baselines = store.Baselines().Of(processor.id);
  if (!store.Error().empty()) {
    out.error = store.Error();
    return out;
  }
  std::vector<EventRecord> events = store.Events().Of(processor.id);
  if (!store.Error().empty()) {
    out.error = store.Error();
    return out;
  }
  out.history = ComputeHistory(processor, std::move(strips), std::move(baselines), std::move(events));
  return out;
}

OverviewLoad LoadOverview(RecordStore& store, const Processor& processor, const std::string& today,
                          std::optional<ProcessorHistory>* kept) {
  // The whole history: every strip that needs an action and has no note
  // counts, however old, so no cut of the newest strips can decide it.
  OverviewLoad out;
  HistoryLoad whole = LoadHistory(store, processor);
  if (!whole.history) {
    out.error = whole.error;
    return out;
  }
  out = OverviewWithReview(store, *whole.history, today);
  if (kept != nullptr && out.overview) *kept = std::move(whole.history);
  return out;
}

OverviewLoad OverviewWithReview(RecordStore& store, const ProcessorHistory& history, const std::string& today) {
  OverviewLoad out;
  // The counts need the signed periods alone: what changed since a
  // signature (the change log) is no part of them.
  const std::vector<SignatureRecord> signatures = store.Signatures().Of(history.processor.id);
  if (!store.Error().empty()) {
    out.error = store.Error();
    return out;
  }
  ProcessorOverview overview = OverviewOf(history, today);
  // What `review pending` lists, counted by the same rule.
  const PendingTally pending = PendingTallyFor(history, signatures, today);
  overview.pendingStrips = pending.strips;
  overview.pendingWithoutAction = pending.withoutAction;
  out.overview = std::move(overview);
  return out;
}

}  // namespace densilab
