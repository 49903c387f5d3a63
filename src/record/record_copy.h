#pragma once

#include <string>

#include "record/database_address.h"
#include "record/record_store.h"

namespace densilab {

// Where a copy has got to: `done` rows of `total`, the whole record's.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  virtual void Advanced(long long done, long long total) = 0;
};

// The whole record copied into an empty database (a fresh or empty
// PostgreSQL database, or a new SQLite file), from SQLite to PostgreSQL or
// back: every table with its ids, the change log as it is, read at one
// moment of the source and written in one transaction of the target, whose
// identities then continue past the highest id. Before that transaction
// commits, the copy is checked: every table holds the same rows on both
// sides, and every value the record computes (each processor's history, as
// its CSV) is identical. A target that holds any row is refused; a failure
// leaves it as it was (a new SQLite file is removed).
struct CopyOutcome {
  enum class Status { Done, Refused, Failed };
  Status status = Status::Failed;
  std::string reason;  // Spanish, when not done
  WholeRecord::RowCounts counts;
};
CopyOutcome CopyRecord(RecordStore& source, const DatabaseAddress& target, const RecordStore::Options& options,
                       CopyProgress* progress = nullptr);

}  // namespace densilab
