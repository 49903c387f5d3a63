#pragma once

#include <QString>
#include <QVariant>
#include <string>

// For the tables' sources only: the texts bound to and read from SQL.
namespace densilab::sql_values {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QVariant& value) { return value.toString().toStdString(); }

}  // namespace densilab::sql_values
