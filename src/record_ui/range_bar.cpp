/*
 * Turns a choice in the range box, or two typed dates, into the pair of days to show. Both ways of
 * choosing end in changed(), and the listener then calls Days() with the record's first and last
 * day. Days() also writes a computed range back into the two date fields, so signals are blocked
 * wherever code sets a field or the box without the user asking.
 */
#include "record_ui/range_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

#include "record_ui/typed_date_edit.h"

namespace densilab {
namespace {

// In the order of Range, whose values serve as box indexes; Save() stores that index, so
// reordering changes what saved settings mean.
constexpr const char* kRangeNames[] = {"Último mes", "Tres meses", "Un año", "Todo", "Entre fechas"};

}  // namespace

RangeBar::RangeBar(QWidget* parent) : QWidget(parent) {
  range_ = new QComboBox(this);
  range_->setObjectName(QStringLiteral("rango"));
  for (const char* name : kRangeNames) range_->addItem(QString::fromUtf8(name));
  from_ = new TypedDateEdit(this);
  from_->setObjectName(QStringLiteral("desde"));
  to_ = new TypedDateEdit(this);
  to_->setObjectName(QStringLiteral("hasta"));
  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("errorFecha"));
  error_->setStyleSheet(QStringLiteral("color: #b00000"));
  for (TypedDateEdit* edit : {from_, to_}) {
    // Always open to typing: a date typed or picked is the range between.
    connect(edit, &QDateEdit::dateChanged, this, &RangeBar::TypedDate);
    connect(edit, &TypedDateEdit::refused, this, [this](const QString& typed) {
      error_->setText(QStringLiteral("«%1» no es una fecha: escriba día/mes/año, por ejemplo 05/11/2026.").arg(typed));
    });
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Mostrar:"), this));
  layout->addWidget(range_);
  layout->addWidget(new QLabel(QStringLiteral("desde"), this));
  layout->addWidget(from_);
  layout->addWidget(new QLabel(QStringLiteral("hasta"), this));
  layout->addWidget(to_);
  layout->addWidget(error_, 1);
  // Set before the connection below, so building the bar emits no changed().
  range_->setCurrentIndex(static_cast<int>(Range::ThreeMonths));
  connect(range_, &QComboBox::currentIndexChanged, this, [this] {
    error_->clear();
    emit changed();
  });
}

void RangeBar::SetRange(Range range) { range_->setCurrentIndex(static_cast<int>(range)); }

QDateEdit* RangeBar::FromEdit() const { return from_; }
QDateEdit* RangeBar::ToEdit() const { return to_; }

std::pair<QDate, QDate> RangeBar::Days(QDate first, QDate last) {
  const auto range = static_cast<Range>(range_->currentIndex());
  QDate from, to;
  if (range == Range::Between) {
    from = from_->date();
    to = to_->date();
  } else {
    to = last;
    // The extra day keeps both ends inclusive without repeating a day: a last day of 5 November
    // gives 6 October to 5 November for one month.
    from = range == Range::LastMonth     ? last.addMonths(-1).addDays(1)
           : range == Range::ThreeMonths ? last.addMonths(-3).addDays(1)
           : range == Range::Year        ? last.addYears(-1).addDays(1)
                                         : first;
    // Unblocked, these dates would reach TypedDate(), which would switch the box to Between and
    // emit changed().
    QSignalBlocker a(from_), b(to_);
    from_->setDate(from);
    to_->setDate(to);
  }
  // Only the returned pair is swapped; the fields keep the order typed.
  if (to < from) std::swap(from, to);
  return {from, to};
}

// A date typed or picked in "desde" or "hasta": the range between them.
void RangeBar::TypedDate() {
  // Correcting one field leaves the message up while the other is still refused.
  if (!from_->Refused() && !to_->Refused()) error_->clear();
  if (range_->currentIndex() != static_cast<int>(Range::Between)) {
    // Keeps the box's own handler from emitting a second changed() and clearing an error still
    // due.
    QSignalBlocker block(range_);
    range_->setCurrentIndex(static_cast<int>(Range::Between));
  }
  emit changed();
}

void RangeBar::Restore(const QSettings& settings) {
  if (settings.contains(QStringLiteral("desde"))) {
    QSignalBlocker a(from_), b(to_);
    from_->setDate(settings.value(QStringLiteral("desde")).toDate());
    to_->setDate(settings.value(QStringLiteral("hasta")).toDate());
  }
  const int range = settings.value(QStringLiteral("rango"), static_cast<int>(Range::ThreeMonths)).toInt();
  // A stored index outside the box leaves the current choice.
  if (range >= 0 && range < range_->count()) {
    QSignalBlocker block(range_);
    range_->setCurrentIndex(range);
  }
}

void RangeBar::Save(QSettings& settings) const {
  settings.setValue(QStringLiteral("rango"), range_->currentIndex());
  settings.setValue(QStringLiteral("desde"), from_->date());
  settings.setValue(QStringLiteral("hasta"), to_->date());
}

}  // namespace densilab
