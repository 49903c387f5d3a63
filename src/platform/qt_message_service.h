#pragma once

#include "strip/message_service.h"

class QWidget;

namespace densilab {

// Message boxes as QMessageBox, modal over the parent window, with the
// buttons in Spanish whatever the locale: "Sí" and "No", or "Aceptar".
class QtMessageService : public MessageService {
 public:
  explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  MessageAnswer Show(const Message& message) override;

 private:
  QWidget* parent_;
};

}  // namespace densilab
