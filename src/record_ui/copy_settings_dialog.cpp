/*
 * Edits one set of automatic copy settings: the folder and how many days and weeks to keep. The
 * constructor fills the fields from the current settings, and the confirm button runs Check, which
 * either shows a reason and leaves the dialog open or stores the choice in result_ and accepts.
 * Until then result_ holds the settings it was given.
 */
#include "record_ui/copy_settings_dialog.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "record/daily_copy.h"
#include "record_ui/dialog_parts.h"
#include "record_ui/file_picker.h"

namespace densilab {

// The browse button's handler keeps a reference to `picker`, so the picker has to outlive the
// dialog.
CopySettingsDialog::CopySettingsDialog(const CopySettings& current, const std::string& recordFile,
                                       FilePicker& picker, QWidget* parent)
    : QDialog(parent), result_(current), recordFile_(recordFile) {
  setObjectName(QStringLiteral("copiasAutomaticasDialogo"));
  setWindowTitle(QStringLiteral("Copias automáticas"));
  auto* layout = new QVBoxLayout(this);
  auto* about = new QLabel(
      QStringLiteral("La primera vez que se escribe en el registro cada día, la ventana hace en segundo plano "
                     "una copia comprobada en esta carpeta de este equipo (mejor en otro disco), con la fecha en "
                     "su nombre, y borra las que ya no se guardan. Sin carpeta no se hace ninguna."),
      this);
  about->setWordWrap(true);
  layout->addWidget(about);
  auto* form = new QFormLayout;
  auto* folderRow = new QHBoxLayout;
  folder_ = new QLineEdit(QString::fromStdString(current.folder), this);
  folder_->setObjectName(QStringLiteral("carpetaCopias"));
  folder_->setMinimumWidth(folder_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 44);
  folder_->setPlaceholderText(QStringLiteral("/media/copias (vacía: sin copias automáticas)"));
  auto* browse = new QPushButton(QStringLiteral("Elegir…"), this);
  browse->setObjectName(QStringLiteral("elegirCarpetaCopias"));
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse);
  form->addRow(QStringLiteral("Carpeta de las copias"), folderRow);
  connect(browse, &QPushButton::clicked, this, [this, &picker] {
    // A picker that returns nothing leaves the typed folder as it was.
    if (const auto folder = picker.Folder(this, QStringLiteral("Carpeta de las copias automáticas"))) {
      folder_->setText(QString::fromStdString(*folder));
    }
  });
  const auto count = [&](const char* name, const QString& label, int least, int most, int value,
                         const QString& suffix) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(least, most);
    box->setValue(value);
    box->setSuffix(suffix);
    form->addRow(label, box);
    return box;
  };
  // At least one day is kept, while the weeks may be 0. The boxes clamp what they are given, so
  // stored days of 0 would show as 1.
  days_ = count("diasCopias", QStringLiteral("Guardar una copia de cada uno de los últimos"), 1,
                CopyRetention::kMaxDays, current.keep.days, QStringLiteral(" días"));
  weeks_ = count("semanasCopias", QStringLiteral("y la más reciente de cada una de las"), 0, CopyRetention::kMaxWeeks,
                 current.keep.weeks, QStringLiteral(" semanas anteriores"));
  layout->addLayout(form);
  error_ = AddErrorLine(this, layout);
  AddConfirmButtons(this, layout, QStringLiteral("Guardar"), [this] { Check(); });
}

void CopySettingsDialog::Check() {
  const QString typed = folder_->text().trimmed();
  // Starting from result_ carries over lastCopy and lastFailure, which have no field here.
  CopySettings chosen = result_;
  chosen.keep = {days_->value(), weeks_->value()};
  // " /media/copias/ " becomes "/media/copias", so a stray space or final slash does not make it
  // look like another folder in the comparison below.
  chosen.folder = typed.isEmpty() ? std::string() : QDir::cleanPath(typed).toStdString();
  if (!typed.isEmpty()) {
    // Only an absolute path is passed on to CopyFolderProblem; a relative one is refused here. An
    // empty field skips both tests, as it means no copies.
    std::string problem = QDir::isAbsolutePath(typed) ? CopyFolderProblem(chosen.folder, recordFile_)
                                                      : "escriba la ruta completa de la carpeta, desde /";
    if (!problem.empty()) {
      error_->setText(Sentence(problem));
      error_->show();
      return;
    }
  }
  // Another folder starts afresh: what failed was the old one.
  if (chosen.folder != result_.folder) chosen.lastFailure.clear();
  // Assigned only once the folder has passed, and before accept, so whoever reacts to the
  // acceptance reads the new settings.
  result_ = chosen;
  accept();
}

}  // namespace densilab
