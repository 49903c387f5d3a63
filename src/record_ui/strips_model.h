#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "control/processor_history.h"

namespace densilab {

// The processor's strips as a table: date, base+fog, speed index, contrast
// index (each with its difference), average gradient, status (in its
// colour), note. Sorting uses the raw values (Qt::UserRole).
class StripsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Date, Fog, Speed, Contrast, Gradient, Status, Note, kColumns };
  // The strip's day (a QDate), for the range; its id (a qlonglong).
  static constexpr int DayRole = Qt::UserRole + 1;
  static constexpr int IdRole = Qt::UserRole + 2;

  explicit StripsModel(QObject* parent = nullptr);
  void SetHistory(const ProcessorHistory* history);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The average gradient as the window shows it, computed when first asked.
  const std::string& GradientText(int row) const;

 private:
  const ProcessorHistory* history_ = nullptr;
  mutable std::vector<std::optional<std::string>> gradient_;
};

}  // namespace densilab
