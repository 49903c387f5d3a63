#include "record_ui/overview_table.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "control/qc_log.h"
#include "control/site_groups.h"
#include "control/review_pending.h"
#include "control/review_period.h"
#include "record_report/shown_time.h"
#include "record_report/status_colors.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kWidestName = 34;  // letters of a name the table makes room for

// "3 (1 sin nota)": the strips needing an action, and those with none written.
QString MonthActionsText(const MonthCounts& month) {
  if (month.withoutNote == 0) return QString::number(month.needingAction);
  return QStringLiteral("%1 (%2 sin nota)").arg(month.needingAction).arg(month.withoutNote);
}

QString BaselineText(const ProcessorOverview& o) {
  if (o.baselineDay.empty()) return QStringLiteral("ninguna");
  return o.baselineAgeDays == 1 ? QStringLiteral("1 día") : QStringLiteral("%1 días").arg(o.baselineAgeDays);
}

// A count that asks for something, in the colour of what is missing.
const QColor& Alarm() {
  static const QColor colour = LevelColor(Level::OutOfControl).darker(130);
  return colour;
}

// A site's heading row holds no processor.
constexpr int kHeadingRole = Qt::UserRole + 1;

}  // namespace

OverviewTable::OverviewTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
  setObjectName(QStringLiteral("resumen"));
  // Two lines where a caption is longer than its numbers, so that every
  // column is as narrow as what it holds.
  setHorizontalHeaderLabels({QStringLiteral("Procesadora"), QStringLiteral("Última tira"), QStringLiteral("Estado"),
                             QStringLiteral("Tira\nde hoy"), QStringLiteral("Necesitan acción\neste mes"),
                             QStringLiteral("No eficaces\neste mes"), QStringLiteral("Tendencias\neste mes"),
                             QStringLiteral("Días sin tira\neste mes"), QStringLiteral("Referencia\nen vigor"),
                             QStringLiteral("Pendiente\nde revisión"), QStringLiteral("Acciones\nsin nota")});
  horizontalHeaderItem(MonthActions)->setToolTip(
      QStringLiteral("Tiras de este mes que necesitan una acción correctora, y cuántas no la tienen escrita"));
  horizontalHeaderItem(NotEffective)->setToolTip(
      QStringLiteral("Acciones escritas este mes que la tira siguiente no ha corregido"));
  horizontalHeaderItem(Flagged)->setToolTip(QStringLiteral("Tiras de este mes marcadas por una regla de rachas"));
  horizontalHeaderItem(MissingDays)->setToolTip(QStringLiteral("Días de trabajo de este mes sin tira, hoy incluido"));
  horizontalHeaderItem(Baseline)->setToolTip(QStringLiteral("Días desde el primer día de la referencia en vigor"));
  horizontalHeaderItem(Pending)->setToolTip(
      QStringLiteral("Tiras desde el final del último periodo firmado, y cuántas necesitan acción sin tenerla"));
  horizontalHeaderItem(WithoutNote)->setToolTip(
      QStringLiteral("Tiras de todo el registro que necesitan acción y no tienen nota"));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  verticalHeader()->hide();
  // Each column as wide as its widest text or caption, in the font drawn
  // with, however the font or the texts change; the spare width stays
  // empty at the right.
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Past some thirty letters a name is cut, whole on hover: the other columns
  // stay in sight.
  horizontalHeader()->setMaximumSectionSize(fontMetrics().averageCharWidth() * kWidestName);
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (const QTableWidgetItem* name = item(row, Name); name && !name->data(kHeadingRole).toBool()) {
      emit processorChosen(name->text());
    }
  });
}

void OverviewTable::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
    if (const QTableWidgetItem* name = item(currentRow(), Name); name && !name->data(kHeadingRole).toBool()) {
      emit processorChosen(name->text());
    }
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void OverviewTable::Show(const std::vector<ProcessorOverview>& overviews, const std::vector<QString>& sites) {
  clearSpans();
  setRowCount(0);
  int row = -1;
  for (std::size_t i = 0; i < overviews.size(); ++i) {
    const ProcessorOverview& o = overviews[i];
    // Each site's name above its processors, as in the list.
    const QString site = i < sites.size() ? sites[i] : QString();
    if (!site.isEmpty() && (i == 0 || sites[i - 1] != site)) {
      insertRow(++row);
      auto* heading = new QTableWidgetItem(Q(SiteHeading(site.toStdString())));
      heading->setData(kHeadingRole, true);
      heading->setFlags(Qt::NoItemFlags);
      QFont bold = font();
      bold.setBold(true);
      heading->setFont(bold);
      heading->setForeground(palette().color(QPalette::WindowText));  // not greyed as a disabled cell
      setItem(row, Name, heading);
      setSpan(row, Name, 1, kColumns);
    }
    insertRow(++row);
    const auto put = [&](Column column, const QString& text, bool alarm = false) {
      auto* cell = new QTableWidgetItem(text);
      if (alarm) cell->setForeground(Alarm());
      setItem(row, column, cell);
      return cell;
    };
    put(Name, Q(o.name))->setToolTip(Q(o.name));  // whole, however long
    put(LastStrip, o.lastStrip ? ShortMinute(o.lastStrip->takenAt) : QStringLiteral("ninguna"));
    // The level in a word; the rule that fired on hover.
    QTableWidgetItem* status =
        put(Status, o.lastControl ? QString::fromUtf8(LevelText(o.lastControl->Worst())) : Q(StatusText(o.lastControl)));
    status->setToolTip(Q(StatusText(o.lastControl)));
    status->setBackground(StatusColor(o.lastControl).lighter(170));
    status->setForeground(StatusColor(o.lastControl).darker(150));
    put(Today,
        !o.worksToday           ? QStringLiteral("no trabaja hoy")
        : o.todaysStripMissing ? QStringLiteral("falta")
                               : QStringLiteral("sí"),
        o.todaysStripMissing);
    const MonthCounts& month = o.month;
    put(MonthActions, MonthActionsText(month), month.withoutNote > 0)
        ->setToolTip(QStringLiteral("%1 tiras de este mes necesitan acción: %2 con nota, %3 sin nota")
                         .arg(month.needingAction)
                         .arg(month.needingAction - month.withoutNote)
                         .arg(month.withoutNote));
    put(NotEffective, QString::number(month.notEffective), month.notEffective > 0);
    // In the colour of the charts' rings.
    QTableWidgetItem* flagged = put(Flagged, QString::number(month.flagged));
    if (month.flagged > 0) flagged->setForeground(kTrendColor);
    put(MissingDays, QString::number(month.missingDays), month.missingDays > 0);
    QTableWidgetItem* baseline = put(Baseline, BaselineText(o), o.baselineDay.empty());
    if (!o.baselineDay.empty()) {
      baseline->setToolTip(QStringLiteral("Referencia %1, desde el %2")
                               .arg(o.baselineNumber)
                               .arg(Q(ShownDay(o.baselineDay))));
    }
    QTableWidgetItem* pending = put(Pending, Q(PendingCounts(o.pendingStrips, o.pendingWithoutAction)),
                                    o.pendingWithoutAction > 0);
    pending->setToolTip(Q(PendingCountsText(o.pendingStrips, o.pendingWithoutAction)));
    QTableWidgetItem* unnoted = put(WithoutNote, QString::number(o.withoutNote), o.withoutNote > 0);
    unnoted->setToolTip(QStringLiteral("%1 acciones abiertas; %2 tiras que necesitan acción sin nota")
                            .arg(o.openActions)
                            .arg(o.withoutNote));
  }
}

}  // namespace densilab
