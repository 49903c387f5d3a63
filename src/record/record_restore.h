#pragma once

#include <string>

#include "record/whole_record.h"

namespace densilab {

// A backup made into a record under a new name: the backup checked first
// (an SQLite file holding a record of a revision this program knows, sound
// by SQLite's integrity check), then copied and checked again as a backup
// is, and put at `target` only where no file is. A file that is not a
// record, a newer revision or a damaged copy is refused with the reason.
struct RestoreOutcome {
  bool done = false;
  std::string reason;  // Spanish, when not done
  WholeRecord::RowCounts counts;
};
RestoreOutcome RestoreRecord(const std::string& backup, const std::string& target);

}  // namespace densilab
