#pragma once

#include "record/strip_source.h"

namespace densilab {

// Folders and file times through QDir and QFileInfo; a folder lists the
// names the Densilab window's file list would show.
class QtStripSource : public StripSource {
 public:
  bool IsFolder(const std::string& path) const override;
  std::vector<std::string> StripFilesIn(const std::string& folder) const override;
  std::optional<std::string> ModifiedAt(const std::string& path) const override;
  std::optional<std::string> LocalTimeOf(const FileTime& time) const override;
};

}  // namespace densilab
