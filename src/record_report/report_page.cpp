/*
 * Lays texts and table rows down numbered pages by moving one height, y_, and starting a page when
 * the next piece does not fit. Wrapping goes through the shared WrapMemo, and the measures come
 * from the writer's own font metrics. The counting pass and the painting pass run the same steps
 * and move y_ alike; only the calls that paint or start a device page depend on Drawing(), so the
 * page count of the first holds for the second. Each page gets its head and footer when it is
 * left, by NewPage or, for the last one, by Finish.
 */
#include "record_report/report_page.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>
#include <algorithm>
#include <utility>

#include "record_report/text_wrapping.h"

namespace densilab {

namespace {
constexpr int kFooterPoints = 8;
}  // namespace

QStringList WrapMemo::Lines(const QString& text, const QFont& font, double width, QPaintDevice* device) {
  Key key{font, width, device->logicalDpiX(), device->logicalDpiY(), text};
  auto found = lines_.find(key);
  // The wrap is made from the parameters, not from the key, so moving the key in the same call
  // does no harm.
  if (found == lines_.end()) found = lines_.insert(std::move(key), WrappedLines(text, font, width, device));
  return *found;
}

// Hashes the same five fields that equality compares: keys that compare equal must hash alike, or
// a lookup would miss them.
size_t qHash(const WrapMemo::Key& key, size_t seed) noexcept {
  return qHashMulti(seed, key.font, key.width, key.dpiX, key.dpiY, key.text);
}

// The footer takes the last two lines of its size off every page, the head
// its line and a rule at the top.
ReportPage::ReportPage(QPagedPaintDevice& writer, QPainter& painter, QString issued, int total, WrapMemo& wraps)
    : writer_(writer),
      painter_(painter),
      wraps_(wraps),
      pageHeight_(painter.viewport().height() - 2 * LineHeight(Font(kFooterPoints, false))),
      y_(HeadHeight()),
      issued_(std::move(issued)),
      total_(total) {}

// On a device of 1200 dots per inch, 8 points are 8 * 1200 / 72 = 133.3 units.
double ReportPage::Points(double points) const { return points * writer_.logicalDpiY() / 72.0; }

// Frame draws its rule 2 points under the head's line, which leaves 6 of these 8 points clear
// above the content.
double ReportPage::HeadHeight() const { return LineHeight(Font(kFooterPoints, false)) + Points(8); }

// The names are read when a page is left, not when it is begun: set before NewPage, they would
// head the page just filled.
void ReportPage::SetHead(const QString& whose, const QString& period) {
  whose_ = whose;
  period_ = period;
}

void ReportPage::Frame() {
  if (!Drawing()) return;
  const QFont font = Font(kFooterPoints, false);
  painter_.setFont(font);
  painter_.setPen(QColor(90, 90, 90));
  const QFontMetricsF& metrics = Metrics(font);
  // The head: whose, left (cut short only if it would run into the period,
  // the page's title holds it whole), the period right.
  const QString period = QStringLiteral("Periodo: %1").arg(period_);
  const double periodWidth = metrics.horizontalAdvance(period);
  const QString whose =
      metrics.elidedText(whose_, Qt::ElideRight, std::max(0.0, Width() - periodWidth - Points(12)));
  painter_.drawText(QPointF(0, metrics.ascent()), whose);
  painter_.drawText(QPointF(Width() - periodWidth, metrics.ascent()), period);
  // A pen of width 0 is cosmetic: one device pixel at any resolution.
  painter_.setPen(QPen(QColor(170, 170, 170), 0));
  const double rule = metrics.lineSpacing() + Points(2);
  painter_.drawLine(QPointF(0, rule), QPointF(Width(), rule));
  painter_.setPen(QColor(90, 90, 90));
  const double base = painter_.viewport().height() - metrics.descent();
  painter_.drawText(QPointF(0, base), QStringLiteral("Emitido el %1").arg(issued_));
  const QString number = QStringLiteral("Página %1 de %2").arg(number_).arg(total_);
  painter_.drawText(QPointF(Width() - metrics.horizontalAdvance(number), base), number);
}

void ReportPage::Finish() { Frame(); }

double ReportPage::Width() const { return painter_.viewport().width(); }
// Can be negative, since Space and Advance move y_ without looking at the page's end; the next
// Need then starts a page.
double ReportPage::Remaining() const { return pageHeight_ - y_; }

// The order matters: Frame prints number_ and paints on the device's current page, so it goes
// before both the new page and the increment.
void ReportPage::NewPage() {
  Frame();
  if (Drawing()) writer_.newPage();
  ++number_;
  y_ = HeadHeight();
}

// Starts one page at most: a height greater than a whole page still runs past its end, so tall
// content has to be split by the caller.
void ReportPage::Need(double height) {
  if (Remaining() < height) NewPage();
}

void ReportPage::Space(double points) { y_ += Points(points); }

QFont ReportPage::Font(int points, bool bold) const {
  QFont font(QStringLiteral("Liberation Sans"), points);
  font.setBold(bold);
  return font;
}

// The reference lasts until a font not yet known is added, since the vector may then move its
// pairs.
const QFontMetricsF& ReportPage::Metrics(const QFont& font) const {
  for (const auto& [known, metrics] : metrics_) {
    if (known == font) return metrics;
  }
  return metrics_.emplace_back(font, QFontMetricsF(font, &writer_)).second;
}

double ReportPage::LineHeight(const QFont& font) const { return Metrics(font).lineSpacing(); }
double ReportPage::Padding(const QFont& font) const { return LineHeight(font) * 0.15; }

void ReportPage::Text(const QString& text, int points, bool bold, QColor color) {
  const QFont font = Font(points, bold);
  painter_.setFont(font);
  painter_.setPen(color);
  const QFontMetricsF& metrics = Metrics(font);
  const double height = metrics.lineSpacing();
  // Room is asked for line by line, so a page can break between any two lines. An empty text still
  // wraps to one empty line and takes its height.
  for (const QString& line : wraps_.Lines(text, font, Width(), &writer_)) {
    Need(height);
    if (Drawing()) painter_.drawText(QPointF(0, y_ + metrics.ascent()), line);
    y_ += height;
  }
}

std::vector<QStringList> ReportPage::CellLines(const QStringList& cells, const QFont& font) const {
  std::vector<QStringList> lines;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    // Needs a width in widths_ for each cell. The floor of 1 keeps the wrapping width positive in
    // a column narrower than its padding.
    const double inner = widths_[std::size_t(i)] * Width() - 2 * Padding(font);
    lines.push_back(wraps_.Lines(cells[i], font, std::max(inner, 1.0), &writer_));
  }
  return lines;
}

