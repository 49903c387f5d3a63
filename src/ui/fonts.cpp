#include "ui/fonts.h"

namespace densilab {
namespace {

QFont BoldSans(qreal points) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setWeight(QFont::Bold);
  return font;
}

}  // namespace

// Made once: every control then shares one font and its cached engine.
QFont FontA() {
  static const QFont font = BoldSans(9.75);
  return font;
}

QFont FontB() {
  static const QFont font = BoldSans(8.25);
  return font;
}

}  // namespace densilab
