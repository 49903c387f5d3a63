#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "record/database_address.h"
#include "control/record_types.h"
#include "record/schema.h"

class QSqlDatabase;
class QSqlQuery;
class QVariant;

namespace densilab {

class Clock;
class PostgresStrips;
class SqliteStrips;

// The record's database: every SQL statement of the program lives here, and
// the rest passes plain values. Each failing call returns (or leaves in
// Error()) a Spanish reason. A connection belongs to the thread that opened it.
class RecordStore {
 public:
  struct Options {
    int busyTimeoutMs = 5000;  // how long a second writer waits for the first
    // The revisions to build the schema from; tests give shorter lists.
    const std::vector<SchemaRevision>* revisions = nullptr;
    // Where "now" comes from; null: the computer's local time.
    const Clock* clock = nullptr;
    // Whether a record that does not exist yet (a missing SQLite file, a
    // database without tables) is created; else it is refused, untouched:
    // only what may write should make one.
    bool mayCreate = true;
    // With mayCreate, a missing folder of the SQLite file is made too (the
    // default record's); else it is refused.
    bool makeFolder = false;
  };

  RecordStore();
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Opens the database, creating the schema of a fresh one and upgrading an
  // older one; a newer one or one that is not a record is refused and never
  // written. Returns a Spanish message, empty on success.
  std::string Open(const DatabaseAddress& address, const Options& options);
  std::string Open(const DatabaseAddress& address) { return Open(address, Options{}); }
  const DatabaseAddress& Address() const { return address_; }
  int SchemaVersion() const { return schemaVersion_; }
  // Whether this Open created the record (its schema on a fresh database).
  bool Created() const { return created_; }
  // Whether the last Open was refused because the record does not exist yet
  // (and mayCreate was false): a front-end may offer to create it.
  bool Missing() const { return missing_; }

  // One write transaction; a failure rolls everything back. Writers use
  // SqlTransaction, which never leaves one open. Rollback keeps Error().
  bool Begin();
  bool Commit();
  void Rollback();

  const std::string& Error() const { return error_; }

  // "2026-12-22T08:15:00" from the clock the store was opened with.
  std::string Now() const;
  // Who the changes are made by, as the change log names them: set by the
  // front-end (the operator given, else the login name). Empty until set.
  void SetActor(const std::string& who) { actor_ = who; }
  const std::string& Actor() const { return actor_; }
  // PostgreSQL's role of this connection (current_user); empty on SQLite.
  const std::string& Role() const { return role_; }

  std::vector<Processor> Processors();
  std::optional<Processor> FindProcessor(const std::string& name);
  std::optional<Processor> ProcessorById(RecordId id);
  bool AddProcessor(Processor& processor);  // sets its id
  // The processor of that name, added with the usual settings when the record
  // has none; `added` says whether this call added it. A writer that adds the
  // same name at the same time waits for the other and then reads its row.
  std::optional<Processor> FindOrAddProcessor(const std::string& name, bool& added);
  bool UpdateProcessor(const Processor& processor);

