#include "control/new_strip_control.h"

#include <vector>

namespace densilab {
namespace {

// No stored strip has an id below 1: the new one is told apart by it.
constexpr RecordId kUnsaved = -1;

// The history as it will be once the strip is stored, and the strip's place in it.
struct WithNewStrip {
  ProcessorHistory history;
  std::optional<std::size_t> index;
};

WithNewStrip HistoryWithNewStrip(const ProcessorHistory& history, const std::string& takenAt,
                                 const std::array<std::string, 21>& readings) {
  StripRecord strip;
  strip.id = kUnsaved;
  strip.processorId = history.processor.id;
  strip.takenAt = takenAt;
  strip.readings = readings;
  std::vector<StripRecord> strips = history.strips;
  strips.push_back(strip);
  std::vector<BaselineRecord> baselines;
  for (const BaselinePeriod& p : history.periods) baselines.push_back(p.record);
  WithNewStrip out{ComputeHistory(history.processor, std::move(strips), std::move(baselines), history.events), {}};
  for (std::size_t i = 0; i < out.history.strips.size(); ++i) {
    if (out.history.strips[i].id == kUnsaved) out.index = i;
  }
  return out;
}

}  // namespace

std::optional<StripControl> ControlOfNewStrip(const ProcessorHistory& history, const std::string& takenAt,
                                              const std::array<std::string, 21>& readings) {
  const WithNewStrip with = HistoryWithNewStrip(history, takenAt, readings);
  if (!with.index) return std::nullopt;
  return with.history.control[*with.index];
}

LikelyCauses CausesOfNewStrip(const ProcessorHistory& history, const std::string& takenAt,
                              const std::array<std::string, 21>& readings, const CausesTable& table) {
  const WithNewStrip with = HistoryWithNewStrip(history, takenAt, readings);
  if (!with.index) return {};
  return CausesOf(with.history, *with.index, table);
}

}  // namespace densilab
