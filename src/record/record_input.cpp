/*
 * Turns loose text into one normal form: times and days into ISO text, densities into whole
 * thousandths. Each parser trims first and gives nullopt for what it cannot read, so a caller must
 * test the result.
 */
#include "record/record_input.h"

#include <QDateTime>
#include <QString>

namespace densilab {

std::optional<std::string> ParseRecordTime(const std::string& text) {
  QString t = QString::fromStdString(text).trimmed();
  t.replace(QLatin1Char(' '), QLatin1Char('T'));
  // What the text leaves out becomes zero: "2026-03-05 08:15" gives "2026-03-05T08:15:00", and a
  // bare day gives its midnight.
  for (const char* format : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd"}) {
    const QDateTime time = QDateTime::fromString(t, QString::fromLatin1(format));
    if (time.isValid()) return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
  }
  return std::nullopt;
}

std::optional<std::string> ParseRecordDay(const std::string& text) {
  const QDate day = QDate::fromString(QString::fromStdString(text).trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return std::nullopt;
  return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

std::optional<Thousandths> ParseDensitySetting(const std::string& text) {
  QString t = QString::fromStdString(text).trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const qsizetype point = t.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? t : t.left(point);
  QString fraction = point < 0 ? QString() : t.mid(point + 1);
  // One digit before the point, at most three after: "12.5" and ",5" are refused, and a fourth
  // decimal is refused, not rounded.
  if (whole.isEmpty() || whole.size() > 1 || fraction.size() > 3) return std::nullopt;
  for (QChar c : whole + fraction) {
    if (!c.isDigit()) return std::nullopt;
  }
  while (fraction.size() < 3) fraction += QLatin1Char('0');
  // The padded fraction already counts thousandths: "1,2" splits into 1 and "200", so 1200.
  const Thousandths value = whole.toLongLong() * 1000 + fraction.toLongLong();
  if (value <= 0) return std::nullopt;
  return value;
}

}  // namespace densilab
