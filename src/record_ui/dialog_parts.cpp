/*
 * Supplies the pieces the record dialogs share: the error line, the confirm buttons, and the date
 * filter and first scroll of a strip list. The widgets are created with a parent that owns them,
 * and the callers keep plain pointers. The filter depends on the list's items carrying their shown
 * time under kStripTimeRole.
 */
#include "record_ui/dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace densilab {

QLabel* AddErrorLine(QDialog* dialog, QBoxLayout* layout) {
  auto* error = new QLabel(dialog);
  error->setObjectName(QStringLiteral("error"));
  error->setStyleSheet(QStringLiteral("color: #b00000"));
  error->setWordWrap(true);
  error->hide();
  layout->addWidget(error);
  return error;
}

QDialogButtonBox* AddConfirmButtons(QDialog* dialog, QBoxLayout* layout, const QString& confirmText,
                                    std::function<void()> confirm) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(confirmText);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  // The confirm button does not close the dialog by itself; `confirm` has to accept it, which lets
  // a check refuse and keep it open.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, std::move(confirm));
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons;
}

QLineEdit* AddStripFilter(QListWidget* list, QBoxLayout* layout, QWidget* parent) {
  auto* filter = new QLineEdit(parent);
  filter->setObjectName(QStringLiteral("filtroFecha"));
  filter->setPlaceholderText(QStringLiteral("Filtrar por fecha: 2026-11 o 2026-11-05"));
  filter->setClearButtonEnabled(true);
  QObject::connect(filter, &QLineEdit::textChanged, list, [list](const QString& text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      // Matches anywhere in the time, so "11-05" finds "2026-11-05 08:00:00", and an empty line
      // shows every strip. Hiding an item does not untick it.
      item->setHidden(!item->data(kStripTimeRole).toString().contains(wanted));
    }
  });
  layout->addWidget(filter);
  return filter;
}

namespace {

// Scrolls at the list's first show, and again at each resize until it is
// first painted, when its size is settled; after that the user scrolls.
class ScrollOnShow : public QObject {
 public:
  explicit ScrollOnShow(QListWidget* list) : QObject(list), list_(list) { list->installEventFilter(this); }
  // Returns false throughout, so the list still handles the events this only watches.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      list_->removeEventFilter(this);
      // Deleted later rather than at once, because this object's own function is still running.
      deleteLater();
    } else if (event->type() == QEvent::Show || (event->type() == QEvent::Resize && list_->isVisible())) {
      Scroll();
    }
    return false;
  }

 private:
  // The first ticked item in list order wins; an empty list is left alone.
  void Scroll() {
    for (int i = 0; i < list_->count(); ++i) {
      if (list_->item(i)->checkState() == Qt::Checked) {
        list_->scrollToItem(list_->item(i), QAbstractItemView::PositionAtTop);
        return;
      }
    }
    if (list_->count() > 0) list_->scrollToItem(list_->item(list_->count() - 1), QAbstractItemView::PositionAtBottom);
  }

  QListWidget* list_;
};

}  // namespace

// The list is the new object's parent, so a list that is never painted still frees it.
void ScrollToTickedWhenShown(QListWidget* list) { new ScrollOnShow(list); }

QString Sentence(const std::string& reason) {
  QString text = QString::fromStdString(reason);
  // The test keeps text[0] from being read on an empty reason. A reason that already ends in a
  // full stop gets no second one.
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  return text;
}

}  // namespace densilab
