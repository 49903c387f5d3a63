/*
 * Writes date and time to the second, without a zone or fraction.
 */
#include "platform/system_clock.h"

#include <QDateTime>

namespace densilab {

std::string SystemClock::Now() const {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

}  // namespace densilab
