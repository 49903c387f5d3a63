#pragma once

#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QString>
#include <string>
#include <vector>

#include "control/causes_table.h"
#include "record_report/report_signatures.h"

class QPagedPaintDevice;

namespace densilab {

struct ProcessorHistory;

// What the report of a period lists: the strips of its days, the first and
// the last included, and the events within those days (indices into the
// history's strips and events).
struct PeriodItems {
  std::vector<std::size_t> strips;
  std::vector<std::size_t> events;
};
PeriodItems ItemsOfPeriod(const ProcessorHistory& history, QDate from, QDate to);

// The report of one processor over a period, as a PDF (A4): the processor,
// the period, the baselines in force with their steps, reference values and
// reasons, the three control charts of the period, the table of its strips
// (operator, values, status or why set aside, note and action), the actions
// still open by its end and the strips of the period that need an action and
// have none written, the working days without a strip, its events, and the lines
// "Realizado por" and "Revisado por". Every text goes in whole, wrapped.
// `today`: the working days after it are not yet due for a strip; a null
// date lists every working day of the period without one. Each action
// listed carries "Posibles causas (a revisar)", the likely causes of its
// strip's pattern from `causes` (none from an empty table).
QByteArray ReportPdf(const ProcessorHistory& history, QDate from, QDate to, QDate today = {},
                     const CausesTable& causes = {});
// The same with the processor's signatures: those of the period printed in
// place of the empty lines ("Sin firmar" above them when there is none).
QByteArray ReportPdf(const ProcessorHistory& history, const std::vector<SignatureReview>& signatures, QDate from,
                     QDate to, QDate today = {}, const CausesTable& causes = {});

// The report of every processor over a period: a first page that summarises
// each processor (strips, working days without a strip, counts of en control
// / atención / fuera de control, every strip that needs an action with its
// note and verdict or "sin acción registrada" and its likely causes,
// mean and standard deviation of each difference), then each processor's
// pages as ReportPdf writes them, numbered through.
QByteArray ReportPdfAll(const std::vector<ProcessorHistory>& histories, QDate from, QDate to,
                        QDate today = {}, const CausesTable& causes = {});
// The same with every processor's signatures: the summary also lists which
// processors and periods are signed, by whom, and which are not.
QByteArray ReportPdfAll(const std::vector<ProcessorHistory>& histories, const ReportSignatures& signatures,
                        QDate from, QDate to, QDate today = {}, const CausesTable& causes = {});

// The same pages painted on a device the caller has set up, such as a
// printer: laid out by the same code as the PDF, so that a device of the
// report's page (ReportPageLayout) and resolution (kReportDotsPerInch) takes
// the PDF's very pages. False when the device cannot be painted on or did
// not take them.
bool PaintReport(QPagedPaintDevice& device, const ProcessorHistory& history,
                 const std::vector<SignatureReview>& signatures, QDate from, QDate to, QDate today = {},
                 const CausesTable& causes = {});
bool PaintReportAll(QPagedPaintDevice& device, const std::vector<ProcessorHistory>& histories,
                    const ReportSignatures& signatures, QDate from, QDate to, QDate today = {},
                    const CausesTable& causes = {});

// The report's page, A4 with 15 mm margins, and the resolution it is laid
// out at.
QPageLayout ReportPageLayout();
inline constexpr int kReportDotsPerInch = 300;

}  // namespace densilab
