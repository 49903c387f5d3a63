#pragma once

#include <QColor>
#include <optional>

#include "control/control.h"

namespace densilab {

// The colours of the record: green in control, amber "atención", red "fuera
// de control", grey without a reference; the same in the charts, the table
// and the report.
QColor LevelColor(Level level);
QColor StatusColor(const std::optional<StripControl>& control);
inline const QColor kTrendColor(128, 0, 160);
inline const QColor kEventColor(40, 70, 160);

}  // namespace densilab
