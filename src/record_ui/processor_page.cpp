#include "record_ui/processor_page.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "record_report/control_charts.h"
#include "control/strip_filter.h"
#include "record_ui/day_range_proxy.h"
#include "record_ui/strip_detail.h"
#include "record_ui/strip_filter_bar.h"
#include "record_ui/strips_model.h"

namespace densilab {
namespace {

// The least height of a chart whose axes keep their labels: 150 pixels
// with its dates across (shorter, Qt Charts elides its values' labels), and
// the height of the dates more with them upright.
constexpr int kChartHeight = 185;

}  // namespace

ProcessorPage::ProcessorPage(ControlCharts& charts, StripsModel& model, QWidget* rangeBar, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), charts_(charts), model_(model) {
  // The charts side by side, across the page: stacked, three charts tall
  // enough for their axes' labels left the table a handful of rows at 1366
  // x 768; in a row they leave it twice the dozen, and each is wider than
  // the table's column would make it. Their dates stand upright, as a
  // third of the width has no room for them across.
  setObjectName(QStringLiteral("divisionGraficasTiras"));
  auto* chartsBox = new QWidget(this);
  auto* chartsLayout = new QVBoxLayout(chartsBox);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  chartsLayout->addWidget(rangeBar);
  auto* chartsRow = new QHBoxLayout;
  chartsRow->setSpacing(0);
  chartsLayout->addLayout(chartsRow, 1);
  for (int i = 0; i < ControlCharts::kCount; ++i) {
    const auto index = static_cast<ControlCharts::Index>(i);
    auto* view = new QChartView(charts_.Chart(index), chartsBox);
    view->setObjectName(QStringLiteral("grafica%1").arg(i + 1));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(kChartHeight);
    charts_.DateAxis(index)->setLabelsAngle(-90);
    chartsRow->addWidget(view, 1);
  }
  // The events and baselines of the charts' tags, in full: a long one wraps
  // to the width, read without scrolling sideways; as high as its notes up
  // to three, so that many do not squeeze the table.
  notes_ = new QListWidget(chartsBox);
  notes_->setObjectName(QStringLiteral("notas"));
  notes_->setWordWrap(true);
  notes_->setTextElideMode(Qt::ElideNone);
  notes_->setResizeMode(QListView::Adjust);
  notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chartsLayout->addWidget(notes_);
  connect(&charts_, &ControlCharts::stripHovered, this,
          [](int, const QString& text) { QToolTip::showText(QCursor::pos(), text); });
  connect(&charts_, &ControlCharts::noteHovered, this,
          [](const QString& text) { QToolTip::showText(QCursor::pos(), text); });
  connect(&charts_, &ControlCharts::stripClicked, this, &ProcessorPage::ShowStrip);

  sorted_ = new DayRangeProxy(this);
  sorted_->setSourceModel(&model_);
  sorted_->setSortRole(Qt::UserRole);
  auto* tableBox = new QWidget(this);
  auto* tableLayout = new QVBoxLayout(tableBox);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  filter_ = new StripFilterBar(tableBox);
  connect(filter_, &StripFilterBar::changed, this, &ProcessorPage::FilterChanged);
  tableLayout->addWidget(filter_);
  table_ = new QTableView(tableBox);
  table_->setObjectName(QStringLiteral("tiras"));
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(StripsModel::Date, Qt::DescendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ProcessorPage::StripChosen);
  tableLayout->addWidget(table_, 1);
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(sorted_, signal, this, &ProcessorPage::ShowCount);
  }
  connect(sorted_, &QAbstractItemModel::modelReset, this, &ProcessorPage::ShowCount);
  connect(sorted_, &QAbstractItemModel::layoutChanged, this, &ProcessorPage::ShowCount);

  detail_ = new StripDetail(this);
  detail_->setObjectName(QStringLiteral("detalle"));
  auto* detailScroll = new QScrollArea(this);
  detailScroll->setWidget(detail_);
  detailScroll->setWidgetResizable(true);

  // Under the charts, the table and the chosen strip (its readings,
  // results and curve) side by side.
  middle_ = new QSplitter(Qt::Horizontal, this);
  middle_->setObjectName(QStringLiteral("divisionTiraDetalle"));
  middle_->addWidget(tableBox);
  middle_->addWidget(detailScroll);
  middle_->setStretchFactor(0, 1);
  // The detail as wide as its curve and readings with a scroll bar beside,
  // and no wider: the table takes the rest.
  const int detailWidth = detail_->sizeHint().width() + detailScroll->verticalScrollBar()->sizeHint().width() +
                          2 * detailScroll->frameWidth();
  middle_->setSizes({700, detailWidth});
  addWidget(chartsBox);
  addWidget(middle_);
  // A taller window gives the charts a third of what it adds.
  setStretchFactor(0, 1);
  setStretchFactor(1, 2);
  setCollapsible(0, false);
  setSizes({kChartHeight + 30, 600});  // the charts the least they need, the table the rest
}

void ProcessorPage::showEvent(QShowEvent* event) {
  QSplitter::showEvent(event);
  // Fitted again only when the font changed since: a column the user widened stays.
  if (table_->font() != fitted_) FitTableColumns();
}

std::vector<QSplitter*> ProcessorPage::Splitters() { return {this, middle_}; }

void ProcessorPage::SetDays(QDate from, QDate to) {
  sorted_->SetDays(from, to);
  ShowCount();
}

