#pragma once

#include <QDialog>

#include "control/processor_history.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace densilab {

// One event: its time, kind and text; for a film batch crossover, the strips
// of the old batch and of the new, paired by day, with the shift they make on
// the baseline in force shown before confirming.
class EventDialog : public QDialog {
  Q_OBJECT
 public:
  EventDialog(const ProcessorHistory& history, const EventRecord& event, QWidget* parent);
  const EventRecord& Result() const { return result_; }
  QString Preview() const;
  QListWidget* OldBatch() const { return old_; }
  QListWidget* NewBatch() const { return new_; }
  QComboBox* Kind() const { return kind_; }
  QDateTimeEdit* Time() const { return time_; }

 private:
  void Update();
  void Check();
  // The crossover the ticked strips make on the chosen day.
  CrossoverPlan Plan() const;

  const ProcessorHistory& history_;
  EventRecord result_;
  QDateTimeEdit* time_;
  QComboBox* kind_;
  QLineEdit* text_;
  QWidget* crossover_;
  QListWidget* old_;
  QListWidget* new_;
  QLabel* preview_;
  QLabel* error_;
};

}  // namespace densilab
