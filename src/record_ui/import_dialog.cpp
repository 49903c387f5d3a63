/*
 * Shows the strip files to import in a table of paths and times, and hands back the times the user
 * confirmed. The constructor sorts its own copy of the files and fills one row per file in that
 * order. Check later reads row i as files_[i], so the rows must not be reordered in between.
 * Times() is filled only when every row could be read, just before the dialog accepts.
 */
#include "record_ui/import_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "control/record_input.h"
#include "record_ui/dialog_parts.h"
#include "record_report/shown_time.h"

namespace densilab {

namespace {

// The folder every path lies in ("/lab/" of "/lab/a.qcw" and "/lab/b/c.qcw"),
// so that each row shows only what tells its file apart.
QString CommonFolder(const std::vector<ImportDialog::File>& files) {
  if (files.empty()) return {};
  QString common = QString::fromStdString(files.front().path);
  common.truncate(common.lastIndexOf(QLatin1Char('/')) + 1);
  for (const ImportDialog::File& f : files) {
    const QString path = QString::fromStdString(f.path);
    // Drops one folder at a time until the path fits. The trailing slash is chopped first, or
    // lastIndexOf would find it again and the loop would not end: against "/lab/b/c.qcw",
    // "/lab/x/" becomes "/lab/x" and then "/lab/". With nothing shared it ends empty.
    while (!common.isEmpty() && !path.startsWith(common)) {
      common.chop(1);
      common.truncate(common.lastIndexOf(QLatin1Char('/')) + 1);
    }
  }
  return common;
}

}  // namespace

// The times compare as plain text, which is date order for this form, and an empty one sorts below
// the others. Files with equal times keep the order they came in.
ImportDialog::ImportDialog(const QString& processor, const std::vector<File>& files, QWidget* parent)
    : QDialog(parent), files_(files) {
  // Newest first, as the strips table shows them; a time unknown last.
  std::stable_sort(files_.begin(), files_.end(), [](const File& a, const File& b) { return a.takenAt > b.takenAt; });
  const QString folder = CommonFolder(files_);
  setWindowTitle(QStringLiteral("Importar tiras"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("%1 tiras para %2%3. Compruebe la fecha y hora de cada una (AAAA-MM-DD HH:MM:SS):")
          .arg(files_.size())
          .arg(processor, folder.isEmpty() ? QString() : QStringLiteral(", de %1").arg(folder)),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  table_ = new QTableWidget(static_cast<int>(files_.size()), 2, this);
  table_->setObjectName(QStringLiteral("archivos"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Archivo"), QStringLiteral("Fecha y hora")});
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const QString path = QString::fromStdString(files_[i].path);
    auto* name = new QTableWidgetItem(path.mid(folder.size()));
    name->setToolTip(path);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    table_->setItem(static_cast<int>(i), 0, name);
    table_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(ShownTime(files_[i].takenAt)));
  }
  // Both columns whole: each as wide as its longest text, the dialog as
  // wide as both (up to the screen's width), the last taking what is left.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->resizeColumnsToContents();
  layout->addWidget(table_);
  error_ = AddErrorLine(this, layout);
  AddConfirmButtons(this, layout, QStringLiteral("Importar"), [this] { Check(); });
  const int columns = table_->horizontalHeader()->length() + table_->verticalScrollBar()->sizeHint().width() +
                      2 * table_->frameWidth() + layout->contentsMargins().left() + layout->contentsMargins().right();
  const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  // The upper bound is never below 640, as std::clamp needs its bounds in order. On a screen 1366
  // wide the limit is 1326: columns of 500 give 640, 700 give 708 and 1500 give 1326.
  resize(std::clamp(columns + 8, 640, std::max(640, screen.width() - 40)), 420);
}

void ImportDialog::Check() {
  // Gathered apart, so a bad row part way down leaves times_ as it was.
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
