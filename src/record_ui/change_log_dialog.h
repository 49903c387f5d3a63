#pragma once

#include <QDialog>
#include <vector>

#include "control/record_types.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace densilab {

class RecordStore;

// "Historial de cambios": every change of the record, oldest first, of all
// processors or of the one chosen; who made it, when, and the values before
// and after. It only reads.
class ChangeLogDialog : public QDialog {
  Q_OBJECT
 public:
  enum Column { At, Who, ProcessorName, Subject, Field, Old, New, kColumns };
  // `processorId` is the one chosen first; 0 for all.
  ChangeLogDialog(RecordStore& store, const std::vector<Processor>& processors, RecordId processorId,
                  QWidget* parent);
  QTableWidget* Table() const { return table_; }
  QComboBox* Filter() const { return filter_; }

 private:
  void Fill();

  RecordStore& store_;
  std::vector<Processor> processors_;
  QComboBox* filter_;
  QTableWidget* table_;
  QLabel* error_;
};

}  // namespace densilab
