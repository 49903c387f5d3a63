#pragma once

#include <QDate>
#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/processor_history.h"
#include "control/qc_log.h"
#include "record/causes_table_load.h"
#include "record/record_store.h"
#include "record_ui/range_bar.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QAbstractItemModel;
class QCloseEvent;
class QSplitter;
class QTableView;
class QToolBar;

namespace densilab {

class AutoCopies;
class Clock;
class ControlCharts;
class CopySettingsService;
class FilePicker;
class FileService;
class InstrumentPorts;
class MessageService;
class OverviewTable;
class OverviewsLoading;
class ProcessorListWidget;
class ProcessorPage;
class RecordStore;
class ReportPrinter;
class StripDetail;
class StripSource;
class StripsModel;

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
  // This workstation's automatic copies of the record; null: none made.
  CopySettingsService* copySettings = nullptr;
  ReportPrinter* printer = nullptr;  // the system's printers; none: printing says so
  std::string site = {};  // only this site's processors (--site); empty: every one
};

// The record window: the processors, each in the colour of its latest
// status; the overview of all of them, where it opens; the three control
// charts of the one chosen over a date range, its strips in a sortable table,
// the chosen strip in detail (its note and operator edited there, set aside
// or brought back), and the commands: import (dialog or drop), baseline,
// events, settings, PDF report (of one processor or of all) saved or
// printed, PNG of the charts, CSV, the change log.
//
// The window wires its parts together and keeps the history and the
// services: the toolbar's table (record_window_actions.cpp), the commands
// it runs (record_window_commands.cpp), the processors' list, the overview,
// and one processor's page under the range bar.
class RecordWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit RecordWindow(RecordWindowServices services);
  ~RecordWindow() override;

  // The range choices, in the order of the range box.
  using Range = RangeBar::Range;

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
  // The report "Informe PDF…" saves, through the printer's dialog; on the
  // overview, every processor's over a period asked for.
  void PrintReport();
  void SaveChartsImage();
  void SaveCsv();
  void ShowChangeLog();
  // "Revisión": the period of a processor, or of all, looked at and signed.
  void ReviewPeriod();
  // The folder and retention of this workstation's daily copies.
  void ConfigureCopies();
  // The strip set aside with a reason asked for, or brought back; a refusal
  // is said and changes nothing.
  void SetStripAside(RecordId strip);
  void BringStripBack(RecordId strip);

  const ProcessorHistory* History() const { return history_ ? &*history_ : nullptr; }
  ControlCharts& Charts() const { return *charts_; }
  QTableView* Table() const;
  StripDetail* Detail() const;
  StripsModel* Model() const { return model_; }
  // The table's rows (the range's strips, sorted), over Model().
  const QAbstractItemModel* Rows() const;
  // The id of the strip chosen in the table, or 0.
  RecordId SelectedStripId() const;
  QDateEdit* FromEdit() const;
  QDateEdit* ToEdit() const;
  // The events and baselines of the range, in full, under the charts.
  QListWidget* Notes() const;
  OverviewTable* Overview() const { return overview_; }
  AutoCopies* Copies() const { return copies_; }
  // "Resumen" first, then each processor.
  QListWidget* ProcessorList() const;
  // The shown processor's signed periods changed since and not signed again,
  // on the status bar; hidden when there are none.
  QLabel* SignatureChanges() const { return signatureChanges_; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SaveProcessor(const Processor& processor);
  void CreateActions();
  void AddSessionOperator(QToolBar& bar);
  void ShowAbout();
  // Every command starts here: the strip's typed edits stored first, or the
  // command does not run and the reason shows.
  void RunCommand(const std::function<void()>& command);
  void CreateWidgets();
  // `begun`: the overviews already on their way, of the processors it read.
  void LoadProcessors(const QString& select, OverviewsLoading* begun = nullptr);
  void LoadProcessor(const QString& name);
  std::string SaveStripEdits(const StripRecord& strip, const std::string& note, const std::string& who);
  const ProcessorHistory* Reload();
  void ShowInDetail(std::size_t strip);
  // The history's index of the strip `id`, or -1.
  int StripIndex(RecordId id) const;
  // The strip (its index in the history) chosen and scrolled to, or none
  // chosen and the detail empty for -1.
  void ShowStripOrNone(int strip);
  void ShowCausesWarning();
  void RangeChanged();
  // The range the range bar chooses over the history shown, its dates set to it.
  std::pair<QDate, QDate> ChosenRange();
  void RestoreSettings();
  void SaveSettings() const;
  void Fail(const std::string& text, const char* title);
  bool Write(const std::string& path, const QByteArray& bytes, const char* what);
  void UpdateStatus();
  void ShowSignatureChanges();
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
    QString site;  // empty: the record has no sites, or this one is in none
  };
  std::vector<Listed> all_;
  // Histories the overviews' load has just computed, for a processor shown
  // before anything can write, so that its page does not read it again.
  std::vector<ProcessorHistory> loaded_;
  ControlCharts* charts_ = nullptr;
  StripsModel* model_ = nullptr;
  ProcessorListWidget* processors_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  OverviewTable* overview_ = nullptr;
  QWidget* overviewPage_ = nullptr;  // the copies' warning over the overview
  AutoCopies* copies_ = nullptr;
  RangeBar* rangeBar_ = nullptr;
  ProcessorPage* page_ = nullptr;
  QLineEdit* sessionOperator_ = nullptr;
  std::vector<QSplitter*> splitters_;
  QLabel* status_ = nullptr;
  QLabel* signatureChanges_ = nullptr;
};

}  // namespace densilab
