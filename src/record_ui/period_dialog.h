#pragma once

#include <QDate>
#include <QDialog>

class QLabel;

namespace densilab {

class TypedDateEdit;

// The period of a report, from one day to another, both included: opens on
// the given days; OK refuses an end before the start, or a date typed that
// is not one, and keeps the dialog open.
class PeriodDialog : public QDialog {
  Q_OBJECT
 public:
  PeriodDialog(const QString& title, QDate from, QDate to, QWidget* parent);
  QDate From() const { return chosenFrom_; }
  QDate To() const { return chosenTo_; }

 private:
  void Check();

  TypedDateEdit* from_;
  TypedDateEdit* to_;
  QLabel* error_;
  QDate chosenFrom_;
  QDate chosenTo_;
};

// The whole calendar month before the one of `today`: the usual period of
// the monthly report.
std::pair<QDate, QDate> MonthBefore(QDate today);

}  // namespace densilab
