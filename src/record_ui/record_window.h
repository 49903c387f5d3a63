#pragma once

#include <QMainWindow>
#include <optional>
#include <string>
#include <vector>

#include "control/processor_history.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QAbstractItemModel;
class QCloseEvent;
class QSplitter;
class QTableView;

namespace densilab {

class ControlCharts;
class DayRangeProxy;
class FilePicker;
class FileService;
class InstrumentPorts;
class MessageService;
class RecordStore;
class StripDetail;
class StripSource;
class StripsModel;
class TypedDateEdit;

struct RecordWindowServices {
  RecordStore& store;
  std::string openError;  // the database could not be opened: shown once
  FileService& files;
  const StripSource& source;
  MessageService& messages;
  FilePicker& picker;
  InstrumentPorts& ports;
};

// The record window: the processors, the three control charts of the one
// chosen over a date range, its strips in a sortable table, the chosen strip
// in detail, and the commands: import (dialog or drop), baseline, events,
// settings, PDF report, PNG of the charts, CSV.
class RecordWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit RecordWindow(RecordWindowServices services);
  ~RecordWindow() override;

  // The range choices, in the order of the range box.
  enum class Range { LastMonth, ThreeMonths, Year, All, Between };

  void SelectProcessor(const QString& name);
  void SetRange(Range range);
  void ImportFiles(const std::vector<std::string>& paths);
  void ChooseBaseline();
  void NewStrip();
  void EditEvents();
  void NewProcessor();
  void EditProcessor();
  void SaveReport();
  void SaveChartsImage();
  void SaveCsv();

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

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SaveProcessor(const Processor& processor);
  void CreateActions();
  void CreateWidgets();
  void LoadProcessors(const QString& select);
  void LoadProcessor(const QString& name);
  const ProcessorHistory* Reload();
  void ShowStrip(int strip);
  void RangeChanged();
  void TypedDate();
  void ShowNotes();
  void RestoreSettings();
  void SaveSettings() const;
  void Fail(const std::string& text, const char* title);
  bool Write(const std::string& path, const QByteArray& bytes, const char* what);
  void UpdateStatus();

  RecordWindowServices services_;
  std::optional<ProcessorHistory> history_;
  ControlCharts* charts_ = nullptr;
  StripsModel* model_ = nullptr;
  DayRangeProxy* sorted_ = nullptr;
  QListWidget* processors_ = nullptr;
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
