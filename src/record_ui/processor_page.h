#pragma once

#include <QDate>
#include <QSplitter>
#include <functional>
#include <vector>

#include "control/record_types.h"

class QListWidget;
class QModelIndex;
class QTableView;

namespace densilab {

class ControlCharts;
class DayRangeProxy;
class StripDetail;
class StripsModel;

// One processor's page: the range bar over its three control charts and the
// notes of their tags, the strips table under them (sorted, only the range's
// days), and the strip chosen there or on a chart in detail, in a column of
// its own. A strip whose edits cannot be stored stays chosen.
class ProcessorPage : public QSplitter {
  Q_OBJECT
 public:
  ProcessorPage(ControlCharts& charts, StripsModel& model, QWidget* rangeBar, QWidget* parent = nullptr);

  QTableView* Table() const { return table_; }
  DayRangeProxy* Rows() const { return sorted_; }
  StripDetail* Detail() const { return detail_; }
  QListWidget* Notes() const { return notes_; }
  // The divisions whose sizes the user's settings keep: this page's and the
  // charts' over the table.
  std::vector<QSplitter*> Splitters();

  // The strips of the history the model shows; null while none is loaded.
  void SetStrips(const std::vector<StripRecord>* strips) { strips_ = strips; }
  // How a strip (its index in the history) shows in the detail: the window
  // hands it what it needs beside the strip.
  void SetStripShower(std::function<void(std::size_t strip)> show) { show_ = std::move(show); }
  void SetDays(QDate from, QDate to);
  // The strip (its index in the history) chosen in the table and shown.
  void ShowStrip(int strip);
  // The id of the strip chosen in the table, or 0.
  RecordId SelectedStripId() const;
  // The events and baselines of the charts' tags, in full.
  void ShowNotes();
  void FitTableColumns();

 private:
  void StripChosen(const QModelIndex& current, const QModelIndex& previous);

  ControlCharts& charts_;
  StripsModel& model_;
  const std::vector<StripRecord>* strips_ = nullptr;
  std::function<void(std::size_t strip)> show_;
  bool reverting_ = false;  // a choice undone because edits could not be stored
  QListWidget* notes_ = nullptr;
  DayRangeProxy* sorted_ = nullptr;
  QTableView* table_ = nullptr;
  StripDetail* detail_ = nullptr;
  QSplitter* middle_ = nullptr;
};

}  // namespace densilab
