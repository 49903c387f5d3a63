#pragma once

#include <QDateEdit>

namespace densilab {

// A date box that takes a whole date typed over its text, in the forms
// people write ("05/11/2026", "5/11/26", "2026-11-05", "05112026"), not only
// a digit at a time into the day, month or year it has selected, when the
// typing ends (Enter or leaving the box); it says when what was typed is not
// a date instead of silently going back to the one before. The arrows, the
// sections and the calendar work as ever.
class TypedDateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TypedDateEdit(QWidget* parent = nullptr);
  // Whether the last typing ended on something that is not a date.
  bool Refused() const { return refused_; }
  // The date a typed text means, in any of the forms above; invalid when none.
  static QDate DateTyped(const QString& text);

 signals:
  void refused(const QString& typed);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QValidator::State validate(QString& input, int& pos) const override;
  QDateTime dateTimeFromText(const QString& text) const override;

 private:
  void CheckTyped();
  void EndTyping();
  void TypeIntoText(QKeyEvent* event);
  // Whether a character typed now begins a whole date: the text is all
  // selected, or the cursor stands at its start.
  bool StartsANewDate() const;

  bool refused_ = false;
  // Typing a whole date over the text: its keys go to the text as typed,
  // not into the day, month or year sections.
  bool typing_ = false;
  bool forwarding_ = false;  // a key being handed to the text
};

}  // namespace densilab
