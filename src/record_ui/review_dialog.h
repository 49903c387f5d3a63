#pragma once

#include <QDate>
#include <QDialog>
#include <string>
#include <vector>

#include "control/processor_history.h"
#include "record/review_load.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace densilab {

class Clock;
class ControlCharts;
class RecordStore;
class TypedDateEdit;

// "Revisión": a processor, or all, over a period; what the period holds for
// the reviewer (the items `review pending` lists: strips needing an action
// with their verdict, run-rule flags, strips set aside, working days without
// a strip, new baselines, crossovers, signed periods changed since, and the
// signatures it already has), the charts of the processor whose line is
// chosen, and "Firmar…", which signs the whole period in one step through
// the record's use case. A refusal is said in the signing dialog and stores
// nothing.
//
// It opens on the oldest days not yet signed, from the day after the end of
// the last signed period (the first strip when none is) to the end of that
// month, when that month is over; else on the last whole month.
class ReviewDialog : public QDialog {
  Q_OBJECT
 public:
  struct Services {
    RecordStore& store;
    const Clock& clock;
    std::string login;  // who runs the program, kept with the signature
  };
  // Opens on `processorId`, or on every processor with 0.
  ReviewDialog(Services services, RecordId processorId, QWidget* parent);
  ~ReviewDialog() override;

  // Whether a signature was stored: the window then shows the record afresh.
  bool SignedAny() const { return signed_; }

  QComboBox* ProcessorBox() const { return processor_; }
  TypedDateEdit* FromEdit() const { return from_; }
  TypedDateEdit* ToEdit() const { return to_; }
  QListWidget* Items() const { return items_; }
  ControlCharts& Charts() const { return *charts_; }
  QLabel* ChartsTitle() const { return chartsTitle_; }
  QPushButton* SignButton() const { return sign_; }

 private:
  struct Loaded {
    ProcessorHistory history;
    ReviewLoad review;
  };
  // Every processor's history and signatures, afresh.
  void Load();
  // The indices of loaded_ the processor box chooses.
  std::vector<std::size_t> Chosen() const;
  std::pair<QDate, QDate> DefaultPeriod() const;
  // The list and the charts for the processors and days chosen.
  void Refresh();
  void ShowChartsOf(std::size_t loaded);
  void Sign();
  QString SigningSummary() const;

  Services services_;
  std::vector<Loaded> loaded_;
  ControlCharts* charts_ = nullptr;
  std::size_t charted_ = 0;
  bool signed_ = false;
  QString loadError_;  // a processor that could not be read, said under the list
  QComboBox* processor_ = nullptr;
  TypedDateEdit* from_ = nullptr;
  TypedDateEdit* to_ = nullptr;
  QListWidget* items_ = nullptr;
  QLabel* chartsTitle_ = nullptr;
  QLabel* error_ = nullptr;
  QLabel* done_ = nullptr;
  QPushButton* sign_ = nullptr;
};

}  // namespace densilab
