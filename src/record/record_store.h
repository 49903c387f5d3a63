#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "record/baseline_table.h"
#include "record/change_log_table.h"
#include "record/database_address.h"
#include "record/event_table.h"
#include "record/processor_table.h"
#include "record/record_connection.h"
#include "record/role_catalog.h"
#include "record/schema.h"
#include "record/signature_table.h"
#include "record/site_table.h"
#include "record/strip_table.h"
#include "record/whole_record.h"

namespace densilab {

class Clock;

// The record's database: its connection, who and when its changes are made,
// its transaction, and one object per table, each holding that table's SQL.
// The rest passes plain values. Each failing call returns (or leaves in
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

  const std::string& Error() const { return connection_.Error(); }

  // "2026-12-22T08:15:00" from the clock the store was opened with.
  std::string Now() const { return connection_.Now(); }
  // Who the changes are made by, as the change log names them: set by the
  // front-end (the operator given, else the login name). Empty until set.
  void SetActor(const std::string& who) { connection_.actor = who; }
  const std::string& Actor() const { return connection_.actor; }
  // PostgreSQL's role of this connection (current_user); empty on SQLite.
  const std::string& Role() const { return connection_.role; }

  // Called on the store's thread after each write transaction is committed:
  // for a front-end that follows the record's writes (the window's daily
  // copy). Empty: nothing called.
  void SetCommitted(std::function<void()> committed) { committed_ = std::move(committed); }

  ProcessorTable& Processors() { return processors_; }
  StripTable& Strips() { return strips_; }
  EventTable& Events() { return events_; }
  BaselineTable& Baselines() { return baselines_; }
  ChangeLogTable& ChangeLog() { return changeLog_; }
  SignatureTable& Signatures() { return signatures_; }
  SiteTable& Sites() { return sites_; }
  // PostgreSQL's roles of the record, their GRANTs and policies.
  RoleCatalog& Roles() { return roles_; }
  // The database as a whole: its copy, its own checks, every table's rows.
  WholeRecord& Whole() { return whole_; }

 private:
  // One write transaction; a failure rolls everything back. Only
  // SqlTransaction begins one, and it never leaves one open. Rollback keeps
  // Error(). Commit first finishes the strips' writer.
  friend class SqlTransaction;
  bool Begin();
  bool Commit();
  void Rollback();
  // Ends every table's statements, then the connection.
  void Close();
  std::string Connect(const DatabaseAddress& address, const Options& options, const QString& driver,
                      const std::string& where);

  RecordConnection connection_;
  DatabaseAddress address_;
  int schemaVersion_ = 0;
  ProcessorTable processors_{connection_};
  StripTable strips_{connection_};
  EventTable events_{connection_};
  BaselineTable baselines_{connection_};
  ChangeLogTable changeLog_{connection_};
  SignatureTable signatures_{connection_};
  SiteTable sites_{connection_};
  RoleCatalog roles_{connection_};
  WholeRecord whole_{connection_};
  bool created_ = false;
  bool missing_ = false;
  std::function<void()> committed_;
};

}  // namespace densilab
