// What the record window's first paint of a processor's page shows, built of
// plain Qt with made-up values and no record, rule or history:
//   the menu bar's four menus and their 23 commands, the toolbar's five and
//   the session's operator beside them; the processors' list (the overview
//   and ten processors, coloured); the overview's table (ten rows of eleven
//   columns) on a page of its own, built and not shown; the range bar; the
//   three charts side by side, each with the record's series (the path, the
//   hidden trend series, the set-aside, star, three old-batch and three level
//   series, the centre and limit lines) and so their legend markers, a date
//   axis of upright labels and a value axis, the points drawn by Qt's own
//   scatter series and the last chart's ringed; the strips table (sorted,
//   eight columns, its status cells coloured, the first row chosen) under its
//   filter bar; the strip's detail (its 21 readings and the methods' 16
//   results as selectable labels, the note's editor and buttons, the curve
//   drawn into an image); the status line.
#include "page_anchor.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace densilab::bench {
namespace {

// Milliseconds in a day, since the charts' x values are milliseconds since the epoch; qint64
// because such times don't fit in 32 bits.
constexpr qint64 kDay = 86'400'000;
// Day 0 of the charts, the table and the range bar. Day 90 is 2009-12-28, the date written out in
// the detail's caption and the status line, so those fixed texts agree with a page of 91 points;
// change them together.
const QDate kFirst(2009, 9, 29);
// Shared by the first level's markers, the processors' list and the status cells; the last two use
// it lightened, so that black text stays readable on it.
const QColor kGreen(0, 140, 60);

// The same arguments give the same value, so runs can be compared and the table can repeat what
// the charts plot. The remainder is 0 to 24, which less 12 and divided gives ±0.03 on chart 0 and
// ±0.12 on the others: chart 1, day 1 is 48 % 25 = 23, so 0.11. As 37 and 25 share no factor, any
// 25 days in a row take all 25 values. Neither argument may be negative, or the remainder could be
// too.
double Difference(int chart, int day) { return double((day * 37 + chart * 11) % 25 - 12) / (chart == 0 ? 400.0 : 100.0); }

// Adds the axes and all the series while they are empty, then works out the days' range, then
// fills the series that have points. `index` must be 0 to 2, as it picks the title. The chart
// comes back without a parent, and the view it is given to takes it over.
QChart* NewChart(int index, int points) {
  static const char* const titles[] = {"Base + velo", "Índice de velocidad (IV)", "Índice de contraste (IC)"};
  auto* chart = new QChart;
  chart->setTitle(QString::fromUtf8(titles[index]));
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 2, 28, 2));
  auto* x = new QCategoryAxis;
  // Puts each label at its category's end value instead of in the middle of the category, so a
  // category's end below is the very day its label names.
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  x->setTruncateLabels(false);
  x->setLabelsAngle(-90);
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%+.2f"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // The series has to be in the chart before an axis can be attached, and the axes were added
  // above for the same reason. From then on the chart owns the series.
  const auto attach = [&](QXYSeries* series) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  };
  // Hands back the series so that a caller can name or fill it. Where the result is dropped, the
  // series stays empty: it costs its creation and its place in the chart but paints no point.
  const auto scatter = [&](qreal size, QScatterSeries::MarkerShape shape, const QPen& pen, const QBrush& brush) {
    auto* series = new QScatterSeries;
    series->setMarkerShape(shape);
    series->setMarkerSize(size);
    series->setPen(pen);
    series->setBrush(brush);
    attach(series);
    return series;
  };
  auto* path = new QLineSeries;
  path->setPen(QPen(QColor(150, 150, 150), 1));
  attach(path);
  // A hollow circle of 14 against the levels' filled 8, so it reads as a ring with the point still
  // visible inside it.
  QScatterSeries* trend = scatter(14, QScatterSeries::MarkerShapeCircle, QPen(QColor(140, 0, 160), 2), Qt::NoBrush);
  scatter(9, QScatterSeries::MarkerShapeCircle, QPen(QColor(140, 140, 140), 1.5), Qt::NoBrush);
  scatter(11, QScatterSeries::MarkerShapeStar, QPen(QColor(200, 100, 0)), QColor(200, 100, 0));
  for (const QColor& colour : {kGreen, QColor(230, 150, 0), QColor(200, 20, 20)}) {
    scatter(9, QScatterSeries::MarkerShapeRectangle, QPen(colour.darker(130), 2), Qt::NoBrush)
        ->setName(QStringLiteral("lote antiguo de un cruce"));
  }
  // Kept by level because only the first is filled below: every point is drawn green, even those
  // beyond a limit line, and the other two stay empty.
  std::array<QScatterSeries*, 3> levels{};
  for (std::size_t l = 0; l < levels.size(); ++l) {
    static const QColor colours[] = {kGreen, QColor(230, 150, 0), QColor(200, 20, 20)};
    levels[l] = scatter(8, QScatterSeries::MarkerShapeCircle, QPen(colours[l].darker(130)), colours[l]);
  }
  // The centre line comes first, and the loop below relies on that to draw index 0 solid and grey
  // and the rest dashed and red.
  const std::vector<double> limits =
      index == 0 ? std::vector<double>{0, 0.03} : std::vector<double>{0, 0.10, 0.15, -0.10, -0.15};
  std::vector<QLineSeries*> lines;
  for (std::size_t l = 0; l < limits.size(); ++l) {
    auto* line = new QLineSeries;
    line->setPen(QPen(l == 0 ? QColor(60, 60, 60) : QColor(200, 60, 40), 1, l == 0 ? Qt::SolidLine : Qt::DashLine));
    attach(line);
    lines.push_back(line);
  }
  // The range's days: a label every 13 days, as the window's three months.
  const qint64 begin = kFirst.startOfDay().toMSecsSinceEpoch();
  // The first category ends at `begin` itself, so starting it a millisecond earlier keeps it from
  // being empty. The axis range set below begins at `begin` and leaves that millisecond out.
  x->setStartValue(double(begin - 1));
  qint64 end = begin;
  // The test comes after the append, so the last label is the first multiple of 13 at or past
  // `points`, and `end` stays on it. With 91 points the labels fall on days 0, 13 and so on to 91,
  // eight in all; with 92 a ninth is added at 104. The last point is on day `points` - 1, so it
  // lies inside the range. A count of zero would leave `end` equal to `begin` and the axis without
  // width.
  for (int day = 0;; day += 13) {
    end = kFirst.addDays(day).startOfDay().toMSecsSinceEpoch();
    x->append(kFirst.addDays(day).toString(QStringLiteral("dd/MM/yy")), double(end));
    if (day >= points) break;
  }
  // Leaves room around both the values and the limits: ±0.03 within ±0.1, and ±0.15 within ±0.3.
  // Five ticks then fall on steps of 0.05 or 0.15, which the two decimals of the labels show
  // exactly.
  const double top = index == 0 ? 0.1 : 0.3;
  x->setRange(double(begin), double(end));
  y->setRange(-top, top);
  y->setTickCount(5);
  QList<QPointF> all, ringed;
  for (int day = 0; day < points; ++day) {
    // Eight hours past the day's start, to go with the 08:00 in the table's dates.
    const QPointF point(double(begin + day * kDay + 8 * 3'600'000), Difference(index, day));
    all << point;
    if (index == 2) ringed << point;
  }
  // One replace tells the chart of a change once, where appending point by point would do so for
  // each. On the first two charts `ringed` is empty, and so is their trend series.
  path->replace(all);
  levels[0]->replace(all);
  trend->replace(ringed);
  for (std::size_t l = 0; l < limits.size(); ++l) {
    // Two points are enough for a level line, but they need `end`, so the limits can't be filled
    // where they are created.
    lines[l]->replace(QList<QPointF>{{double(begin), limits[l]}, {double(end), limits[l]}});
  }
  return chart;
}

