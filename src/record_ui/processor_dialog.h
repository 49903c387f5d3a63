#pragma once

#include <QDialog>
#include <array>

#include "control/record_types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace densilab {

class FilePicker;

// A processor's name, details, targets and limits, the run rules in force,
// and the days it works. OK checks everything and,
// on a refusal, says why and keeps the dialog open with what was typed.
class ProcessorDialog : public QDialog {
  Q_OBJECT
 public:
  // `picker` answers the strip folder's "Examinar…".
  ProcessorDialog(const Processor& processor, FilePicker& picker, QWidget* parent);
  // The processor as typed, once the dialog was accepted.
  const Processor& Result() const { return result_; }
  // Shows a refusal from outside (a database error) and keeps the text.
  void ShowError(const QString& text);

 private:
  void Check();

  Processor result_;
  QLineEdit* name_;
  QLineEdit* location_;
  QLineEdit* film_;
  QLineEdit* chemistry_;
  QLineEdit* notes_;
  std::array<QLineEdit*, 6> settings_{};
  QLineEdit* port_;
  QLineEdit* baud_;
  QComboBox* dataBits_;
  QComboBox* parity_;
  QComboBox* stopBits_;
  std::array<QCheckBox*, 7> workingDays_{};  // Monday first
  std::array<QCheckBox*, 4> runRules_{};     // rule 1 first
  QLineEdit* stripFolder_;
  QPushButton* browse_;
  QLabel* error_;
};

}  // namespace densilab
