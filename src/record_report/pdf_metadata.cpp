/*
 * Prepares a PDF writer for an archived report and builds the XMP packet that goes with it. The
 * title and creator are written twice, through the writer's own setters and inside the XMP, and
 * both come from the same values so that the two copies agree. The setup has to run before a
 * painter begins on the writer.
 */
#include "record_report/pdf_metadata.h"

#include "record_report/pdf_report.h"

#include <QDateTime>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace densilab {
namespace {

const QString kCreator = QStringLiteral("densilab-registro");

// The values land inside XML elements: a processor called "A & B" would break the packet unless
// its ampersand became an entity.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// PDF/A asks the XMP to repeat the document's information: its title,
// creator and producer (Qt writes its own name as the producer), and the
// PDF/A part and conformance.
QByteArray Xmp(const QString& title, const QString& processors, const QString& period) {
  // The conversion to a fixed offset makes the ISO text end in that offset, such as +01:00; a
  // plain local time would be written without one.
  const QString now = QDateTime::currentDateTime().toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                          .toString(Qt::ISODate);
  const QString description = QStringLiteral("Procesadoras: %1. Periodo: %2.").arg(processors, period);
  // All six values go into one arg call, which replaces the markers in a single pass, so a title
  // that itself contains "%2" stays as typed. %2 and %6 appear more than once and each place gets
  // the same value.
  return QStringLiteral(
             "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
             " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
             "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
             "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
             "   <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
             "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt></dc:description>\n"
             "   <dc:coverage>%4</dc:coverage>\n"
             "   <dc:subject><rdf:Bag><rdf:li>%5</rdf:li></rdf:Bag></dc:subject>\n"
             "  </rdf:Description>\n"
             "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
             "   <xmp:CreatorTool>%2</xmp:CreatorTool>\n"
             "   <xmp:CreateDate>%6</xmp:CreateDate>\n"
             "   <xmp:ModifyDate>%6</xmp:ModifyDate>\n"
             "   <xmp:MetadataDate>%6</xmp:MetadataDate>\n"
             "  </rdf:Description>\n"
             "  <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
             "   <pdf:Producer>Qt " QT_VERSION_STR "</pdf:Producer>\n"
             "  </rdf:Description>\n"
             "  <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
             "   <pdfaid:part>1</pdfaid:part>\n"
             "   <pdfaid:conformance>B</pdfaid:conformance>\n"
             "  </rdf:Description>\n"
             " </rdf:RDF>\n"
             "</x:xmpmeta>\n"
             "<?xpacket end=\"w\"?>\n")
      .arg(Escaped(title), Escaped(kCreator), Escaped(description), Escaped(period), Escaped(processors), now)
      .toUtf8();
}

}  // namespace

void SetUpArchivedPdf(QPdfWriter& writer, const QString& title, const QString& processors,
                      const QString& period) {
  writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
  writer.setPageLayout(ReportPageLayout());
  writer.setResolution(kReportDotsPerInch);
  writer.setTitle(title);
  writer.setCreator(kCreator);
  writer.setDocumentXmpMetadata(Xmp(title, processors, period));
}

}  // namespace densilab
