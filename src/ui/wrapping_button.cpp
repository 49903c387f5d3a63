/*
 * Lets the style draw the button with an empty caption, then draws the text over it with word
 * wrap, because the style would keep it on one line. As the style no longer colours the text, the
 * enabled or disabled colour is picked here.
 */
#include "ui/wrapping_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace densilab {

WrappingButton::WrappingButton(const QFont& font, const QString& caption, QWidget* parent)
    : QPushButton(parent) {
  setFont(font);
  setText(caption);
  setAutoDefault(false);
  setDefault(false);
  setFocusPolicy(Qt::StrongFocus);
}

void WrappingButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRect area = rect().adjusted(2, 1, -2, -1);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace densilab
