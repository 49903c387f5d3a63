#pragma once

class QSqlDatabase;
struct sqlite3;

namespace densilab {

// SQLite's own handle of the connection Qt opened, or null unless the
// connection is SQLite, open, and answered by the very SQLite library this
// program calls (Qt's driver may carry a SQLite of its own, whose handle is
// not ours to use).
sqlite3* OwnSqliteHandle(const QSqlDatabase& db);

}  // namespace densilab
