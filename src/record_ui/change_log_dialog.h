#pragma once

#include <QDialog>
#include <vector>

#include "control/record_types.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QTabWidget;

namespace densilab {

class RecordStore;
class SignaturesView;

// "Historial de cambios": every change of the record, oldest first, of all
// processors or of the one chosen; who made it, when, and the values before
// and after; beside it, "Firmas": the signatures of the same processors
// (SignaturesView). It only reads.
class ChangeLogDialog : public QDialog {
  Q_OBJECT
 public:
  enum Column { At, Who, ProcessorName, Subject, Field, Old, New, kColumns };
  // `processorId` is the one chosen first; 0 for all.
  ChangeLogDialog(RecordStore& store, const std::vector<Processor>& processors, RecordId processorId,
                  QWidget* parent);
  QTableWidget* Table() const { return table_; }
  QComboBox* Filter() const { return filter_; }
  QTabWidget* Tabs() const { return tabs_; }
  SignaturesView* Signatures() const { return signatures_; }

 private:
  void Fill();
  // The signatures are read when their tab shows: each needs its processor's history.
  void FillSignatures();

  RecordStore& store_;
  std::vector<Processor> processors_;
  QComboBox* filter_;
  QTabWidget* tabs_;
  QTableWidget* table_;
  SignaturesView* signatures_;
  bool signaturesRead_ = false;
  QLabel* error_;
};

}  // namespace densilab
