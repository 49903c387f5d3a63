#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "control/processor_history.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace densilab {

// Choosing the strips of a new baseline: every strip of the processor, the
// suggested ones ticked; the steps and reference values they give, or the
// reason they cannot be a baseline, shown as the choice changes; why it is
// set, suggested from the latest event. OK only for a valid choice with its
// reason.
class BaselineDialog : public QDialog {
  Q_OBJECT
 public:
  BaselineDialog(const ProcessorHistory& history, QWidget* parent);
  std::vector<RecordId> Chosen() const;
  QListWidget* List() const { return list_; }
  QString Preview() const;
  QLineEdit* ReasonEdit() const { return reason_; }
  std::string Reason() const;

 private:
  void Update();

  const ProcessorHistory& history_;
  QListWidget* list_;
  QLabel* preview_;
  QLineEdit* reason_;
  QPushButton* ok_;
};

}  // namespace densilab
