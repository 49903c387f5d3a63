#include "record_ui/day_range_proxy.h"

#include "record_ui/strips_model.h"

namespace densilab {

DayRangeProxy::DayRangeProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

void DayRangeProxy::SetDays(QDate from, QDate to) {
  if (from == from_ && to == to_) return;
  from_ = from;
  to_ = to;
  invalidateRowsFilter();
}

bool DayRangeProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
  const QDate day = sourceModel()->index(row, 0, parent).data(StripsModel::DayRole).toDate();
  return (!from_.isValid() || day >= from_) && (!to_.isValid() || day <= to_);
}

}  // namespace densilab
