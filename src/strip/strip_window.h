#pragma once

#include <string>

namespace densilab {

// The parts of the window that the strip-file actions read and set: the
// file-name box, the folder of the directory list, the title and the lists.
class StripWindow {
 public:
  virtual ~StripWindow() = default;
  virtual std::string FileName() const = 0;
  virtual void SetFileName(const std::string& name) = 0;
  virtual std::string Directory() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The directory and file lists re-read the disk.
  virtual void RefreshLists() = 0;
};

}  // namespace densilab
