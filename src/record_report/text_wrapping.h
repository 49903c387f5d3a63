#pragma once

#include <QStringList>

class QFont;
class QPaintDevice;

namespace densilab {

// The lines `text` takes within `width` (in the device's units) in `font` on
// `device`: a line at each of its line breaks, then broken between words,
// and inside a word wider than the width. Nothing is left out: the lines
// hold every character of the text but the line breaks.
QStringList WrappedLines(const QString& text, const QFont& font, double width, QPaintDevice* device);

}  // namespace densilab
