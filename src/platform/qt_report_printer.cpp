/*
 * Sets up a printer as the report's page, lets the user change it in the print dialog, and then
 * hands it to the `pages` callback to paint. Each way of stopping short has its own outcome:
 * Cancelled when the dialog is dismissed, Failed with a Spanish reason when the printer or the job
 * fails.
 */
#include "platform/qt_report_printer.h"

#include <QPrintDialog>
#include <QPrinter>

#include "record_report/pdf_report.h"

namespace densilab {

PrintOutcome QtReportPrinter::Print(QWidget* parent, const QString& title, const Pages& pages) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  printer.setPageLayout(ReportPageLayout());
  printer.setResolution(kReportDotsPerInch);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("imprimir"));
  dialog.setWindowTitle(QStringLiteral("Imprimir: %1").arg(title));
  if (dialog.exec() != QDialog::Accepted) return {PrintOutcome::Result::Cancelled, {}};
  // The printer chosen may come with its own resolution: the report's is
  // what lays its pages out as the PDF's.
  printer.setResolution(kReportDotsPerInch);
  // Checked after the dialog, since the user may have switched to another printer there.
  if (!printer.isValid()) {
    return {PrintOutcome::Result::Failed, "la impresora «" + printer.printerName().toStdString() +
                                              "» no está disponible"};
  }
  if (!pages(printer) || printer.printerState() == QPrinter::Error) {
    // Printing to a file sets an output file name, so the reason then names the file instead of
    // the printer.
    const QString where = printer.outputFileName().isEmpty() ? QStringLiteral("la impresora «%1»").arg(printer.printerName())
                                                             : QStringLiteral("el archivo %1").arg(printer.outputFileName());
    return {PrintOutcome::Result::Failed, where.toStdString() + " no ha aceptado el trabajo"};
  }
  return {};
}

}  // namespace densilab
