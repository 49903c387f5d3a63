/*
 * Narrows the strips model by a range of days and a list of flags per row; each setter has the
 * rows judged again only if its value really changed.
 */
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

void DayRangeProxy::SetPassing(std::vector<bool> passing) {
  if (passing == passing_) return;
  passing_ = std::move(passing);
  invalidateRowsFilter();
}

int DayRangeProxy::RowsOfDays() const {
  int rows = 0;
  // Each row in range adds 1; without a source model the count is 0.
  for (int row = 0; sourceModel() && row < sourceModel()->rowCount(); ++row) rows += InDays(row, {});
  return rows;
}

bool DayRangeProxy::InDays(int row, const QModelIndex& parent) const {
  const QDate day = sourceModel()->index(row, 0, parent).data(StripsModel::DayRole).toDate();
  // An invalid date leaves its end open: with only from_ set to 2026-11-05, that day and all later
  // ones pass.
  return (!from_.isValid() || day >= from_) && (!to_.isValid() || day <= to_);
}

bool DayRangeProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
  // A filter worked out for another history (while one loads) keeps every row.
  const auto r = static_cast<std::size_t>(row);
  // With passing_ holding {true, false}, row 1 is hidden and row 2, past the end, is kept.
  return InDays(row, parent) && (r >= passing_.size() || passing_[r]);
}

}  // namespace densilab
