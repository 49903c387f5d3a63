/*
 * Builds the label font; the style hint steers Qt towards another serif when the named face is
 * missing.
 */
#include "plot/plot_font.h"

namespace densilab {

QFont PlotFont() {
  QFont font(QStringLiteral("Liberation Serif"));
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(6);
  font.setWeight(QFont::Bold);
  return font;
}

}  // namespace densilab
