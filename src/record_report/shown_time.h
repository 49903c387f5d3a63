#pragma once

#include <QString>
#include <string>

namespace densilab {

// A record time ("2026-12-22T08:15:00") as the window and the report show
// it: "2026-12-22 08:15:00", or to the minute, "2026-12-22 08:15".
inline QString ShownTime(const std::string& isoTime) {
  return QString::fromStdString(isoTime).replace(QLatin1Char('T'), QLatin1Char(' '));
}
inline QString ShownMinute(const std::string& isoTime) { return ShownTime(isoTime).left(16); }

}  // namespace densilab
