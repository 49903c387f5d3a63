/*
 * Lets the user tick the strips that make a processor's new baseline and shows at once what they
 * would give. The constructor fills the list with the suggested strips ticked; from then on each
 * change of a tick or of the reason runs Update, which works the baseline out again from all
 * ticked strips. The confirm button is enabled only while those strips make a baseline and the
 * reason is not blank. After the dialog closes, Chosen and Reason read the answer from the same
 * widgets.
 */
#include "record_ui/baseline_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "record_ui/dialog_parts.h"
#include "record_report/shown_time.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

BaselineDialog::BaselineDialog(const ProcessorHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
  setWindowTitle(QStringLiteral("Nueva referencia: %1").arg(Q(history.processor.name)));
  resize(560, 520);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("Marque al menos 5 tiras de 5 días distintos. Vienen marcadas las sugeridas: "
                     "las primeras tras el último cambio de química, de película o mantenimiento."),
      this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("tiras"));
  AddStripFilter(list_, layout, this);
  const std::vector<RecordId> suggested = SuggestBaselineStrips(history.strips, history.events);
  for (const StripRecord& s : history.strips) {
    // The id is filled in first, being a number; the texts then go in by one call, so a "%4" in a
    // file name stays as it is.
    auto* item = new QListWidgetItem(
        QStringLiteral("%1  %2  %3  (IV %4)")
            .arg(s.id)
            .arg(ShownTime(s.takenAt), Q(s.sourceFile), Q(s.readings[9])),
        list_);
    // Chosen reads the id from here, so the row's text can change freely, as it does below for a
    // strip set aside.
    item->setData(Qt::UserRole, static_cast<qlonglong>(s.id));
    item->setData(kStripTimeRole, ShownTime(s.takenAt));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool tick = std::find(suggested.begin(), suggested.end(), s.id) != suggested.end();
    item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    // Comes after the tick above, so it also clears a strip that was suggested. Disabled and no
    // longer checkable, the row cannot be ticked by the user.
    if (s.Excluded()) {  // set aside: never part of a baseline
      item->setText(item->text() + QStringLiteral("  apartada: %1").arg(Q(s.exclusion)));
      item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled);
      item->setCheckState(Qt::Unchecked);
    }
  }
  layout->addWidget(list_);
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("resultado"));
  preview_->setWordWrap(true);
  layout->addWidget(preview_);
  // Why the baseline is set: the latest event's kind, or the first one.
  reason_ = new QLineEdit(this);
  reason_->setObjectName(QStringLiteral("motivo"));
  // Takes the last event of the history as the latest, so the events must come in order of time.
  // It is only a proposal: the user can write another reason.
  reason_->setText(history.events.empty() ? QStringLiteral("primera referencia")
                                          : QString::fromUtf8(EventKindText(history.events.back().kind)));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Motivo"), reason_);
  layout->addLayout(form);
  // Update enables and disables this button, so it must be set before the first call.
  ok_ = AddConfirmButtons(this, layout, QStringLiteral("Fijar referencia"), [this] { accept(); })
            ->button(QDialogButtonBox::Ok);
  // Connected only once the list is filled: itemChanged is sent for each text, flag or tick set on
  // a row, and Update would run before the preview and the button exist.
  connect(list_, &QListWidget::itemChanged, this, &BaselineDialog::Update);
  connect(reason_, &QLineEdit::textChanged, this, &BaselineDialog::Update);
  // Nothing has changed since the connections were made, so the first preview has to be asked for.
  Update();
  ScrollToTickedWhenShown(list_);
}

// Reads every row, visible or not, and gives the ids in the list's order, not in the order ticked.
std::vector<RecordId> BaselineDialog::Chosen() const {
  std::vector<RecordId> ids;
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->checkState() == Qt::Checked) ids.push_back(list_->item(i)->data(Qt::UserRole).toLongLong());
  }
  return ids;
}

QString BaselineDialog::Preview() const { return preview_->text(); }

// Trimmed as in Update, so a reason of spaces alone counts as empty in both.
std::string BaselineDialog::Reason() const { return reason_->text().trimmed().toStdString(); }

void BaselineDialog::Update() {
  const std::vector<RecordId> ids = Chosen();
  std::vector<StripRecord> chosen;
  // The strips are picked from the history, so they keep its order whatever the order of ticking.
  for (const StripRecord& s : history_.strips) {
    if (std::find(ids.begin(), ids.end(), s.id) != ids.end()) chosen.push_back(s);
  }
  const BaselineOutcome outcome = BaselineFromStrips(chosen, history_.processor.settings);
  // With no baseline the refusal is shown and the button is disabled whatever the reason says;
  // with nothing ticked, an empty list is put to the same test.
  if (!outcome.baseline) {
    preview_->setText(QStringLiteral("No puede ser una referencia: %1.").arg(Q(outcome.refusal)));
    preview_->setStyleSheet(QStringLiteral("color: #b00000"));
    ok_->setEnabled(false);
    return;
  }
  const Baseline& b = *outcome.baseline;
  preview_->setText(QStringLiteral("Desde el %1. Pasos: velocidad %2, alto %3, bajo %4. "
                                   "Valores de referencia: base+velo %5, IV %6, IC %7.")
                        .arg(Q(b.firstDay))
                        .arg(b.steps.speed)
                        .arg(b.steps.high)
                        .arg(b.steps.low)
                        .arg(Q(ThousandthsToText(b.reference.fog, 3)), Q(ThousandthsToText(b.reference.speed, 3)),
                             Q(ThousandthsToText(b.reference.contrast, 3))));
  preview_->setStyleSheet({});
  // A valid baseline is not enough: the button waits for a reason, and its tooltip tells what is
  // still to be written.
  ok_->setEnabled(!reason_->text().trimmed().isEmpty());
  ok_->setToolTip(ok_->isEnabled() ? QString() : QStringLiteral("Escriba el motivo de la referencia"));
}

}  // namespace densilab
