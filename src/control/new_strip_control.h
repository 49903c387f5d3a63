#pragma once

#include <array>
#include <optional>
#include <string>

#include "control/causes_table.h"
#include "control/processor_history.h"
#include "control/strip_causes.h"

namespace densilab {

// How the record will judge a strip not yet stored: the control it has in
// the processor's history once it is there, at `takenAt` with these
// readings, against the baselines and crossovers of that history. None when
// no baseline applies ("sin referencia"). The dialog that reads a new strip
// shows this before it is saved; the saved strip gets the same.
std::optional<StripControl> ControlOfNewStrip(const ProcessorHistory& history, const std::string& takenAt,
                                              const std::array<std::string, 21>& readings);

// The likely causes of that strip's pattern, as CausesOf gives them once it
// is stored: from the same history with the new strip in it.
LikelyCauses CausesOfNewStrip(const ProcessorHistory& history, const std::string& takenAt,
                              const std::array<std::string, 21>& readings, const CausesTable& table);

}  // namespace densilab
