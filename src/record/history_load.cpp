#include "record/history_load.h"

#include <map>
#include <set>

#include "control/review_pending.h"
#include "record/record_store.h"

namespace densilab {
namespace {

// Whether the store's last read failed, its error then taken into `out`.
template <typename Load>
bool Failed(RecordStore& store, Load& out) {
  if (store.Error().empty()) return false;
  out.error = store.Error();
  return true;
}

}  // namespace

HistoryLoad LoadHistory(RecordStore& store, const Processor& processor) {
  HistoryLoad out;
  std::vector<StripRecord> strips = store.Strips().Of(processor.id);
  if (Failed(store, out)) return out;
  std::vector<BaselineRecord> baselines = store.Baselines().Of(processor.id);
  if (Failed(store, out)) return out;
  std::vector<EventRecord> events = store.Events().Of(processor.id);
  if (Failed(store, out)) return out;
  out.history = ComputeHistory(processor, std::move(strips), std::move(baselines), std::move(events));
  return out;
}

namespace {

// The history an overview is computed from, the same as LoadHistory's in
// every control value: the strips a baseline or a crossover names are read
// whole, the others with only the readings their control takes.
HistoryLoad LoadControlHistory(RecordStore& store, const Processor& processor) {
  HistoryLoad out;
  std::vector<BaselineRecord> baselines = store.Baselines().Of(processor.id);
  if (Failed(store, out)) return out;
  std::vector<EventRecord> events = store.Events().Of(processor.id);
  if (Failed(store, out)) return out;
  const std::set<RecordId> named = NamedStrips(baselines, events);
  const std::vector<StripRecord> whole = store.Strips().ByIds(processor.id, {named.begin(), named.end()});
  if (Failed(store, out)) return out;
  std::vector<StripRecord> strips =
      store.Strips().OfReadings(processor.id, ControlReadings(baselines, whole, processor.settings));
  if (Failed(store, out)) return out;
  std::map<RecordId, const StripRecord*> wholeById;
  for (const StripRecord& s : whole) wholeById[s.id] = &s;
  for (StripRecord& s : strips) {
    if (const auto found = wholeById.find(s.id); found != wholeById.end()) s = *found->second;
  }
  out.history = ComputeHistory(processor, std::move(strips), std::move(baselines), std::move(events));
  return out;
}

}  // namespace

OverviewLoad LoadOverview(RecordStore& store, const Processor& processor, const std::string& today,
                          std::optional<ProcessorHistory>* kept) {
  // The whole history: every strip that needs an action and has no note
  // counts, however old, so no cut of the newest strips can decide it.
  OverviewLoad out;
  HistoryLoad loaded = kept != nullptr ? LoadHistory(store, processor) : LoadControlHistory(store, processor);
  if (!loaded.history) {
    out.error = loaded.error;
    return out;
  }
  out = OverviewWithReview(store, *loaded.history, today);
  if (!out.overview) return out;
  if (kept != nullptr) {
    *kept = std::move(loaded.history);
  } else if (out.overview->lastStrip) {
    // The overview's strip whole, as LoadHistory's would be.
    std::vector<StripRecord> last = store.Strips().ByIds(processor.id, {out.overview->lastStrip->id});
    if (!store.Error().empty() || last.size() != 1) {
      out.overview.reset();
      out.error = store.Error().empty() ? "No se pudieron leer las tiras" : store.Error();
      return out;
    }
    out.overview->lastStrip = std::move(last.front());
  }
  return out;
}

OverviewLoad OverviewWithReview(RecordStore& store, const ProcessorHistory& history, const std::string& today) {
  OverviewLoad out;
  // The counts need the signed periods alone: what changed since a
  // signature (the change log) is no part of them.
  const std::vector<SignatureRecord> signatures = store.Signatures().Of(history.processor.id);
  if (Failed(store, out)) return out;
  ProcessorOverview overview = OverviewOf(history, today);
  // What `review pending` lists, counted by the same rule.
  const PendingTally pending = PendingTallyFor(history, signatures, today);
  overview.pendingStrips = pending.strips;
  overview.pendingWithoutAction = pending.withoutAction;
  out.overview = std::move(overview);
  return out;
}

}  // namespace densilab
