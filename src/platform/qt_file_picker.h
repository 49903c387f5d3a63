#pragma once

#include "record_ui/file_picker.h"

namespace densilab {

// The file dialogs of the desktop, through QFileDialog.
class QtFilePicker : public FilePicker {
 public:
  std::vector<std::string> StripFiles(QWidget* parent) override;
  std::optional<std::string> Folder(QWidget* parent, const QString& title) override;
  std::optional<std::string> SaveFile(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& suggestedName) override;
};

}  // namespace densilab
