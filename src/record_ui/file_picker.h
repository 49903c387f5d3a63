#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace densilab {

// The file dialogs the record window asks through, so a test can answer them.
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  virtual std::vector<std::string> StripFiles(QWidget* parent) = 0;  // several .qcw files
  virtual std::optional<std::string> Folder(QWidget* parent, const QString& title) = 0;
  virtual std::optional<std::string> SaveFile(QWidget* parent, const QString& title,
                                              const QString& filter, const QString& suggestedName) = 0;
};

}  // namespace densilab
