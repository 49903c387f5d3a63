#pragma once

#include <string>

class QSqlError;

namespace densilab {

// What a database error means, in Spanish, on one line: the common causes
// by name (for PostgreSQL: the server does not answer, the database does not
// exist, the user or password was refused, the connection was lost), the
// driver's or server's own text after it; any other with that text alone.
std::string SqlErrorText(const QSqlError& error);

}  // namespace densilab
