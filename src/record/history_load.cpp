#include "record/history_load.h"

#include <algorithm>
#include <set>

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

OverviewLoad LoadOverview(RecordStore& store, const Processor& processor, const std::string& today) {
  // Enough for a month of strips, which most overviews need no more than.
  constexpr std::size_t kNewest = 64;
  OverviewLoad out;
  const auto failed = [&] {
    out.error = store.Error();
    return !out.error.empty();
  };
  std::vector<BaselineRecord> baselines = store.Baselines().Of(processor.id);
  if (failed()) return out;
  std::vector<EventRecord> events = store.Events().Of(processor.id);
  if (failed()) return out;
  bool all = false;
  std::vector<StripRecord> newest = store.Strips().Newest(processor.id, kNewest, all);
  if (failed()) return out;
  if (all) {
    out.overview = OverviewOf(ComputeHistory(processor, std::move(newest), std::move(baselines), std::move(events)), today);
    return out;
  }
  // The older strips the baselines and crossovers are computed from go first.
  std::set<RecordId> wanted;
  for (const BaselineRecord& b : baselines) wanted.insert(b.stripIds.begin(), b.stripIds.end());
  for (const EventRecord& e : events) {
    for (const auto& [oldId, newId] : e.crossoverPairs) wanted.insert({oldId, newId});
  }
  for (const StripRecord& s : newest) wanted.erase(s.id);
  std::vector<StripRecord> strips = store.Strips().ByIds(processor.id, std::vector<RecordId>(wanted.begin(), wanted.end()));
  if (failed()) return out;
  std::sort(strips.begin(), strips.end(), InRecordOrder);
  const std::size_t newestFrom = strips.size();
  strips.insert(strips.end(), std::make_move_iterator(newest.begin()), std::make_move_iterator(newest.end()));
  const ProcessorHistory partial = ComputeHistory(processor, std::move(strips), baselines, events);
  if (std::optional<ProcessorOverview> o = OverviewOfNewest(partial, newestFrom, today)) {
    out.overview = std::move(o);
    return out;
  }
  HistoryLoad whole = LoadHistory(store, processor);
  if (!whole.history) {
    out.error = whole.error;
    return out;
  }
  out.overview = OverviewOf(*whole.history, today);
  return out;
}

}  // namespace densilab
