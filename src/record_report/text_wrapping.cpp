/*
 * Splits a text at its line breaks and lets QTextLayout break each paragraph to the width,
 * measured on the given device.
 */
#include "record_report/text_wrapping.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextLayout>

namespace densilab {

QStringList WrappedLines(const QString& text, const QFont& font, double width, QPaintDevice* device) {
  QStringList lines;
  // Windows, old Mac and Unix line breaks alike, and Unicode's own.
  static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : text.split(breaks)) {
    // A blank paragraph keeps its line: "a", two breaks and "b" give three lines.
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, font, device);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width must be set before the line's length is read, as it decides where the line ends.
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return lines;
}

}  // namespace densilab