// Nothing is connected to these controls. The choice of three months and the two dates, 29/09/2009
// and 28/12/2009, are fixed and don't follow the number of points.
QWidget* NewRangeBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* range = new QComboBox(bar);
  for (const char* name : {"Último mes", "Tres meses", "Un año", "Todo", "Entre fechas"}) range->addItem(QString::fromUtf8(name));
  range->setCurrentIndex(1);
  layout->addWidget(new QLabel(QStringLiteral("Mostrar:"), bar));
  layout->addWidget(range);
  for (const auto& [caption, day] : {std::pair{"desde", 0}, std::pair{"hasta", 90}}) {
    layout->addWidget(new QLabel(QString::fromUtf8(caption), bar));
    auto* edit = new QDateEdit(kFirst.addDays(day), bar);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    layout->addWidget(edit);
  }
  // An empty label with the only stretch in the row takes the spare width and keeps the controls
  // at the left.
  layout->addWidget(new QLabel(bar), 1);
  return bar;
}

QWidget* NewFilterBar(QWidget* parent, int rows) {
  auto* bar = new QWidget(parent);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QCheckBox(QStringLiteral("Solo lo que necesita &atención"), bar));
  // Given a parent because the button's setMenu doesn't take ownership of the menu.
  auto* menu = new QMenu(bar);
  for (const char* name : {"Piden una acción", "Sin nota", "Marcadas por una regla", "Apartadas"}) {
    menu->addAction(QString::fromUtf8(name))->setCheckable(true);
  }
  menu->addSeparator();
  menu->addMenu(QStringLiteral("Operador"));
  auto* button = new QToolButton(bar);
  button->setText(QStringLiteral("Filtro"));
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  layout->addWidget(button);
  auto* text = new QLineEdit(bar);
  text->setPlaceholderText(QStringLiteral("Buscar en las notas"));
  text->setClearButtonEnabled(true);
  layout->addWidget(text, 1);
  // One arg call replaces both %1 marks, so 91 rows read "91 de 91 tiras": nothing is filtered
  // out.
  layout->addWidget(new QLabel(QStringLiteral("%1 de %1 tiras").arg(rows), bar));
  return bar;
}

