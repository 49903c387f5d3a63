/*
 * Runs the box modally, so Show() blocks until the user answers, and returns the answer by the
 * kind of message: a question gives Yes or No, the rest give Ok.
 */
#include "platform/qt_message_service.h"

#include <QMessageBox>
#include <QPushButton>

namespace densilab {

MessageAnswer QtMessageService::Show(const Message& message) {
  const bool question = message.icon == MessageIcon::Question;
  QMessageBox box(question ? QMessageBox::Question : QMessageBox::Warning,
                  QString::fromStdString(message.title), QString::fromStdString(message.text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_);
  if (question) {
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    // Enter answers Yes unless the user moves the focus first.
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
  }
  const int answer = box.exec();
  if (!question) return MessageAnswer::Ok;
  // Whatever is not Yes counts as No, so closing the box without choosing never reads as consent.
  return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace densilab
