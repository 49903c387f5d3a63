#include "record_ui/typed_date_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace densilab {

namespace {

// What may stand in the box while a date is being typed.
bool BeginsADate(const QString& text) {
  static const QRegularExpression beginning(QStringLiteral("^[0-9/.\\-]{0,10}$"));
  return beginning.match(text).hasMatch();
}

}  // namespace

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  setCalendarPopup(true);
  // A date is taken once typed, not at each keystroke's half-typed date.
  setKeyboardTracking(false);
}

QDate TypedDateEdit::DateTyped(const QString& text) {
  const QString typed = text.trimmed();
  // Day first, as written in Spain; the year in full, or its last two digits
  // for this century; or the ISO form.
  static const char* const kFull[] = {"d/M/yyyy", "d.M.yyyy", "d-M-yyyy", "yyyy-M-d", "ddMMyyyy"};
  static const char* const kShort[] = {"d/M/yy", "d.M.yy", "d-M-yy", "ddMMyy"};
  for (const char* format : kFull) {
    const QDate date = QDate::fromString(typed, QString::fromLatin1(format));
    if (date.isValid()) return date;
  }
  for (const char* format : kShort) {
    const QDate date = QDate::fromString(typed, QString::fromLatin1(format));
    if (date.isValid()) return date.addYears(100);  // Qt reads "26" as 1926
  }
  return {};
}

// What the box takes as it is typed: while a whole date is typed, its
// beginning as it stands; else its own sectioned editing, or a whole date.
QValidator::State TypedDateEdit::validate(QString& input, int& pos) const {
  if (typing_) {
    if (DateTyped(input).isValid()) return QValidator::Acceptable;
    return BeginsADate(input) ? QValidator::Intermediate : QValidator::Invalid;
  }
  const QValidator::State own = QDateEdit::validate(input, pos);
  if (own == QValidator::Acceptable) return own;
  if (DateTyped(input).isValid()) return QValidator::Acceptable;
  return BeginsADate(input) ? QValidator::Intermediate : QValidator::Invalid;
}

QDateTime TypedDateEdit::dateTimeFromText(const QString& text) const {
  const QDate typed = DateTyped(text);
  return typed.isValid() ? QDateTime(typed, QTime(0, 0)) : QDateEdit::dateTimeFromText(text);
}

// Before the box puts back its last date over an impossible one.
void TypedDateEdit::CheckTyped() {
  const QString typed = lineEdit()->text();
  refused_ = !DateTyped(typed).isValid();
  if (refused_) emit refused(typed);
}

// The date typed taken, or said to be none and the last one shown again.
void TypedDateEdit::EndTyping() {
  typing_ = false;
  const QString typed = lineEdit()->text();
  const QDate date = DateTyped(typed);
  refused_ = !date.isValid();
  if (refused_) {
    emit refused(typed);
    lineEdit()->setText(textFromDateTime(dateTime()));
    return;
  }
  setDate(date);
  lineEdit()->setText(textFromDateTime(dateTime()));
}

bool TypedDateEdit::StartsANewDate() const {
  const QLineEdit* text = lineEdit();
  if (text->hasSelectedText()) return text->selectedText() == text->text();
  return text->cursorPosition() == 0;
}

// Characters, deletions and the cursor's moves edit the text itself. The
// box's own section handling listens to its text's signals and would put
// its date back over a date half typed: it hears of the typing at its end.
void TypedDateEdit::TypeIntoText(QKeyEvent* event) {
  const QSignalBlocker quiet(lineEdit());
  forwarding_ = true;
  QCoreApplication::sendEvent(lineEdit(), event);
  forwarding_ = false;
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
  // A key the text does not use (Shift, F1, ...) comes back from it to its
  // box: it does nothing, and is not handed to the text again and again.
  if (forwarding_) return;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (typing_) {
    if (enter) {
      EndTyping();
    } else if (event->key() == Qt::Key_Escape) {
      typing_ = false;
      lineEdit()->setText(textFromDateTime(dateTime()));
      return;
    } else if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down &&
               event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown) {
      TypeIntoText(event);
      return;
    } else {
      EndTyping();
    }
  } else if (!event->text().isEmpty() && BeginsADate(event->text()) && StartsANewDate()) {
    // Typed over the whole text, or from its start: a date written out, not
    // a section's digit.
    typing_ = true;
    {
      const QSignalBlocker quiet(lineEdit());
      lineEdit()->selectAll();
    }
    TypeIntoText(event);
    return;
  } else if (enter) {
    CheckTyped();
  }
  QDateEdit::keyPressEvent(event);
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event) {
  if (typing_) {
    EndTyping();
  } else {
    CheckTyped();
  }
  QDateEdit::focusOutEvent(event);
}

}  // namespace densilab
