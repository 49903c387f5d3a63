#pragma once

#include <string>

#include "control/copy_retention.h"

namespace densilab {

// This workstation's automatic copies of one SQLite record: where they go,
// how many are kept, and how the last one went. They belong to the machine
// (a folder on its drive), not to the record, so they are kept beside the
// window's own settings, one set per record.
struct CopySettings {
  std::string folder;  // empty: no automatic copies
  CopyRetention keep;
  std::string lastCopy;     // when the last copy was made, "2026-12-22T07:41:00"; empty: none yet
  std::string lastFailure;  // why the last attempt failed, Spanish; empty when it did not
};

// Where the window keeps them, so a test can hold them in memory.
class CopySettingsService {
 public:
  virtual ~CopySettingsService() = default;
  // Those of the SQLite record at `recordFile`; the defaults (no folder) for one never set.
  virtual CopySettings Load(const std::string& recordFile) = 0;
  virtual void Save(const std::string& recordFile, const CopySettings& settings) = 0;
};

}  // namespace densilab
