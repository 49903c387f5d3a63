#pragma once

#include <QString>

class QPdfWriter;

namespace densilab {

// Sets the writer up for an archived report: PDF/A-1b, A4 with its margins,
// the title and creator in the document's information, and XMP metadata
// that holds the title, the processors and the period.
void SetUpArchivedPdf(QPdfWriter& writer, const QString& title, const QString& processors,
                      const QString& period);

}  // namespace densilab
