#include "record_cli/report_painter.h"

#include "record_report/pdf_report.h"

namespace densilab {

// Its own file: only a program that links it (the window's and the report's
// part) needs Qt's GUI libraries.
QByteArray PdfReportPainter::One(const ProcessorHistory& history, const std::vector<SignatureReview>& signatures,
                                 QDate from, QDate to, QDate today, const CausesTable& causes) const {
  return ReportPdf(history, signatures, from, to, today, causes);
}

QByteArray PdfReportPainter::All(const std::vector<ProcessorHistory>& histories, const ReportSignatures& signatures,
                                 QDate from, QDate to, QDate today, const CausesTable& causes) const {
  return ReportPdfAll(histories, signatures, from, to, today, causes);
}

}  // namespace densilab
