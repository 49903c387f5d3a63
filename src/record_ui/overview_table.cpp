#include "record_ui/overview_table.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "control/qc_log.h"
#include "record_report/shown_time.h"
#include "record_report/status_colors.h"

namespace densilab {

OverviewTable::OverviewTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
  setObjectName(QStringLiteral("resumen"));
  setHorizontalHeaderLabels({QStringLiteral("Procesadora"), QStringLiteral("Última tira"), QStringLiteral("Estado"),
                             QStringLiteral("Tira de hoy"), QStringLiteral("Acciones sin nota")});
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
    emit processorChosen(item(row, Name)->text());
  });
}

void OverviewTable::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
    emit processorChosen(item(currentRow(), Name)->text());
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void OverviewTable::Show(const std::vector<ProcessorOverview>& overviews) {
  setRowCount(0);
  setRowCount(static_cast<int>(overviews.size()));
  for (int row = 0; row < rowCount(); ++row) {
    const ProcessorOverview& o = overviews[static_cast<std::size_t>(row)];
    const auto put = [&](Column column, const QString& text) {
      auto* cell = new QTableWidgetItem(text);
      setItem(row, column, cell);
      return cell;
    };
    put(Name, QString::fromStdString(o.name));
    put(LastStrip, o.lastStrip ? ShownMinute(o.lastStrip->takenAt) : QStringLiteral("ninguna"));
    QTableWidgetItem* status = put(Status, QString::fromStdString(StatusText(o.lastControl)));
    status->setBackground(StatusColor(o.lastControl).lighter(170));
    status->setForeground(StatusColor(o.lastControl).darker(150));
    QTableWidgetItem* todays = put(Today, !o.worksToday           ? QStringLiteral("no trabaja hoy")
                                          : o.todaysStripMissing ? QStringLiteral("falta")
                                                                 : QStringLiteral("sí"));
    if (o.todaysStripMissing) todays->setForeground(LevelColor(Level::OutOfControl).darker(130));
    QTableWidgetItem* unnoted = put(WithoutNote, QString::number(o.withoutNote));
    unnoted->setToolTip(QStringLiteral("%1 acciones abiertas; %2 tiras que necesitan acción sin nota")
                            .arg(o.openActions)
                            .arg(o.withoutNote));
    if (o.withoutNote > 0) unnoted->setForeground(LevelColor(Level::OutOfControl).darker(130));
  }
  resizeColumnsToContents();
}

}  // namespace densilab
