#pragma once

#include <QDate>
#include <QFont>
#include <QSplitter>
#include <functional>
#include <vector>

#include "control/processor_history.h"

class QListWidget;
class QModelIndex;
class QTableView;

namespace densilab {

class ControlCharts;
class DayRangeProxy;
class StripDetail;
class StripFilterBar;
class StripsModel;

// One processor's page: the range bar over its three control charts, side
// by side across the page, and the notes of their tags; under them the
// strips table (sorted, only the range's days and what its filter passes)
// with its filter, and beside it the strip chosen there or on a chart in
// detail. A strip whose edits cannot be stored stays chosen.
class ProcessorPage : public QSplitter {
  Q_OBJECT
 public:
  ProcessorPage(ControlCharts& charts, StripsModel& model, QWidget* rangeBar, QWidget* parent = nullptr);

  QTableView* Table() const { return table_; }
  DayRangeProxy* Rows() const { return sorted_; }
  StripDetail* Detail() const { return detail_; }
  QListWidget* Notes() const { return notes_; }
  StripFilterBar* FilterBar() const { return filter_; }
  // The divisions whose sizes the user's settings keep: this page's (the
  // charts over the rest) and the table's beside the detail.
  std::vector<QSplitter*> Splitters();

  // The history the model shows, its rows filtered afresh; null while none is loaded.
  void SetHistory(const ProcessorHistory* history);
  // How a strip (its index in the history) shows in the detail: the window
  // hands it what it needs beside the strip.
  void SetStripShower(std::function<void(std::size_t strip)> show) { show_ = std::move(show); }
  void SetDays(QDate from, QDate to);
  // The strip (its index in the history) chosen in the table and shown.
  void ShowStrip(int strip);
  // The id of the strip chosen in the table, or 0.
  RecordId SelectedStripId() const;
  // The strip (its index in the history) to show over the range's days:
  // `strip` itself when the range holds it, else the range's newest; -1
  // when the range holds none.
  int StripInRange(int strip) const;
  // The events and baselines of the charts' tags, in full.
  void ShowNotes();
  // Ctrl+F: the filter's text, to type what to find in the notes.
  void FocusFilter();
  void FitTableColumns();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StripChosen(const QModelIndex& current, const QModelIndex& previous);
  // Another filter chosen: the table's rows afresh, and the chosen strip
  // kept while they hold it, else their newest shown and scrolled to.
  void FilterChanged();
  void ApplyFilter();
  void ShowCount();

  ControlCharts& charts_;
  StripsModel& model_;
  const ProcessorHistory* history_ = nullptr;
  const std::vector<StripRecord>* strips_ = nullptr;
  StripFilterBar* filter_ = nullptr;
  std::function<void(std::size_t strip)> show_;
  bool reverting_ = false;  // a choice undone because edits could not be stored
  QListWidget* notes_ = nullptr;
  DayRangeProxy* sorted_ = nullptr;
  QTableView* table_ = nullptr;
  StripDetail* detail_ = nullptr;
  QSplitter* middle_ = nullptr;
  QFont fitted_;  // the table's font when its columns were last fitted
};

}  // namespace densilab
