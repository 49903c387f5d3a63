#include "control/new_strip_control.h"

#include <vector>

namespace densilab {

std::optional<StripControl> ControlOfNewStrip(const ProcessorHistory& history, const std::string& takenAt,
                                              const std::array<std::string, 21>& readings) {
  // No stored strip has an id below 1: the new one is told apart by it.
  constexpr RecordId kUnsaved = -1;
  StripRecord strip;
  strip.id = kUnsaved;
  strip.processorId = history.processor.id;
  strip.takenAt = takenAt;
  strip.readings = readings;
  std::vector<StripRecord> strips = history.strips;
  strips.push_back(strip);
  std::vector<BaselineRecord> baselines;
  for (const BaselinePeriod& p : history.periods) baselines.push_back(p.record);
  const ProcessorHistory with = ComputeHistory(history.processor, std::move(strips), std::move(baselines), history.events);
  for (std::size_t i = 0; i < with.strips.size(); ++i) {
    if (with.strips[i].id == kUnsaved) return with.control[i];
  }
  return std::nullopt;
}

}  // namespace densilab
