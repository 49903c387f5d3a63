#pragma once

#include "record_ui/report_printer.h"

namespace densilab {

// The system's printers through Qt's print dialog (in Spanish with Qt's own
// translations loaded) and QPrinter, set up as the PDF report's page: A4,
// its margins and its resolution, so that a printed report is the PDF's
// pages. The user may choose another paper in the dialog; the pages are then
// laid out on it.
class QtReportPrinter : public ReportPrinter {
 public:
  PrintOutcome Print(QWidget* parent, const QString& title, const Pages& pages) override;
};

}  // namespace densilab