// Items go into a standard model, a proxy sorts it and the view shows the proxy. A view doesn't
// own its model, so both models are given `parent` to delete them.
QTableView* NewTable(QWidget* parent, int rows) {
  auto* model = new QStandardItemModel(rows, 8, parent);
  model->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Base + velo"), QStringLiteral("IV"),
                                    QStringLiteral("IC"), QStringLiteral("Grad."), QStringLiteral("Estado"),
                                    QStringLiteral("Acción"), QStringLiteral("Nota")});
  for (int row = 0; row < rows; ++row) {
    const QDate day = kFirst.addDays(row);
    model->setItem(row, 0, new QStandardItem(day.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" 08:00")));
    for (int c = 1; c <= 3; ++c) {
      // Column c shows chart c - 1, with the difference taken from a target of 1: row 1 of the IV
      // column is "1.110 +0.11", the point the second chart has on day 1.
      model->setItem(row, c, new QStandardItem(QString::asprintf("%.3f %+.2f", 1 + Difference(c - 1, row), Difference(c - 1, row))));
    }
    model->setItem(row, 4, new QStandardItem(QStringLiteral("1.30")));
    auto* status = new QStandardItem(QStringLiteral("en control"));
    status->setBackground(kGreen.lighter(170));
    model->setItem(row, 5, status);
    model->setItem(row, 6, new QStandardItem);
    model->setItem(row, 7, new QStandardItem);
  }
  auto* sorted = new QSortFilterProxyModel(parent);
  sorted->setSourceModel(model);
  auto* table = new QTableView(parent);
  table->setModel(sorted);
  table->setSortingEnabled(true);
  table->sortByColumn(0, Qt::DescendingOrder);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setWordWrap(false);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
  // A longest sample text for each of the first seven columns, in column order. Widths come from
  // these, so the cost of sizing doesn't grow with the rows; the eighth column stretches over what
  // is left.
  const QStringList widest{QStringLiteral("00/00/00 00:00"), QStringLiteral("0.000 +0.00"), QStringLiteral("0.000 +0.00"),
                           QStringLiteral("0.000 +0.00"), QStringLiteral("0.00"), QStringLiteral("fuera de control"),
                           QStringLiteral("por verificar")};
  for (int c = 0; c < widest.size(); ++c) table->horizontalHeader()->resizeSection(c, table->fontMetrics().horizontalAdvance(widest[c]) + 12);
  // The index must be the proxy's, since that is the view's model. It is taken after the sort,
  // because a current index moves with its row and would otherwise not stay at the top.
  table->setCurrentIndex(sorted->index(0, 0));
  return table;
}

// The strip's curve, drawn once into an image the size of the window's.
class CurveArea : public QWidget {
 public:
  // The widget is four pixels larger each way than the image, which leaves a two-pixel border when
  // it is drawn at (2, 2). A new QImage has undefined pixels, so it is filled before anything is
  // drawn.
  explicit CurveArea(QWidget* parent) : QWidget(parent), image_(581, 373, QImage::Format_RGB32) {
    setFixedSize(585, 377);
    image_.fill(Qt::white);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.drawLine(30, 350, 570, 350);
    painter.drawLine(30, 10, 30, 350);
    QPolygonF curve;
    for (int r = 0; r < 21; ++r) {
      // Rises steeply and then flattens: step 0 is at (30, 350), where the axes meet, and step 20
      // at about (550, 39), so the curve stays inside them. The number beside each point is a
      // separate straight-line series, from 0.20 to 2.80, and not the height plotted.
      const QPointF at(30 + r * 26, 350 - 330 * (1 - std::exp(-r / 7.0)));
      curve << at;
      painter.drawEllipse(at, 2, 2);
      painter.drawText(at + QPointF(4, -4), QString::number(0.2 + r * 0.13, 'f', 2));
    }
    painter.drawPolyline(curve);
  }