  // The processor's strips in the order of the record: time, file name, id.
  std::vector<StripRecord> StripsOf(RecordId processorId);
  // The processor's newest strips, at most `count`, in the record's order and
  // never part of a time's strips: every strip after the first returned is
  // returned. `all` says whether they are every strip it has.
  std::vector<StripRecord> NewestStripsOf(RecordId processorId, std::size_t count, bool& all);
  // Those of the ids that are strips of the processor, in no set order.
  std::vector<StripRecord> StripsByIds(RecordId processorId, const std::vector<RecordId>& ids);
  // None when there is no such strip (Error() empty) or on a failure.
  std::optional<StripRecord> StripById(RecordId stripId);
  // A strip's note, operator and exclusion: its time, readings and file
  // never change once recorded.
  bool UpdateStrip(const StripRecord& strip);
  // Whether the processor already has a strip of this time and these readings.
  std::optional<bool> HasStrip(const StripRecord& strip);
  bool AddStrip(StripRecord& strip);  // sets its id; refused when already there
  // True when stored (its id set), false when the processor already has a
  // strip of this time and these readings, none on a failure.
  std::optional<bool> AddStripIfNew(StripRecord& strip);
  // The same for many strips (on PostgreSQL up to a thousand to a statement,
  // one round trip each): for each, whether it was stored (its id set); a strip
  // equal to an earlier one of the list counts as already there. None on a
  // failure, when the caller's transaction must be rolled back.
  std::optional<std::vector<bool>> AddStripsIfNew(std::vector<StripRecord>& strips);
  // The same in two steps, so that the caller reads its next strips while
  // the database stores these: SendStrips starts it (PostgreSQL stores up
  // to a thousand on the server meanwhile; SQLite, and more at once, are
  // stored before it returns) and ReceiveStrips gives what AddStripsIfNew
  // would for the oldest batch sent, the strips with their ids in `stored`.
  // Batches may be sent before earlier ones are received; no other call of
  // the store in between but Rollback, which drops them, and Commit, which
  // fails with any of them.
  // With `countOnly`, what comes back is only how many were stored, which
  // ReceiveStripCount gives (it also takes any other batch); on PostgreSQL
  // the server then returns no row per strip.
  bool SendStrips(std::vector<StripRecord> strips, bool countOnly = false);
  // Whether the strips' bulk reads and inserts go through the database's own
  // library (SQLite's, libpq) on Qt's connection; else through Qt, slower.
  bool UsesNativeStripAccess() const { return sqliteStrips_ || postgresStrips_; }
  std::optional<std::vector<bool>> ReceiveStrips(std::vector<StripRecord>* stored = nullptr);
  std::optional<std::size_t> ReceiveStripCount();

  std::vector<EventRecord> EventsOf(RecordId processorId);
  std::optional<EventRecord> EventById(RecordId eventId);
  bool AddEvent(EventRecord& event);  // with its crossover pairs; sets its id
  bool DeleteEvent(RecordId eventId);

  std::vector<BaselineRecord> BaselinesOf(RecordId processorId);
  bool AddBaseline(BaselineRecord& baseline);  // sets its id; createdAt Now() when empty

  // Appends a row to the change log, inside the caller's transaction. An
  // empty `at` is Now(), an empty `who` the Actor() ("desconocido" when none);
  // the role is always Role(). Sets its id.
  bool AddChange(ChangeRecord& change);
  // The change log in the order written (newest last): of one processor, or
  // of all with 0; between two days, both included, an empty day unbounded.
  std::vector<ChangeRecord> Changes(RecordId processorId, const std::string& fromDay, const std::string& toDay);

 private:
  bool Fail(const std::string& what, const QSqlQuery& query);
  QSqlDatabase Db() const;
  // Prepares and runs `sql` with its one value; a failure is `what` and the reason.
  bool RunWithValue(QSqlQuery& query, const QString& sql, const QVariant& value, const char* what);
  std::optional<Processor> ProcessorWhere(const char* column, const QVariant& value);
  std::vector<EventRecord> EventsWhere(const char* column, const QVariant& value);
  // Statements an import runs once per file, prepared once.
  QSqlQuery& Prepared(std::unique_ptr<QSqlQuery>& query, const QString& sql);

  std::unique_ptr<QSqlQuery> hasStrip_;
  std::unique_ptr<QSqlQuery> addStrip_;
  std::unique_ptr<SqliteStrips> sqliteStrips_;  // SQLite's own reads and inserts of strips
  std::unique_ptr<PostgresStrips> postgresStrips_;  // libpq's inserts of strips, sent without waiting
  struct PendingStrips;
  std::deque<std::unique_ptr<PendingStrips>> pending_;  // sent, not yet received, oldest first
  void Settle(PendingStrips& batch);  // takes its answer from the server, when still there
  std::unique_ptr<PendingStrips> TakeOldestStrips();  // settled; none when nothing was sent
  void SettlePendingStrips();
  void DropPendingStrips();

  QString connection_;
  DatabaseAddress address_;
  int schemaVersion_ = 0;
  bool created_ = false;
  bool missing_ = false;
  std::string error_;
  const Clock* clock_ = nullptr;
  std::string actor_;
  std::string role_;
};

}  // namespace densilab
