#pragma once

#include <QString>
#include <functional>
#include <string>

class QPagedPaintDevice;
class QWidget;

namespace densilab {

// How a print ended: printed, cancelled in the dialog (nothing printed,
// nothing to say), or failed with the reason, in Spanish.
struct PrintOutcome {
  enum class Result { Printed, Cancelled, Failed };
  Result result = Result::Printed;
  std::string reason;  // Failed: why
};

// The system's printers, asked through so that a test can stand in for them.
class ReportPrinter {
 public:
  virtual ~ReportPrinter() = default;
  // Paints the document's pages on the printer it is given; false when the
  // printer did not take them.
  using Pages = std::function<bool(QPagedPaintDevice& printer)>;
  // Asks which printer and how (the system's print dialog), then prints on
  // it what `pages` paints; `title` names the job.
  virtual PrintOutcome Print(QWidget* parent, const QString& title, const Pages& pages) = 0;
};

}  // namespace densilab
