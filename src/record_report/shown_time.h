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

// The window's short form, "20/11/26 08:00" for "2026-11-20T08:00:00".
inline QString ShortMinute(const std::string& takenAt) {
  if (takenAt.size() < 16) return ShownMinute(takenAt);
  return QString::fromStdString(takenAt.substr(8, 2) + "/" + takenAt.substr(5, 2) + "/" + takenAt.substr(2, 2) + " " +
                                takenAt.substr(11, 5));
}

}  // namespace densilab
