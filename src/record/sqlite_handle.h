#pragma once

class QSqlDatabase;
struct sqlite3;

namespace densilab {

// SQLite's own handle of the connection Qt opened, or null unless the
// connection is SQLite, open, and answered by the very SQLite library this
// program calls (Qt's driver may carry a SQLite of its own, whose handle is
// not ours to use).
sqlite3* OwnSqliteHandle(const QSqlDatabase& db);

// SQLite counts every allocation under one lock for its memory statistics,
// which the record never reads: with histories read on several connections
// at once, the threads queued on it. Only before SQLite's first use does it
// take effect (the first store made, before any connection); later it
// changes nothing.
void StopSqliteMemoryAccounting();

}  // namespace densilab
