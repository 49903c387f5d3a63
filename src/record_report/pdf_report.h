#pragma once

#include <QByteArray>
#include <vector>
#include <QDate>
#include <string>

namespace densilab {

struct ProcessorHistory;

// The report of one processor over a period, as a PDF (A4): the processor,
// the period, the baselines in force with their steps and reference values,
// the three control charts of the period, the table of its strips with their
// statuses, its events, and the lines "Realizado por" and "Revisado por".
// What the report of a period lists: the strips of its days, the first and
// the last included, and the events within those days (indices into the
// history's strips and events).
struct PeriodItems {
  std::vector<std::size_t> strips;
  std::vector<std::size_t> events;
};
PeriodItems ItemsOfPeriod(const ProcessorHistory& history, QDate from, QDate to);

QByteArray ReportPdf(const ProcessorHistory& history, QDate from, QDate to);

}  // namespace densilab
