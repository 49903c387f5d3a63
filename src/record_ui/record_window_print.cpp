/*
 * Prints the control report in one of two ways, depending on whether the window shows a processor.
 * With one shown, it prints that processor over the charts' present range; with none, it asks for
 * a period and prints every processor. Either way the record is read first, and a read error ends
 * the job before the printer's dialog opens.
 */
#include "record_ui/record_window.h"

// "Imprimir…": the same pages as the PDF report, on a printer chosen in the
// system's dialog.

#include "control/clock.h"
#include "record/review_load.h"
#include "record_report/control_charts.h"
#include "record_report/pdf_report.h"
#include "record_ui/period_dialog.h"
#include "record_ui/report_inputs.h"
#include "record_ui/report_printer.h"

namespace densilab {

void RecordWindow::PrintReport() {
  constexpr const char* kTitle = "Imprimir";
  if (services_.printer == nullptr) return Fail("Este equipo no tiene servicio de impresión.", kTitle);
  const QDate today = QDate::fromString(QString::fromStdString(services_.clock.Today()), Qt::ISODate);
  PrintOutcome outcome;
  if (history_) {
    // The processor's range shown, with the period's signatures.
    const ReviewLoad review = LoadReview(services_.store, *history_);
    if (!review.error.empty()) return Fail("No se ha impreso el informe: " + review.error, "Base de datos");
    const QDate from = charts_->From();
    const QDate to = charts_->To();
    const ProcessorHistory& history = *history_;
    outcome = services_.printer->Print(this, ReportName(history, from, to), [&](QPagedPaintDevice& printer) {
      // The painter holds its inputs by reference, so Print has to call it before returning:
      // review and the dates are locals of this branch.
      return PaintReport(printer, history, review.reviews, from, to, today, services_.causes.table);
    });
  } else {
    const auto [first, last] = MonthBefore(today);
    PeriodDialog period(QStringLiteral("Imprimir el informe de todas las procesadoras"), first, last, this);
    // Cancelling here leaves before the record is read. The read waits until the period is
    // accepted, so it is fresh.
    if (period.exec() != QDialog::Accepted) return;
    const AllReportInputs all = LoadAllReportInputs(services_.store);
    if (!all.error.empty()) return Fail("No se ha impreso el informe: " + all.error, "Base de datos");
    if (all.histories.empty()) return Fail(kNoProcessorToReport, kTitle);
    outcome = services_.printer->Print(this, ReportNameOfAll(period.From(), period.To()), [&](QPagedPaintDevice& printer) {
      return PaintReportAll(printer, all.histories, all.signatures, period.From(), period.To(), today,
                            services_.causes.table);
    });
  }
  // A cancelled dialog prints nothing and says nothing.
  if (outcome.result == PrintOutcome::Result::Failed) {
    // The full stop is added here, so a printer's reason is expected without one.
    Fail("No se ha impreso el informe: " + outcome.reason + ".", kTitle);
  }
}

}  // namespace densilab
