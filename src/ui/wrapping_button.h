#pragma once

#include <QPushButton>

namespace densilab {

// A push button whose caption wraps onto a second line when it is wider than
// the button, as the narrow command buttons of the design need.
class WrappingButton : public QPushButton {
 public:
  WrappingButton(const QFont& font, const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace densilab
