#pragma once

#include <QDate>
#include <QWidget>
#include <utility>

class QComboBox;
class QDateEdit;
class QLabel;
class QSettings;

namespace densilab {

class TypedDateEdit;

// Which days the charts and the table show: a range box ("Último mes", ...,
// "Entre fechas") and the two dates, always open to typing (a date typed or
// picked makes the range "between"), with the reason beside them when what
// was typed is not a date.
class RangeBar : public QWidget {
  Q_OBJECT
 public:
  // The choices, in the order of the range box.
  enum class Range { LastMonth, ThreeMonths, Year, All, Between };

  explicit RangeBar(QWidget* parent = nullptr);

  void SetRange(Range range);
  // The days chosen: the dates typed, or the range's days up to the record's
  // `last` (from its `first` for all of it), shown in the dates; earliest first.
  std::pair<QDate, QDate> Days(QDate first, QDate last);
  QDateEdit* FromEdit() const;
  QDateEdit* ToEdit() const;

  // The range and the dates the user left, without a signal: the load that
  // follows shows them.
  void Restore(const QSettings& settings);
  void Save(QSettings& settings) const;

 signals:
  // Another range chosen, or a date typed or picked.
  void changed();

 private:
  void TypedDate();

  QComboBox* range_ = nullptr;
  TypedDateEdit* from_ = nullptr;
  TypedDateEdit* to_ = nullptr;
  QLabel* error_ = nullptr;
};

}  // namespace densilab
