#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "control/processor_history.h"
#include "control/qc_log.h"

namespace densilab {

// The processor's strips as a table: date (dd/mm/aa HH:MM), base+fog, speed
// index, contrast index (each with its difference), average gradient, status
// in its colour (its level; on hover, the rule that fired and the crossover
// batch it was named in), the corrective action's state in a word (its
// sentence on hover), note (whole on hover; the operator on the date's
// hover). A strip set aside is grey with its reason as its status's hover.
// Sorting uses the raw values (Qt::UserRole).
class StripsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Date, Fog, Speed, Contrast, Gradient, Status, Action, Note, kColumns };
  // The strip's day (a QDate), for the range; its id (a qlonglong).
  static constexpr int DayRole = Qt::UserRole + 1;
  static constexpr int IdRole = Qt::UserRole + 2;

  explicit StripsModel(QObject* parent = nullptr);
  void SetHistory(const ProcessorHistory* history);
  // The history's strip `row` changed its note or operator in place.
  void StripChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Every text a column can show at its widest, for its width; none for the note.
  static QStringList WidestTexts(Column column);

  // The average gradient as the window shows it, computed when first asked.
  const std::string& GradientText(int row) const;

 private:
  const ProcessorHistory* history_ = nullptr;
  std::vector<StripAction> actions_;
  mutable std::vector<std::optional<std::string>> gradient_;
};

}  // namespace densilab
