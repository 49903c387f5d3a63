#pragma once

#include <optional>
#include <string>
#include <vector>

#include "strip/file_service.h"

namespace densilab {

// The folders and file times the import needs of the file system.
class StripSource {
 public:
  virtual ~StripSource() = default;
  virtual bool IsFolder(const std::string& path) const = 0;
  // The names in a folder that the Densilab window's file list shows (".qcw"
  // in any case, dot files included), in name order.
  virtual std::vector<std::string> StripFilesIn(const std::string& folder) const = 0;
  // The file's modification time, local, "2026-12-22T08:15:00".
  virtual std::optional<std::string> ModifiedAt(const std::string& path) const = 0;
  // The text ModifiedAt gives for a file of that time, already read (as a
  // FileService read brings it): none where ModifiedAt would give none.
  virtual std::optional<std::string> LocalTimeOf(const FileTime& time) const = 0;
};

}  // namespace densilab
