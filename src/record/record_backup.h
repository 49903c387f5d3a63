#pragma once

#include <string>

#include "record/whole_record.h"

namespace densilab {

class RecordStore;

// A backup of an SQLite record into `target`, consistent while another
// program writes: copied through SQLite's online backup into a temporary
// file beside the target, that copy opened again and checked (SQLite's
// integrity check, the schema revision, every table's rows as the record
// held them at the copy's moment), synced, and only then renamed over the
// target. Any failure leaves the target as it was (an earlier backup stays)
// and removes the temporary file. Never written over the record itself, nor
// over a file that is not a backup of a record. A PostgreSQL record is
// refused: the server's own tools back it up.
struct BackupOutcome {
  enum class Status { Done, Refused };
  Status status = Status::Refused;
  std::string reason;  // Spanish, when not done
  WholeRecord::RowCounts counts;  // the copy's rows, when done
};
BackupOutcome BackupRecord(RecordStore& store, const std::string& target);

// What a refusal of a PostgreSQL record says: which tools to use instead.
std::string PostgresBackupAdvice(const std::string& database);

}  // namespace densilab