void ReportPage::DrawRowPart(const std::vector<QStringList>& lines, qsizetype first, qsizetype count,
                             const QFont& font, const RowLook& look) {
  painter_.setFont(font);
  const QFontMetricsF& metrics = Metrics(font);
  const double pad = Padding(font);
  const double height = double(count) * metrics.lineSpacing() + 2 * pad;
  // While counting, the row takes the height it would have when painted, or the page breaks of the
  // two passes would differ.
  if (!Drawing()) {
    y_ += height;
    return;
  }
  double x = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double w = widths_[i] * Width();
    if (look.fill.isValid() && int(i) == look.filledCell) painter_.fillRect(QRectF(x, y_, w, height), look.fill);
    painter_.setPen(look.greyed ? QColor(120, 120, 120) : QColor(Qt::black));
    // Cells with fewer lines than the row's tallest just stop early; the row keeps its full
    // height.
    for (qsizetype k = first; k < std::min(first + count, lines[i].size()); ++k) {
      painter_.drawText(QPointF(x + pad, y_ + pad + double(k - first) * metrics.lineSpacing() + metrics.ascent()),
                        lines[i][k]);
    }
    x += w;
  }
  painter_.setPen(QPen(QColor(200, 200, 200), 0));
  painter_.drawLine(QPointF(0, y_ + height), QPointF(Width(), y_ + height));
  y_ += height;
}

void ReportPage::Header() {
  const QFont font = Font(8, true);
  const std::vector<QStringList> lines = CellLines(header_, font);
  qsizetype count = 1;
  for (const QStringList& cell : lines) count = std::max(count, cell.size());
  DrawRowPart(lines, 0, count, font, {});
}

void ReportPage::StartTable(const QStringList& header, const std::vector<double>& widths) {
  // Stored first: CellLines reads widths_, and Header draws header_ again on each page the table
  // goes on to.
  header_ = header;
  widths_ = widths;
  const QFont bold = Font(8, true);
  qsizetype count = 1;
  for (const QStringList& cell : CellLines(header_, bold)) count = std::max(count, cell.size());
  headerHeight_ = double(count) * LineHeight(bold) + 2 * Padding(bold);
  // The header never ends a page: a row's first lines go with it.
  const QFont font = Font(8, false);
  Need(HeaderHeight() + 3 * LineHeight(font) + 2 * Padding(font));
  Header();
}

void ReportPage::TableRow(const QStringList& cells, const RowLook& look) {
  const QFont font = Font(8, false);
  const std::vector<QStringList> lines = CellLines(cells, font);
  qsizetype count = 1;
  for (const QStringList& cell : lines) count = std::max(count, cell.size());
  const double line = LineHeight(font);
  const double pad = Padding(font);
  const auto continueOnNewPage = [&] {
    NewPage();
    Header();
  };
  // With lines of 10 units and padding of 1.5, a row of 4 lines is 43 high. If 35 are left it
  // moves whole to the next page.
  const double whole = double(count) * line + 2 * pad;
  // A row that fits on a page is never split; a taller one starts here if a
  // few of its lines fit.
  const double wholePage = pageHeight_ - HeadHeight() - HeaderHeight();
  if (whole > Remaining() && (whole <= wholePage || Remaining() < 3 * line + 2 * pad)) {
    continueOnNewPage();
  }
  qsizetype first = 0;
  while (first < count) {
    // With 35 units left, a row of 60 such lines places (35 - 3) / 10 = 3 here and the rest on the
    // following pages. At least one line is placed each time, so the loop ends even where the
    // header leaves no room.
    const qsizetype fit = std::max<qsizetype>(1, qsizetype((Remaining() - 2 * pad) / line));
    const qsizetype part = std::min(fit, count - first);
    DrawRowPart(lines, first, part, font, look);
    first += part;
    if (first < count) continueOnNewPage();
  }
}

}  // namespace densilab
