#pragma once

#include <string>

#include "record/whole_record.h"

namespace densilab {

// A closed SQLite file read as a record without changing it (a backup, a
// copy just written): whether it opens, holds a record of a revision this
// program knows, passes SQLite's integrity check, and how many rows each
// table holds.
struct RecordFileCheck {
  enum class Verdict { Sound, NotARecord, Newer, Damaged };
  Verdict verdict = Verdict::Damaged;
  std::string reason;  // Spanish, without its full stop; empty when sound
  int version = 0;
  WholeRecord::RowCounts counts;
  bool Sound() const { return verdict == Verdict::Sound; }
};
RecordFileCheck CheckRecordFile(const std::string& path, int programVersion);

}  // namespace densilab
