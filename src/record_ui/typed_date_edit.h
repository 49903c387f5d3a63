#pragma once

#include <QDateEdit>

namespace densilab {

// A date box that takes a whole date typed over its text ("05/11/2026"), not
// only a digit at a time into the day, month or year it has selected, when
// the typing ends (Enter or leaving the box); it says when what was typed is
// not a date instead of silently going back to the one before. The arrows
// and the calendar work as ever.
class TypedDateEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TypedDateEdit(QWidget* parent = nullptr);
  // Whether the last typing ended on something that is not a date.
  bool Refused() const { return refused_; }

 signals:
  void refused(const QString& typed);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QValidator::State validate(QString& input, int& pos) const override;
  QDateTime dateTimeFromText(const QString& text) const override;

 private:
  void CheckTyped();

  bool refused_ = false;
};

}  // namespace densilab
