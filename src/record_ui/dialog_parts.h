#pragma once

#include <QString>
#include <functional>
#include <string>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QLabel;

namespace densilab {

// What every record dialog ends with: a red line for the reason a choice is
// refused (hidden until then), and the confirm and "Cancelar" buttons; the
// confirm button runs `confirm`, which accepts the dialog once all is valid.
QLabel* AddErrorLine(QDialog* dialog, QBoxLayout* layout);
QDialogButtonBox* AddConfirmButtons(QDialog* dialog, QBoxLayout* layout, const QString& confirmText,
                                    std::function<void()> confirm);

// A reason from the record ("ya hay una procesadora llamada X") as a
// sentence of its own: a capital and a full stop.
QString Sentence(const std::string& reason);

}  // namespace densilab
