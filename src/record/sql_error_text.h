#pragma once

#include <string>

class QSqlError;

namespace densilab {

// What a database error means, in Spanish, on one line: the common causes
// by name (for PostgreSQL: the server does not answer, the database does not
// exist, the user or password was refused, the connection was lost), the
// driver's or server's own text after it; any other with that text alone.
std::string SqlErrorText(const QSqlError& error);

// Whether a reason SqlErrorText gave is PostgreSQL refusing the write to this
// user (its GRANTs or its row-level security): the database said no, not a
// failure of it.
bool IsPermissionRefusal(const std::string& reason);
// That reason, for a row the user reads but row-level security keeps from
// being changed (PostgreSQL then changes none and says nothing).
std::string PermissionRefusedReason();

}  // namespace densilab
