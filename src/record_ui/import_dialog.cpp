#include "record_ui/import_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "control/record_input.h"
#include "record_ui/dialog_parts.h"
#include "record_report/shown_time.h"

namespace densilab {

ImportDialog::ImportDialog(const QString& processor, const std::vector<File>& files, QWidget* parent)
    : QDialog(parent), files_(files) {
  setWindowTitle(QStringLiteral("Importar tiras"));
  resize(640, 420);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral("%1 tiras para %2. Compruebe la fecha y hora de cada una (AAAA-MM-DD HH:MM:SS):")
          .arg(files.size())
          .arg(processor),
      this));
  table_ = new QTableWidget(static_cast<int>(files.size()), 2, this);
  table_->setObjectName(QStringLiteral("archivos"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Archivo"), QStringLiteral("Fecha y hora")});
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto* name = new QTableWidgetItem(QString::fromStdString(files[i].path));
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    table_->setItem(static_cast<int>(i), 0, name);
    table_->setItem(static_cast<int>(i), 1,
                    new QTableWidgetItem(ShownTime(files[i].takenAt)));
  }
  layout->addWidget(table_);
  error_ = AddErrorLine(this, layout);
  AddConfirmButtons(this, layout, QStringLiteral("Importar"), [this] { Check(); });
}

void ImportDialog::Check() {
  std::map<std::string, std::string> times;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const QString text = table_->item(static_cast<int>(i), 1)->text();
    const auto time = ParseRecordTime(text.toStdString());
    if (!time) {
      table_->setCurrentCell(static_cast<int>(i), 1);
      error_->setText(QStringLiteral("La fecha de %1 no es válida: «%2». Escriba AAAA-MM-DD HH:MM:SS.")
                          .arg(QString::fromStdString(files_[i].path), text));
      error_->show();
      return;
    }
    times[files_[i].path] = *time;
  }
  times_ = std::move(times);
  accept();
}

}  // namespace densilab
