#pragma once

#include <QDate>
#include <QMainWindow>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/processor_history.h"
#include "control/qc_log.h"
#include "record/causes_table_load.h"
#include "record/record_store.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QAbstractItemModel;
class QCloseEvent;
class QSplitter;
class QTableView;

namespace densilab {

class Clock;
class ControlCharts;
class DayRangeProxy;
class FilePicker;
class FileService;
class InstrumentPorts;
class MessageService;
class OverviewTable;
class RecordStore;
class StripDetail;
class StripSource;
class StripsModel;
class TypedDateEdit;

// A record that does not exist yet: the window asks whether to create it,
// and opens it so when the user says yes.
struct RecordCreation {
  DatabaseAddress address;
  RecordStore::Options options;  // with mayCreate
};

struct RecordWindowServices {
  RecordStore& store;
  std::string openError;  // the database could not be opened: shown once
  FileService& files;
  const StripSource& source;
  MessageService& messages;
  FilePicker& picker;
  InstrumentPorts& ports;
  const Clock& clock;  // "today" of the overview, the missing strips
  std::string actor;   // who the change log names, unless an operator is typed
  std::optional<RecordCreation> creation = std::nullopt;  // the store is not open: ask first
  CausesTableInForce causes = {};  // read once at the start; its warning shown once
};

// The record window: the processors, each in the colour of its latest
// status; the overview of all of them, where it opens; the three control
// charts of the one chosen over a date range, its strips in a sortable table,
// the chosen strip in detail (its note and operator edited there, set aside
// or brought back), and the commands: import (dialog or drop), baseline,
// events, settings, PDF report (of one processor or of all), PNG of the
// charts, CSV, the change log.
class RecordWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit RecordWindow(RecordWindowServices services);
  ~RecordWindow() override;

  // The range choices, in the order of the range box.
  enum class Range { LastMonth, ThreeMonths, Year, All, Between };

  // A processor's charts, or the overview of all with an empty name.
  void SelectProcessor(const QString& name);
  void ShowOverview();
  bool ShowingOverview() const;
  void SetRange(Range range);
  void ImportFiles(const std::vector<std::string>& paths);
  void ChooseBaseline();
  void NewStrip();
  void EditEvents();
  void NewProcessor();
  void EditProcessor();
  void SaveReport();
  // Every processor's report over a period asked for, loaded afresh.
  void SaveReportOfAll();
  void SaveChartsImage();
  void SaveCsv();
  void ShowChangeLog();
  // The strip set aside with a reason asked for, or brought back; a refusal
  // is said and changes nothing.
  void SetStripAside(RecordId strip);
  void BringStripBack(RecordId strip);

  const ProcessorHistory* History() const { return history_ ? &*history_ : nullptr; }
  ControlCharts& Charts() const { return *charts_; }
  QTableView* Table() const { return table_; }
  StripDetail* Detail() const { return detail_; }
  StripsModel* Model() const { return model_; }
  // The table's rows (the range's strips, sorted), over Model().
  const QAbstractItemModel* Rows() const;
  // The id of the strip chosen in the table, or 0.
  RecordId SelectedStripId() const;
  QDateEdit* FromEdit() const;
  QDateEdit* ToEdit() const;
  // The events and baselines of the range, in full, under the charts.
  QListWidget* Notes() const { return notes_; }
  OverviewTable* Overview() const { return overview_; }
  // "Resumen" first, then each processor.
  QListWidget* ProcessorList() const { return processors_; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SaveProcessor(const Processor& processor);
  void CreateActions();
  void FitTableColumns();
  void CreateWidgets();
  void LoadProcessors(const QString& select);
  void ProcessorChosen(QListWidgetItem* current, QListWidgetItem* previous);
  void LoadProcessor(const QString& name);
  void ShowProcessorLook(int row);
  void StripChosen(const QModelIndex& current, const QModelIndex& previous);
  std::string SaveStripEdits(const StripRecord& strip, const std::string& note, const std::string& who);
  const ProcessorHistory* Reload();
  void ShowStrip(int strip);
  void ShowInDetail(std::size_t strip);
  void ShowCausesWarning();
  void RangeChanged();
  // The range the range box and the dates choose, the dates set to it.
  std::pair<QDate, QDate> ChosenRange();
  void TypedDate();
  void ShowNotes();
  void RestoreSettings();
  void SaveSettings() const;
  void Fail(const std::string& text, const char* title);
  bool Write(const std::string& path, const QByteArray& bytes, const char* what);
  void UpdateStatus();
  void RefreshListed();
  // Asks whether to create the missing record; opens it, or leaves the window empty.
  void OfferCreation();

  RecordWindowServices services_;
  std::optional<ProcessorHistory> history_;
  // Every processor with its overview, for the overview page and the list's
  // colours: no history of its own, so a record of many years stays light.
  struct Listed {
    Processor processor;
    ProcessorOverview overview;
  };
  std::vector<Listed> all_;
  bool revertingChoice_ = false;       // a choice undone because edits could not be stored
  ControlCharts* charts_ = nullptr;
  StripsModel* model_ = nullptr;
  DayRangeProxy* sorted_ = nullptr;
  QListWidget* processors_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  OverviewTable* overview_ = nullptr;
  QLineEdit* sessionOperator_ = nullptr;
  std::vector<QChartView*> views_;
  QComboBox* range_ = nullptr;
  TypedDateEdit* from_ = nullptr;
  TypedDateEdit* to_ = nullptr;
  QLabel* rangeError_ = nullptr;
  QListWidget* notes_ = nullptr;
  std::vector<QSplitter*> splitters_;
  QTableView* table_ = nullptr;
  StripDetail* detail_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace densilab
