#pragma once

class QSqlDatabase;

namespace densilab {

// What the server says besides its answers (a WARNING before it ends a
// connection, a trigger's NOTICE) goes nowhere: libpq would print it on the
// program's standard error, beside the program's own one line of what
// failed. Does nothing on any other database.
void QuietServerNotices(const QSqlDatabase& db);

}  // namespace densilab
