/*
 * Builds a window with two tabs over one record store: a table of changes and a view of
 * signatures, both narrowed by the same processor filter. The filter's item data, a processor id
 * or 0 for all, is what both readers go by. Fill rereads the changes at once on every new choice,
 * while FillSignatures waits until its tab is in front, with signaturesRead_ telling whether that
 * was done for the present choice. They share one error line, which Fill sets or hides and
 * FillSignatures only ever shows.
 */
#include "record_ui/change_log_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "record/record_store.h"
#include "record_report/shown_time.h"
#include "record_ui/signatures_view.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The first choice is made before the filter's signal is connected, so Fill does not run while
// table_ and error_ are still unset; the call at the end does the first read.
ChangeLogDialog::ChangeLogDialog(RecordStore& store, const std::vector<Processor>& processors, RecordId processorId,
                                 QWidget* parent)
    : QDialog(parent), store_(store), processors_(processors) {
  setObjectName(QStringLiteral("historialCambios"));
  setWindowTitle(QStringLiteral("Historial de cambios"));
  resize(1180, 560);  // the signatures' columns beside the changes' at 1366 pixels
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  filter_ = new QComboBox(this);
  filter_->setObjectName(QStringLiteral("procesadora"));
  filter_->addItem(QStringLiteral("Todas las procesadoras"), qlonglong(0));
  for (const Processor& p : processors_) filter_->addItem(Q(p.name), qlonglong(p.id));
  // findData gives -1 for an id that is not listed, which max turns into 0, the entry for all
  // processors.
  filter_->setCurrentIndex(std::max(0, filter_->findData(qlonglong(processorId))));
  bar->addWidget(new QLabel(QStringLiteral("Mostrar:"), this));
  bar->addWidget(filter_);
  bar->addStretch();
  layout->addLayout(bar);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("pestanas"));
  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("cambios"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Quién"), QStringLiteral("Procesadora"),
                                     QStringLiteral("Qué"), QStringLiteral("Campo"), QStringLiteral("Antes"),
                                     QStringLiteral("Después")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  tabs_->addTab(table_, QStringLiteral("&Cambios"));
  signatures_ = new SignaturesView(this);
  tabs_->addTab(signatures_, QStringLiteral("&Firmas"));
  layout->addWidget(tabs_, 1);
  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("error"));
  error_->setStyleSheet(QStringLiteral("color: #b00000"));
  error_->setWordWrap(true);
  error_->hide();
  layout->addWidget(error_);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(close);
  // Clearing the flag makes a hidden signatures tab read again when it is next opened. Fill goes
  // first because it resets the error line, which would otherwise wipe a failure FillSignatures
  // has just reported.
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
    signaturesRead_ = false;
    Fill();
    if (tabs_->currentWidget() == signatures_) FillSignatures();
  });
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    if (tabs_->currentWidget() == signatures_ && !signaturesRead_) FillSignatures();
  });
  Fill();
}

void ChangeLogDialog::FillSignatures() {
  const RecordId processorId = filter_->currentData().toLongLong();
  std::vector<Processor> shown;
  for (const Processor& p : processors_) {
    if (processorId == 0 || p.id == processorId) shown.push_back(p);
  }
  const std::string failure = signatures_->Fill(store_, shown);
  // Set after a failure too, so switching tabs does not repeat a failed read; choosing another
  // processor does.
  signaturesRead_ = true;
  // Success leaves the error line alone, since it may still show that the changes could not be
  // read.
  if (failure.empty()) return;
  error_->setText(QStringLiteral("No se pudieron leer las firmas: %1").arg(Q(failure)));
  error_->show();
}

void ChangeLogDialog::Fill() {
  const RecordId processorId = filter_->currentData().toLongLong();
  const std::vector<ChangeRecord> changes = store_.ChangeLog().Of(processorId, {}, {});  // every day
  error_->setVisible(!store_.Error().empty());
  error_->setText(QStringLiteral("No se pudo leer el historial: %1").arg(Q(store_.Error())));
  // A processor missing from the list is shown by its number, so id 7 gives "7"; id 0 gives an
  // empty cell.
  const auto nameOf = [this](RecordId id) {
    for (const Processor& p : processors_) {
      if (p.id == id) return Q(p.name);
    }
    return id == 0 ? QString() : QString::number(id);
  };
  // Going through 0 drops the old cells before the new rows are made. The rows are then filled by
  // index, which relies on the table not sorting itself.
  table_->setRowCount(0);
  table_->setRowCount(static_cast<int>(changes.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const ChangeRecord& c = changes[static_cast<std::size_t>(row)];
    // The order here has to match the Column enum and the header labels.
    const QString texts[kColumns] = {ShownTime(c.at), Q(c.who),      nameOf(c.processorId), Q(c.subject),
                                     Q(c.field),      Q(c.oldValue), Q(c.newValue)};
    for (int column = 0; column < kColumns; ++column) {
      auto* cell = new QTableWidgetItem(texts[column]);
      cell->setToolTip(texts[column]);  // a long note, whole
      table_->setItem(row, column, cell);
    }
    // Comes after the loop because it replaces the tooltip the loop gave this cell.
    if (!c.role.empty()) {
      table_->item(row, Who)->setToolTip(QStringLiteral("%1 (rol de la base de datos: %2)").arg(Q(c.who), Q(c.role)));
    }
  }
  table_->resizeColumnsToContents();
  // Caps the fitted widths: a value needing 400 pixels gets 260, one needing 90 keeps 90. The
  // tooltip still has the whole text.
  for (int column : {Old, New}) table_->setColumnWidth(column, std::min(table_->columnWidth(column), 260));
  table_->scrollToBottom();  // the newest, last
}

}  // namespace densilab
