#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "control/processor_history.h"
#include "record_report/report_signatures.h"

namespace densilab {

class RecordStore;

// What the report of every processor prints, read afresh from the record
// (another program may have written to it since the window read it): each
// processor's history and its signatures. A database failure leaves the
// histories empty and the reason in `error`.
struct AllReportInputs {
  std::vector<ProcessorHistory> histories;
  ReportSignatures signatures;
  std::string error;
};
AllReportInputs LoadAllReportInputs(RecordStore& store);

// The name a report goes by, as a file suggested or a print job: "Sala 1
// 2026-11-01 a 2026-11-30", "Todas las procesadoras 2026-11-01 a 2026-11-30".
QString ReportName(const ProcessorHistory& history, QDate from, QDate to);
QString ReportNameOfAll(QDate from, QDate to);

// What the report of every processor says on a record without any.
inline constexpr const char* kNoProcessorToReport =
    "El registro no tiene ninguna procesadora: no hay informe que hacer.";

}  // namespace densilab
