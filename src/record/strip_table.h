#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "control/record_types.h"
#include "record/strip_writer.h"

class QSqlDatabase;
class QSqlQuery;

namespace densilab {

class PostgresStrips;
class RecordConnection;
class SqliteStrips;

// The strips table: each strip's time, readings, file, note, operator and
// exclusion, read in the record's order (time, file name, id). Bulk reads
// and inserts go through the database's own library on Qt's connection
// when it can. A failure leaves its reason in the store's Error().
class StripTable {
 public:
  explicit StripTable(RecordConnection& connection);
  ~StripTable();
  StripTable(const StripTable&) = delete;
  StripTable& operator=(const StripTable&) = delete;

  // The processor's strips in the order of the record: time, file name, id.
  std::vector<StripRecord> Of(RecordId processorId);
  // The same with at least the readings of `rows` (0 to 20, ascending, none
  // twice): on SQLite the others are left empty, for a caller that reads
  // no other.
  std::vector<StripRecord> OfReadings(RecordId processorId, const std::vector<std::size_t>& rows);
  // The processor's newest strips, at most `count`, in the record's order and
  // never part of a time's strips: every strip after the first returned is
  // returned. `all` says whether they are every strip it has.
  std::vector<StripRecord> Newest(RecordId processorId, std::size_t count, bool& all);
  // Those of the ids that are strips of the processor, in no set order.
  std::vector<StripRecord> ByIds(RecordId processorId, const std::vector<RecordId>& ids);
  // None when there is no such strip (Error() empty) or on a failure.
  std::optional<StripRecord> ById(RecordId stripId);
  // A strip's note, operator and exclusion: its time, readings and file
  // never change once recorded.
  bool Update(const StripRecord& strip);
  // Whether the processor already has a strip of this time and these readings.
  std::optional<bool> Has(const StripRecord& strip);
  bool Add(StripRecord& strip);  // sets its id; refused when already there
  // True when stored (its id set), false when the processor already has a
  // strip of this time and these readings, none on a failure.
  std::optional<bool> AddIfNew(StripRecord& strip);
  // The same for many strips (on PostgreSQL up to a thousand to a statement,
  // one round trip each): for each, whether it was stored (its id set); a strip
  // equal to an earlier one of the list counts as already there. None on a
  // failure, when the caller's transaction must be rolled back.
  std::optional<std::vector<bool>> AddAllIfNew(std::vector<StripRecord>& strips);
  // An import's strips, written in batches: see StripWriter.
  StripWriter& Writer() { return writer_; }

  // Whether the strips' bulk reads and inserts go through the database's own
  // library (SQLite's, libpq) on Qt's connection; else through Qt, slower.
  bool UsesNativeAccess() const { return sqlite_ || postgres_; }

 private:
  friend class RecordStore;
  friend class StripWriter;
  // At the store's opening: the native access the connection allows.
  void Opened(const QSqlDatabase& db);
  // Before the connection closes: every statement of this table ends.
  void Close();

  RecordConnection& connection_;
  std::unique_ptr<QSqlQuery> has_;
  std::unique_ptr<QSqlQuery> add_;
  std::unique_ptr<SqliteStrips> sqlite_;  // SQLite's own reads and inserts of strips
  std::unique_ptr<PostgresStrips> postgres_;  // libpq's inserts of strips, sent without waiting
  StripWriter writer_;
};

}  // namespace densilab
