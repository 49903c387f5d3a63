#pragma once

#include <QDate>
#include <QSortFilterProxyModel>
#include <vector>

namespace densilab {

// The strips table's sorting, its range and its filter: only the rows whose
// day (StripsModel::DayRole) falls from `from` to `to`, both included, and
// that the filter passes.
class DayRangeProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit DayRangeProxy(QObject* parent = nullptr);
  void SetDays(QDate from, QDate to);
  // Whether each of the model's rows passes the filter (StripsPassing); empty: all do.
  void SetPassing(std::vector<bool> passing);
  // How many of the model's rows the range holds, the filter aside.
  int RowsOfDays() const;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

 private:
  bool InDays(int row, const QModelIndex& parent) const;

  QDate from_;
  QDate to_;
  std::vector<bool> passing_;
};

}  // namespace densilab
