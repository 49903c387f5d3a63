#include "record_ui/typed_date_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace densilab {

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  setCalendarPopup(true);
  // A date is taken once typed, not at each keystroke's half-typed date.
  setKeyboardTracking(false);
}

// What the box takes as it is typed: its own sectioned editing, a whole
// date, or the beginning of one.
QValidator::State TypedDateEdit::validate(QString& input, int& pos) const {
  const QValidator::State own = QDateEdit::validate(input, pos);
  if (own == QValidator::Acceptable) return own;
  if (QDate::fromString(input, displayFormat()).isValid()) return QValidator::Acceptable;
  static const QRegularExpression beginning(QStringLiteral("^[0-9/]{0,10}$"));
  return beginning.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

QDateTime TypedDateEdit::dateTimeFromText(const QString& text) const {
  const QDate typed = QDate::fromString(text, displayFormat());
  return typed.isValid() ? QDateTime(typed, QTime(0, 0)) : QDateEdit::dateTimeFromText(text);
}

// Before the box puts back its last date over an impossible one.
void TypedDateEdit::CheckTyped() {
  const QString typed = lineEdit()->text();
  refused_ = !QDate::fromString(typed, displayFormat()).isValid();
  if (refused_) emit refused(typed);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) CheckTyped();
  QDateEdit::keyPressEvent(event);
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event) {
  CheckTyped();
  QDateEdit::focusOutEvent(event);
}

}  // namespace densilab
