#pragma once

#include <QByteArray>
#include <QDate>
#include <string>

namespace densilab {

struct ProcessorHistory;

// The report of one processor over a period, as a PDF (A4): the processor,
// the period, the baselines in force with their steps and reference values,
// the three control charts of the period, the table of its strips with their
// statuses, its events, and the lines "Realizado por" and "Revisado por".
QByteArray ReportPdf(const ProcessorHistory& history, QDate from, QDate to);

}  // namespace densilab
