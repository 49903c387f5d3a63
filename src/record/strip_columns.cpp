/*
 * Builds the list of reading column names and the hashed key that identifies a strip's 21
 * readings.
 */
#include "record/strip_columns.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>

namespace densilab::strip_columns {

const QString& Readings() {
  static const QString columns = [] {
    QStringList names;
    // Two digits, filled with zero: 1 gives r01 and 21 gives r21.
    for (int row = 1; row <= 21; ++row) names << QStringLiteral("r%1").arg(row, 2, 10, QLatin1Char('0'));
    return names.join(QStringLiteral(", "));
  }();
  return columns;
}

// The bytes are gathered in one buffer and hashed in one call.
std::string ReadingsKeyHex(const std::array<std::string, 21>& readings) {
  std::string bytes;
  std::size_t size = 0;
  // The 21 here is room for a length prefix, at most 20 digits for a 64-bit size plus the colon,
  // not the number of readings.
  for (const std::string& reading : readings) size += reading.size() + 21;
  bytes.reserve(size);
  for (const std::string& reading : readings) {
    // The length in bytes marks where each text ends: "1", "23" gives 1:12:23 and "12", "3" gives
    // 2:121:3, though both join to 123.
    bytes += std::to_string(reading.size());
    bytes += ':';
    bytes += reading;
  }
  const QByteArray hex = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                  QCryptographicHash::Sha256)
                            .toHex();
  return std::string(hex.constData(), std::size_t(hex.size()));
}

}  // namespace densilab::strip_columns
