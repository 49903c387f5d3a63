#pragma once

#include <string>
#include <vector>

#include "control/copy_retention.h"
#include "record/database_address.h"

namespace densilab {

// The day's copy of an SQLite record into a folder of this workstation,
// named by the day (`registro-2026-12-22.sqlite` for `registro.sqlite`):
// made by BackupRecord (checked, then renamed into place) on a connection of
// its own, so it may run on a thread of its own while the window writes;
// then, once it is there, the older copies the retention lets go are
// removed. A copy that fails removes nothing.
struct DailyCopyOutcome {
  bool done = false;
  std::string reason;  // Spanish, when not done
  std::string copy;    // its path, when done
  std::vector<std::string> removed;  // the older copies let go
};
DailyCopyOutcome MakeDailyCopy(const DatabaseAddress& record, const std::string& folder, const std::string& today,
                               const CopyRetention& keep);

// The name of a record's copy of `day` ("2026-12-22").
std::string DailyCopyName(const std::string& recordFile, const std::string& day);

// Why copies of the record cannot go into `folder` now (not there, as when
// its drive is unplugged; not a folder; not writable; too little room for a
// copy of `recordFile`), in Spanish; empty when they can.
std::string CopyFolderProblem(const std::string& folder, const std::string& recordFile);

}  // namespace densilab
