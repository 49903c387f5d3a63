#pragma once

#include <QDialog>
#include <string>

#include "record_ui/copy_settings.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace densilab {

class FilePicker;

// "Copias automáticas": the folder of this workstation the record's daily
// copies go into (empty: none made) and how many are kept. A folder that
// cannot take them keeps the dialog open with the reason and what was typed.
class CopySettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // `picker` answers "Elegir…"; `recordFile` is the record copied.
  CopySettingsDialog(const CopySettings& current, const std::string& recordFile, FilePicker& picker,
                     QWidget* parent);
  // The settings as chosen, once the dialog was accepted.
  const CopySettings& Result() const { return result_; }

 private:
  void Check();

  CopySettings result_;
  std::string recordFile_;
  QLineEdit* folder_;
  QSpinBox* days_;
  QSpinBox* weeks_;
  QLabel* error_;
};

}  // namespace densilab
