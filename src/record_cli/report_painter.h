#pragma once

#include <QByteArray>
#include <QDate>
#include <vector>

#include "control/causes_table.h"
#include "control/processor_history.h"
#include "record_report/report_signatures.h"

namespace densilab {

// What `report` paints its PDF with. Painting needs Qt's fonts and PDF
// writer, so the program hands it in only when it makes a report: the other
// commands then load none of Qt's GUI libraries.
class ReportPainter {
 public:
  virtual ~ReportPainter() = default;
  virtual QByteArray One(const ProcessorHistory& history, const std::vector<SignatureReview>& signatures,
                         QDate from, QDate to, QDate today, const CausesTable& causes) const = 0;
  virtual QByteArray All(const std::vector<ProcessorHistory>& histories, const ReportSignatures& signatures,
                         QDate from, QDate to, QDate today, const CausesTable& causes) const = 0;
};

// The report of record_report (ReportPdf, ReportPdfAll).
class PdfReportPainter : public ReportPainter {
 public:
  QByteArray One(const ProcessorHistory& history, const std::vector<SignatureReview>& signatures, QDate from,
                 QDate to, QDate today, const CausesTable& causes) const override;
  QByteArray All(const std::vector<ProcessorHistory>& histories, const ReportSignatures& signatures, QDate from,
                 QDate to, QDate today, const CausesTable& causes) const override;
};

}  // namespace densilab
