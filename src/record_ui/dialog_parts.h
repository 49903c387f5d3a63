#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace densilab {

// What every record dialog ends with: a red line for the reason a choice is
// refused (hidden until then), and the confirm and "Cancelar" buttons; the
// confirm button runs `confirm`, which accepts the dialog once all is valid.
QLabel* AddErrorLine(QDialog* dialog, QBoxLayout* layout);
QDialogButtonBox* AddConfirmButtons(QDialog* dialog, QBoxLayout* layout, const QString& confirmText,
                                    std::function<void()> confirm);

// The lists of strips the dialogs tick from: each item's time as shown
// ("2026-11-05 08:00:00") is kept under this role for the date filter.
constexpr int kStripTimeRole = Qt::UserRole + 1;
// A line that shows only the strips whose time holds what is typed: a day
// ("2026-11-05"), a month ("2026-11"); added to `layout`.
QLineEdit* AddStripFilter(QListWidget* list, QBoxLayout* layout, QWidget* parent);
// Once the list shows: scrolled to its first ticked strip, or to the newest
// (the last) when none is ticked.
void ScrollToTickedWhenShown(QListWidget* list);

// A reason from the record ("ya hay una procesadora llamada X") as a
// sentence of its own: a capital and a full stop.
QString Sentence(const std::string& reason);

}  // namespace densilab
