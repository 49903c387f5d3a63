#pragma once

#include "strip/file_service.h"
#include "strip/message_service.h"

class QWidget;

namespace densilab {

// Message boxes as QMessageBox, modal over the window.
class QtMessageService : public MessageService {
 public:
  explicit QtMessageService(QWidget* parent) : parent_(parent) {}
  MessageAnswer Show(const Message& message) override;

 private:
  QWidget* parent_;
};

// Files through QFile and QSaveFile; writes go to a temporary file in the same
// folder that replaces the old one only when complete.
class QtFileService : public FileService {
 public:
  bool IsOrdinaryFile(const std::string& path) const override;
  ReadResult ReadStart(const std::string& path, std::size_t maxBytes) const override;
  std::string WriteWhole(const std::string& path, const std::string& bytes) override;
};

}  // namespace densilab
