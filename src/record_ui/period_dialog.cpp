/*
 * Asks for the first and last day of a report and gives them out only once they pass the checks. A
 * date box that refuses its text has the reason written on the error line, and the OK button's
 * check then looks at both boxes before it compares their dates. The chosen days are stored just
 * before the dialog accepts, so until then they are null dates.
 */
#include "record_ui/period_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "record_ui/dialog_parts.h"
#include "record_ui/typed_date_edit.h"

namespace densilab {

PeriodDialog::PeriodDialog(const QString& title, QDate from, QDate to, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("periodo"));
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Días del informe, el primero y el último incluidos:"), this));
  auto* form = new QFormLayout;
  from_ = new TypedDateEdit(this);
  from_->setObjectName(QStringLiteral("desde"));
  from_->setDate(from);
  to_ = new TypedDateEdit(this);
  to_->setObjectName(QStringLiteral("hasta"));
  to_->setDate(to);
  form->addRow(QStringLiteral("Desde"), from_);
  form->addRow(QStringLiteral("Hasta"), to_);
  layout->addLayout(form);
  error_ = AddErrorLine(this, layout);
  for (TypedDateEdit* edit : {from_, to_}) {
    connect(edit, &TypedDateEdit::refused, this, [this](const QString& typed) {
      error_->setText(QStringLiteral("«%1» no es una fecha: escriba día/mes/año, por ejemplo 05/11/2026.").arg(typed));
      error_->show();
    });
  }
  AddConfirmButtons(this, layout, QStringLiteral("Aceptar"), [this] { Check(); });
}

void PeriodDialog::Check() {
  // The box puts back its last date over text that is not one: refused
  // here, so the report is never of a period nobody typed.
  if (from_->Refused() || to_->Refused()) {
    // No new text is set: the line keeps the sentence last written to it.
    error_->show();
    return;
  }
  // Equal dates pass, as a report may cover a single day.
  if (to_->date() < from_->date()) {
    error_->setText(QStringLiteral("El último día es anterior al primero: corrija las fechas."));
    error_->show();
    return;
  }
  chosenFrom_ = from_->date();
  chosenTo_ = to_->date();
  accept();
}

std::pair<QDate, QDate> MonthBefore(QDate today) {
  // Counting from day 1 avoids months of unequal length and carries the year: 10 January 2026
  // gives 1 to 31 December 2025, and 15 March 2026 gives 1 to 28 February 2026.
  const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
  return {first, first.addMonths(1).addDays(-1)};
}

}  // namespace densilab