void ProcessorPage::SetHistory(const ProcessorHistory* history) {
  history_ = history;
  strips_ = history ? &history->strips : nullptr;
  // Whoever read a strip of this processor, to filter by.
  QStringList operators;
  for (std::size_t s = 0; history && s < history->strips.size(); ++s) {
    const QString name = QString::fromStdString(history->strips[s].operatorName).trimmed();
    if (!name.isEmpty() && !operators.contains(name, Qt::CaseInsensitive)) operators << name;
  }
  filter_->SetOperators(operators);
  ApplyFilter();
}

void ProcessorPage::ApplyFilter() {
  sorted_->SetPassing(history_ ? StripsPassing(*history_, filter_->Filter()) : std::vector<bool>{});
  ShowCount();
}

void ProcessorPage::FilterChanged() {
  // Stored before the rows change under the strip shown; when they cannot
  // be, they stay in the detail with the reason, and that strip stays.
  const bool stored = detail_->SaveEdits();
  const QModelIndex current = table_->currentIndex();
  const int chosen = current.isValid() ? sorted_->mapToSource(current).row() : -1;
  ApplyFilter();
  if (!stored || !strips_) return;
  const int strip = StripInRange(chosen);
  if (strip >= 0) return ShowStrip(strip);
  table_->setCurrentIndex({});
  detail_->Show(nullptr);
}

void ProcessorPage::ShowCount() { filter_->SetCount(sorted_->rowCount(), sorted_->RowsOfDays()); }

void ProcessorPage::FocusFilter() { filter_->FocusText(); }

void ProcessorPage::ShowStrip(int strip) {
  if (!strips_ || strip < 0 || static_cast<std::size_t>(strip) >= strips_->size()) return;
  const QModelIndex index = sorted_->mapFromSource(model_.index(strip, 0));
  // A move to another row shows the strip through StripChosen; only a row
  // already chosen, or a strip the table's range leaves out, needs showing
  // here (its curve is drawn once, not twice).
  const bool moves = index.isValid() && table_->currentIndex().row() != index.row();
  table_->setCurrentIndex(index);
  if (table_->currentIndex().row() != index.row()) return;  // kept on a strip whose edits could not be stored
  table_->scrollTo(index);
  if (!moves) show_(static_cast<std::size_t>(strip));
}

void ProcessorPage::StripChosen(const QModelIndex& current, const QModelIndex& previous) {
  if (reverting_ || !strips_) return;
  if (!detail_->SaveEdits()) {
    // Never lost: the table goes back to the strip whose edits are shown.
    reverting_ = true;
    table_->setCurrentIndex(previous);
    reverting_ = false;
    return;
  }
  if (current.isValid()) {
    show_(static_cast<std::size_t>(sorted_->mapToSource(current).row()));
  }
}

RecordId ProcessorPage::SelectedStripId() const {
  const QModelIndex current = table_->currentIndex();
  return current.isValid() ? current.data(StripsModel::IdRole).toLongLong() : 0;
}

int ProcessorPage::StripInRange(int strip) const {
  if (!strips_) return -1;
  if (strip >= 0 && static_cast<std::size_t>(strip) < strips_->size() &&
      sorted_->mapFromSource(model_.index(strip, 0)).isValid()) {
    return strip;
  }
  // The history is in time order: the newest is the highest row the range keeps.
  int newest = -1;
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    newest = std::max(newest, sorted_->mapToSource(sorted_->index(row, 0)).row());
  }
  return newest;
}

void ProcessorPage::ShowNotes() {
  notes_->clear();
  for (const ControlCharts::GuideNote& note : charts_.Notes()) notes_->addItem(note.text);
  notes_->setVisible(notes_->count() > 0);
  if (notes_->count() > 0) {
    notes_->setFixedHeight(notes_->sizeHintForRow(0) * std::min(notes_->count(), 3) + 2 * notes_->frameWidth());
  }
}

void ProcessorPage::FitTableColumns() {
  // Each column as wide as the widest text it can show, in the font the
  // table is drawn in, and its caption (without room for the sort mark but
  // on the column sorted): no column cuts a value, none wastes width, and the
  // note takes the rest, elided, whole on hover. Measured once shown, from
  // the texts each column can hold rather than from every row's.
  table_->ensurePolished();  // in the font it is drawn in, the style's class font included
  QHeaderView* header = table_->horizontalHeader();
  header->ensurePolished();
  fitted_ = table_->font();
  const QFontMetrics cells = table_->fontMetrics();  // the widget's: its screen's resolution
  const QFontMetrics captions = header->fontMetrics();
  // The style's margin each side, the grid line, and a few pixels for the
  // fractions the advances are rounded from (else a text that just fits is elided).
  const int cellMargin = 2 * (table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 1) + 1 + 3;
  const int captionMargin = 2 * table_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 1;
  const int sortMark = table_->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
  for (int c = 0; c < StripsModel::Note; ++c) {
    int width = captions.horizontalAdvance(model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                captionMargin + (c == header->sortIndicatorSection() ? sortMark : 0);
    for (const QString& text : StripsModel::WidestTexts(static_cast<StripsModel::Column>(c))) {
      width = std::max(width, cells.horizontalAdvance(text) + cellMargin);
    }
    header->resizeSection(c, width);
  }
  // The note may be narrower than its caption's usual room: it is elided anyway.
  const int note = captions.horizontalAdvance(QStringLiteral("Nota")) + captionMargin;
  header->setMinimumSectionSize(note);
  header->resizeSection(StripsModel::Note, note);  // the least it stretches from
}

}  // namespace densilab