 protected:
  // Only copies the finished image, so a repaint doesn't draw the curve and its texts again.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(2, 2, image_);
  }

 private:
  QImage image_;
};

// Returned without a parent; the scroll area it is put in takes ownership.
QWidget* NewDetail() {
  auto* detail = new QWidget;
  auto* layout = new QVBoxLayout(detail);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(4);
  layout->addWidget(new QLabel(QStringLiteral("Tira 3650: 2009-12-28 08:00:00, 03649.qcw"), detail));
  auto* causes = new QLabel(QStringLiteral("Posibles causas (a revisar): ningún patrón de la tabla coincide"), detail);
  causes->setWordWrap(true);
  causes->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(causes);
  const auto selectable = [](const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  };
  auto* readings = new QGroupBox(QStringLiteral("Lecturas"), detail);
  auto* readingsGrid = new QGridLayout(readings);
  for (int r = 1; r <= 21; ++r) {
    const int column = r <= 11 ? 0 : 2;
    const int line = r <= 11 ? r - 1 : r - 12;
    readingsGrid->addWidget(new QLabel(r == 1 ? QStringLiteral("Base +Velo") : QString::number(r), readings), line, column);
    readingsGrid->addWidget(selectable(QString::number(0.2 + r * 0.13, 'f', 2), readings), line, column + 1);
  }
  auto* methods = new QGroupBox(QStringLiteral("Métodos"), detail);
  auto* grid = new QGridLayout(methods);
  grid->addWidget(new QLabel(QStringLiteral("Paso"), methods), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("I V"), methods), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("I C"), methods), 0, 3);
  const char* const captions[] = {"<1<", "0.45-2.20", "IC=IV+4", "D2.0 - D1.0", "D2.2 - D1.2", "Grad.med."};
  for (int m = 0; m < 6; ++m) {
    grid->addWidget(new QLabel(QString::fromUtf8(captions[m]), methods), m + 1, 0);
    for (int c = m == 5 ? 3 : 1; c <= 3; ++c) grid->addWidget(selectable(QStringLiteral("0.98"), methods), m + 1, c);
  }
  auto* log = new QWidget(detail);
  auto* form = new QFormLayout(log);
  form->setContentsMargins(2, 0, 0, 0);
  auto* who = new QLineEdit(log);
  who->setPlaceholderText(QStringLiteral("iniciales de quien leyó la tira"));
  form->addRow(QStringLiteral("Operador"), who);
  auto* note = new QPlainTextEdit(log);
  note->setPlaceholderText(QStringLiteral("qué se hizo: la acción correctiva"));
  note->setFixedHeight(note->fontMetrics().height() * 2 + 12);
  form->addRow(QStringLiteral("Nota"), note);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QPushButton(QStringLiteral("Guardar nota"), log));
  buttons->addWidget(new QPushButton(QStringLiteral("Usar causas"), log));
  buttons->addStretch();
  buttons->addWidget(new QPushButton(QStringLiteral("Apartar…"), log));
  buttons->addWidget(new QPushButton(QStringLiteral("Recuperar"), log));
  // Hides the button just added, so it is built but not painted. This has to follow that addWidget
  // directly: the layout's stretch is an item too, and one without a widget.
  buttons->itemAt(buttons->count() - 1)->widget()->hide();
  form->addRow(buttons);
  auto* row = new QHBoxLayout;
  row->addWidget(readings);
  auto* side = new QVBoxLayout;
  side->addWidget(methods);
  side->addWidget(log, 1);
  row->addLayout(side);
  layout->addLayout(row);
  layout->addWidget(new CurveArea(detail));
  layout->addStretch();
  return detail;
}

