#include "record_report/pdf_report.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "control/method_texts.h"
#include "control/processor_history.h"
#include "record_report/chart_rendering.h"
#include "record_report/control_charts.h"
#include "record_report/status_colors.h"
#include "record_report/shown_time.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Density(Thousandths t, int decimals = 3) { return Q(ThousandthsToText(t, decimals)); }
QString Signed(Thousandths t) { return Q(SignedThousandthsText(t, 2)); }

// Lays text out down the page and starts a new page when it is full.
class PageWriter {
 public:
  PageWriter(QPdfWriter& writer, QPainter& painter) : writer_(writer), painter_(painter) {
    page_ = painter.viewport();
    y_ = 0;
  }
  double Width() const { return page_.width(); }
  double Remaining() const { return page_.height() - y_; }
  void NewPage() {
    writer_.newPage();
    y_ = 0;
  }
  void Need(double height) {
    if (Remaining() < height) NewPage();
  }
  void Text(const QString& text, int points, bool bold = false, QColor color = Qt::black) {
    QFont font(QStringLiteral("Liberation Sans"), points);
    font.setBold(bold);
    painter_.setFont(font);
    painter_.setPen(color);
    const QRectF box = painter_.boundingRect(QRectF(0, 0, Width(), 10000), Qt::TextWordWrap, text);
    Need(box.height());
    painter_.drawText(QRectF(0, y_, Width(), box.height()), Qt::TextWordWrap, text);
    y_ += box.height();
  }
  void Space(double points) { y_ += points * writer_.resolution() / 72.0; }
  // A table row of cells at the given fractions of the width.
  void Row(const QStringList& cells, const std::vector<double>& widths, bool bold, QColor statusColor = {}) {
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setBold(bold);
    painter_.setFont(font);
    const double height = painter_.fontMetrics().height() * 1.3;
    Need(height);
    double x = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
      const double w = widths[static_cast<std::size_t>(i)] * Width();
      const QRectF cell(x, y_, w, height);
      if (statusColor.isValid() && i == cells.size() - 2) painter_.fillRect(cell, statusColor.lighter(170));
      painter_.setPen(Qt::black);
      painter_.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, cells[i]);
      x += w;
    }
    painter_.setPen(QPen(QColor(200, 200, 200), 0));
    painter_.drawLine(QPointF(0, y_ + height), QPointF(Width(), y_ + height));
    y_ += height;
  }
  QPainter& Painter() { return painter_; }
  double Y() const { return y_; }
  void Advance(double by) { y_ += by; }

 private:
  QPdfWriter& writer_;
  QPainter& painter_;
  QRect page_;
  double y_;
};

}  // namespace

PeriodItems ItemsOfPeriod(const ProcessorHistory& history, QDate from, QDate to) {
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  const auto inside = [&](const std::string& day) { return day >= fromDay && day <= toDay; };
  PeriodItems items;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    if (inside(history.strips[i].Day())) items.strips.push_back(i);
  }
  for (std::size_t i = 0; i < history.events.size(); ++i) {
    if (inside(history.events[i].at.substr(0, 10))) items.events.push_back(i);
  }
  return items;
}

