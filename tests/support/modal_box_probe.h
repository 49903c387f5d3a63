#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

namespace densilab::testing {

// What a live message box showed.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // as shown, without the mnemonic's "&"
  QString defaultButton;
};

// Watches for modal message boxes, records what each shows and clicks the
// button with the next queued text, so a test can drive the real QMessageBox.
class ModalBoxProbe {
 public:
  ModalBoxProbe() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
  }

  void AnswerNext(const QString& button) {
    answers_.push_back(button);
    timer_.start();
  }

  std::vector<SeenBox> seen;

 private:
  static QString Plain(const QAbstractButton* button) {
    return button->text().remove(QLatin1Char('&'));
  }
  void Check() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || answers_.empty()) return;
    const QString answer = answers_.front();
    answers_.erase(answers_.begin());
    if (answers_.empty()) timer_.stop();
    SeenBox shown{box->windowTitle(), box->text(), box->icon(), {}, {}};
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box->buttons()) {
      shown.buttons << Plain(button);
      if (Plain(button) == answer) chosen = button;
    }
    if (box->defaultButton() != nullptr) shown.defaultButton = Plain(box->defaultButton());
    shown.buttons.sort();
    seen.push_back(shown);
    if (chosen != nullptr) {
      chosen->click();
    } else {
      box->reject();
    }
  }

  QTimer timer_;
  std::vector<QString> answers_;
};

}  // namespace densilab::testing
