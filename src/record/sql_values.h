#pragma once

#include <QString>
#include <QVariant>
#include <string>

// For the tables' sources only: the texts bound to and read from SQL.
namespace densilab::sql_values {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QVariant& value) { return value.toString().toStdString(); }

// A name (table, column, role) as one SQL identifier, whatever it holds:
// in double quotes, each double quote doubled. Never Qt's escapeIdentifier,
// which splits at dots and leaves a name already in quotes as it is.
inline QString QuotedIdentifier(const std::string& name) {
  QString quoted = Q(name);
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace densilab::sql_values