QByteArray ReportPdf(const ProcessorHistory& history, QDate from, QDate to) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  writer.setResolution(300);
  writer.setTitle(QStringLiteral("Control de calidad: %1").arg(Q(history.processor.name)));
  writer.setCreator(QStringLiteral("densilab-registro"));
  QPainter painter(&writer);
  PageWriter page(writer, painter);

  const QString period = QStringLiteral("%1 a %2").arg(from.toString(QStringLiteral("dd/MM/yyyy")),
                                                        to.toString(QStringLiteral("dd/MM/yyyy")));
  page.Text(QStringLiteral("Control de calidad del procesado: %1").arg(Q(history.processor.name)), 16, true);
  page.Text(QStringLiteral("Periodo: %1").arg(period), 11);
  const Processor& p = history.processor;
  QStringList about;
  if (!p.location.empty()) about << QStringLiteral("Ubicación: %1").arg(Q(p.location));
  if (!p.film.empty()) about << QStringLiteral("Película: %1").arg(Q(p.film));
  if (!p.chemistry.empty()) about << QStringLiteral("Química: %1").arg(Q(p.chemistry));
  if (!about.isEmpty()) page.Text(about.join(QStringLiteral(" · ")), 10);
  page.Text(QStringLiteral("Límites: atención más allá de ±%1, fuera de control más allá de ±%2; "
                           "base+velo fuera de control más de %3 por encima.")
                .arg(Density(p.settings.warningLimit, 2), Density(p.settings.actionLimit, 2),
                     Density(p.settings.fogLimit, 2)),
            9);
  page.Space(6);

  // The baselines that apply within the period.
  page.Text(QStringLiteral("Referencias"), 12, true);
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  bool anyBaseline = false;
  for (std::size_t i = 0; i < history.periods.size(); ++i) {
    const BaselinePeriod& b = history.periods[i];
    const std::string next = i + 1 < history.periods.size() ? history.periods[i + 1].baseline.firstDay : "9999";
    if (b.baseline.firstDay > toDay || next <= fromDay) continue;
    anyBaseline = true;
    page.Text(QStringLiteral("Referencia %1, desde el %2: pasos velocidad %3, alto %4, bajo %5; "
                             "base+velo %6, IV %7, IC %8")
                  .arg(b.record.id)
                  .arg(Q(b.baseline.firstDay))
                  .arg(b.baseline.steps.speed)
                  .arg(b.baseline.steps.high)
                  .arg(b.baseline.steps.low)
                  .arg(Density(b.baseline.reference.fog), Density(b.baseline.reference.speed),
                       Density(b.baseline.reference.contrast)),
              9);
    for (const ControlPeriod::Shift& shift : b.shifts) {
      page.Text(QStringLiteral("  cruce de lote del %1: base+velo %2, IV %3, IC %4")
                    .arg(Q(shift.day), Q(ThousandthsToText(shift.by.fog, 3)),
                         Q(ThousandthsToText(shift.by.speed, 3)), Q(ThousandthsToText(shift.by.contrast, 3))),
                9);
    }
  }
  if (!anyBaseline) page.Text(QStringLiteral("Sin referencia en el periodo."), 9);
  page.Space(6);

  // The charts, as vectors.
  ControlCharts charts;
  charts.SetHistory(&history);
  charts.SetRange(from, to);
  const double notesHeight = double(charts.Notes().size()) * writer.resolution() * 9 / 72.0;
  const double chartsHeight = std::min(page.Remaining() - std::min(notesHeight, page.Remaining() / 3), page.Width() * 0.95);
  page.Need(chartsHeight);
  PaintCharts(charts, page.Painter(), QRectF(0, page.Y(), page.Width(), chartsHeight));
  page.Advance(chartsHeight);
  // The tags over the charts' lines, in full.
  for (const ControlCharts::GuideNote& note : charts.Notes()) page.Text(note.text, 8, false, kEventColor);

  // The strips of the period.
  page.NewPage();
  page.Text(QStringLiteral("Tiras del periodo"), 12, true);
  const std::vector<double> widths = {0.17, 0.14, 0.14, 0.14, 0.1, 0.2, 0.11};
  page.Row({QStringLiteral("Fecha"), QStringLiteral("Base+velo"), QStringLiteral("IV"), QStringLiteral("IC"),
            QStringLiteral("Grad. medio"), QStringLiteral("Estado"), QStringLiteral("Nota")},
           widths, true);
  const PeriodItems items = ItemsOfPeriod(history, from, to);
  int rows = 0;
  for (const std::size_t i : items.strips) {
    const StripRecord& s = history.strips[i];
    const std::optional<StripControl>& c = history.control[i];
    const auto value = [&](const IndexControl& index) {
      return QStringLiteral("%1 (%2)").arg(Density(index.value), Signed(index.difference));
    };
    page.Row({ShownMinute(s.takenAt),
              c ? value(c->fog) : QStringLiteral("-"), c ? value(c->speed) : QStringLiteral("-"),
              c ? value(c->contrast) : QStringLiteral("-"),
              Q(ComputeMethodTexts(s.readings)[static_cast<std::size_t>(ResultField::Ic3)]),
              Q(StatusText(c)), Q(s.note)},
             widths, false, StatusColor(c));
    ++rows;
  }
  if (rows == 0) page.Text(QStringLiteral("Ninguna tira en el periodo."), 9);
  page.Space(10);

  page.Text(QStringLiteral("Sucesos del periodo"), 12, true);
  int events = 0;
  for (const std::size_t i : items.events) {
    const EventRecord& e = history.events[i];
    page.Text(QStringLiteral("%1  %2%3")
                  .arg(ShownMinute(e.at),
                       QString::fromUtf8(EventKindText(e.kind)),
                       e.text.empty() ? QString() : QStringLiteral(": ") + Q(e.text)),
              9);
    ++events;
  }
  if (events == 0) page.Text(QStringLiteral("Ningún suceso en el periodo."), 9);
  for (const std::string& problem : history.problems) page.Text(QStringLiteral("Aviso: ") + Q(problem), 9);

  page.Space(30);
  page.Need(writer.resolution() * 1.5);
  page.Text(QStringLiteral("Realizado por: ________________________________   Fecha: ____________"), 10);
  page.Space(24);
  page.Text(QStringLiteral("Revisado por: _________________________________   Fecha: ____________"), 10);
  painter.end();
  return bytes;
}

}  // namespace densilab
