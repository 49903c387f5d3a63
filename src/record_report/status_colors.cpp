/*
 * Maps each control level to one fixed colour, with greys for a strip without a control result and
 * for a value outside the three levels.
 */
#include "record_report/status_colors.h"

namespace densilab {

QColor LevelColor(Level level) {
  switch (level) {
    case Level::InControl: return {0, 140, 60};
    case Level::Warning: return {230, 150, 0};
    case Level::OutOfControl: return {200, 20, 20};
  }
  return Qt::gray;
}

QColor StatusColor(const std::optional<StripControl>& control) {
  return control ? LevelColor(control->Worst()) : QColor(130, 130, 130);
}

}  // namespace densilab
