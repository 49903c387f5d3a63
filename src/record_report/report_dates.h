#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <string>

namespace densilab {

// The report's one date format: dd/mm/aaaa, with HH:MM where a time is
// shown. A text that is not a day or a time is shown as it is.
inline QString ReportDay(QDate day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }
inline QString ReportDay(const std::string& isoDay) {
  const QDate day = QDate::fromString(QString::fromStdString(isoDay.substr(0, 10)), Qt::ISODate);
  return day.isValid() ? ReportDay(day) : QString::fromStdString(isoDay);
}
inline QString ReportMinute(const std::string& isoTime) {
  const QDateTime time = QDateTime::fromString(QString::fromStdString(isoTime), Qt::ISODate);
  return time.isValid() ? time.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : ReportDay(isoTime);
}

}  // namespace densilab