void AddMenus(QMainWindow& window) {
  const char* const menus[] = {"&Registro", "&Tiras", "&Informes", "A&yuda"};
  const int commands[] = {8, 7, 5, 1};
  auto* bar = new QToolBar(QStringLiteral("Órdenes"), &window);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setMovable(false);
  int daily = 0;
  for (int m = 0; m < 4; ++m) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(menus[m]));
    for (int c = 0; c < commands[m]; ++c) {
      auto* action = new QAction(QStringLiteral("Orden %1…").arg(c + 1), &window);
      action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(QChar('A' + m * 8 + c))));
      menu->addAction(action);
      window.addAction(action);
      // The first three commands of the second and third menus qualify, six in all, and the
      // counter lets five through: three from the second and two from the third. It is tested last
      // so that it counts only those that qualify.
      if (m > 0 && m < 3 && c < 3 && daily++ < 5) bar->addAction(action);
    }
  }
  auto* corner = new QWidget(&window);
  auto* layout = new QHBoxLayout(corner);
  layout->setContentsMargins(4, 0, 4, 0);
  // Moves the toolbar out of the window and into the corner widget, so it shares the menu bar's
  // line and takes no toolbar area.
  layout->addWidget(bar);
  layout->addWidget(new QLabel(QStringLiteral("Operador:"), corner));
  auto* who = new QLineEdit(corner);
  who->setPlaceholderText(QStringLiteral("root"));
  who->setFixedWidth(who->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16);
  layout->addWidget(who);
  window.menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
}

}  // namespace

// Fills the window but doesn't show it. The charts' viewports are returned so that the caller can
// count their paints from before the window is shown.
std::vector<QWidget*> BuildPageAnchor(QMainWindow& window, int points) {
  AddMenus(window);
  auto* main = new QSplitter(Qt::Horizontal, &window);
  auto* list = new QListWidget(main);
  QFont bold = list->font();
  bold.setBold(true);
  list->addItem(QStringLiteral("Resumen"));
  list->item(0)->setFont(bold);
  for (int p = 1; p <= 10; ++p) {
    list->addItem(QStringLiteral("⚠ Sala %1").arg(p));
    list->item(p)->setBackground(kGreen.lighter(170));
  }
  list->setCurrentRow(1);
  auto* pages = new QStackedWidget(main);
  auto* overview = new QTableWidget(10, 11, pages);
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 11; ++c) overview->setItem(r, c, new QTableWidgetItem(c == 0 ? QStringLiteral("Sala %1").arg(r + 1) : QStringLiteral("0")));
  }
  overview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  pages->addWidget(overview);

  auto* page = new QSplitter(Qt::Vertical, pages);
  // A splitter takes in a widget created with it as parent, in order of creation. The charts are
  // therefore part 0 and `middle` part 1, and the stretch factors and sizes below go by those
  // numbers.
  auto* chartsBox = new QWidget(page);
  auto* chartsLayout = new QVBoxLayout(chartsBox);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  chartsLayout->addWidget(NewRangeBar(chartsBox));
  auto* chartsRow = new QHBoxLayout;
  chartsRow->setSpacing(0);
  chartsLayout->addLayout(chartsRow, 1);
  std::vector<QWidget*> viewports;
  for (int c = 0; c < 3; ++c) {
    auto* view = new QChartView(NewChart(c, points), chartsBox);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(185);
    chartsRow->addWidget(view, 1);
    // A chart view is a graphics view, which paints on its viewport, so that is the widget whose
    // paints matter.
    viewports.push_back(view->viewport());
  }
  auto* notes = new QListWidget(chartsBox);
  notes->hide();
  chartsLayout->addWidget(notes);

  auto* middle = new QSplitter(Qt::Horizontal, page);
  auto* tableBox = new QWidget(middle);
  auto* tableLayout = new QVBoxLayout(tableBox);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  tableLayout->addWidget(NewFilterBar(tableBox, points));
  tableLayout->addWidget(NewTable(tableBox, points), 1);
  auto* detailScroll = new QScrollArea(middle);
  QWidget* detail = NewDetail();
  detailScroll->setWidget(detail);
  detailScroll->setWidgetResizable(true);
  middle->setStretchFactor(0, 1);
  // Asks for the detail's full width plus a vertical scroll bar, so that the bar need not cover
  // the detail or force a sideways scroll. The splitter shares out its real width in proportion to
  // these two numbers.
  middle->setSizes({700, detail->sizeHint().width() + detailScroll->verticalScrollBar()->sizeHint().width()});
  page->setStretchFactor(0, 1);
  page->setStretchFactor(1, 2);
  page->setSizes({215, 600});
  pages->addWidget(page);
  // A stacked widget shows the first page it was given, here the overview's table, until told
  // otherwise. Without this the charts would stay hidden and get no paint.
  pages->setCurrentWidget(page);
  main->addWidget(list);
  main->addWidget(pages);
  main->setStretchFactor(1, 1);
  main->setSizes({90, 1280});
  window.setCentralWidget(main);
  auto* status = new QLabel(QStringLiteral("Sala 1: última tira 2009-12-28 08:00:00, en control; falta la tira de hoy"));
  status->setStyleSheet(QStringLiteral("color: #006b2e"));
  window.statusBar()->addWidget(status, 1);
  return viewports;
}

}  // namespace densilab::bench
