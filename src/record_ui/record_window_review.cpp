#include "record_ui/record_window.h"

// The physicist's review in the window: "Revisión…" signs a period, and the
// status bar says which signed periods of the shown processor changed since.

#include <QLabel>
#include <QStringList>

#include "control/review_texts.h"
#include "control/signed_changes.h"
#include "record/review_load.h"
#include "record_ui/review_dialog.h"

namespace densilab {

void RecordWindow::ReviewPeriod() {
  if (!services_.openError.empty()) return Fail(services_.openError, "Revisión");  // no record to review
  ReviewDialog dialog({services_.store, services_.clock, services_.actor}, history_ ? history_->processor.id : 0,
                      this);
  dialog.exec();
  // Afresh, on the processor shown: its signatures and the overview changed.
  if (dialog.SignedAny()) LoadProcessors(history_ ? QString::fromStdString(history_->processor.name) : QString());
}

void RecordWindow::ShowSignatureChanges() {
  signatureChanges_->hide();
  if (!history_) return;
  const ReviewLoad review = LoadReview(services_.store, *history_);
  if (!review.error.empty()) {
    signatureChanges_->setText(QStringLiteral("No se pudieron leer las firmas: %1").arg(QString::fromStdString(review.error)));
    signatureChanges_->show();
    return;
  }
  QStringList said;
  QStringList rows;
  for (const SignatureReview& r : StandingChanges(review.reviews)) {
    said << QString::fromStdString(ChangedSignatureText(r));
    for (const ChangeRecord& c : r.changes) rows << QString::fromStdString(ChangeLine(c));
  }
  if (said.isEmpty()) return;
  signatureChanges_->setText(said.join(QStringLiteral("; ")));
  signatureChanges_->setToolTip(QStringLiteral("Cambios después de la firma (véase Historial de cambios, Firmas):\n") +
                                rows.join(QLatin1Char('\n')));
  signatureChanges_->show();
}

}  // namespace densilab
