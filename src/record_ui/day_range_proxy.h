#pragma once

#include <QDate>
#include <QSortFilterProxyModel>

namespace densilab {

// The strips table's sorting and its range: only the rows whose day
// (StripsModel::DayRole) falls from `from` to `to`, both included.
class DayRangeProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit DayRangeProxy(QObject* parent = nullptr);
  void SetDays(QDate from, QDate to);

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

 private:
  QDate from_;
  QDate to_;
};

}  // namespace densilab
