/*
 * Answers each file request at once with nothing chosen, so window tests run without opening a
 * dialog.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record_ui/file_picker.h"

namespace densilab::testing {

// A file picker the user always cancels.
class NoFiles : public FilePicker {
 public:
  // Cancelling gives an empty list here, but nullopt from the two single-path methods.
  std::vector<std::string> StripFiles(QWidget*) override { return {}; }
  std::optional<std::string> Folder(QWidget*, const QString&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
};

}  // namespace densilab::testing
