#pragma once

#include <string>

class QSqlError;

namespace densilab {

// What a database error means, in Spanish: the common causes by name, any
// other with the driver's own text.
std::string SqlErrorText(const QSqlError& error);

}  // namespace densilab
