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

QFont FontA() { return BoldSans(9.75); }
QFont FontB() { return BoldSans(8.25); }

}  // namespace densilab
