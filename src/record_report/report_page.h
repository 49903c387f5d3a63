#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

namespace densilab {

// The lines each text wraps to, kept by the counting pass for the pass that
// paints: the same texts, fonts and widths on a device of the same
// resolution wrap the same.
class WrapMemo {
 public:
  QStringList Lines(const QString& text, const QFont& font, double width, QPaintDevice* device);

  // What a wrap depends on. The font is compared and hashed as Qt does
  // (every property asked of it), which costs far less than its text form.
  struct Key {
    QFont font;
    double width;
    int dpiX;
    int dpiY;
    QString text;
    bool operator==(const Key& other) const = default;
  };

 private:
  QHash<Key, QStringList> lines_;
};
size_t qHash(const WrapMemo::Key& key, size_t seed = 0) noexcept;

// How a table row is drawn.
struct RowLook {
  QColor fill;  // the background of one cell, e.g. the status's colour
  int filledCell = -1;
  bool greyed = false;  // a strip set aside
};

// Lays the report out down its pages: texts and table rows wrapped to the
// width and never cut, a new page when one is full, and under each page its
// footer, "Emitido el dd/mm/aaaa" and "Página N de M", and over it its head,
// whose the page is and the period, so that a page taken out of the binder
// still says where it belongs. The total is known
// only once the whole document is laid out: lay it out once with `total` 0
// to count the pages (PageCount), then again with the count, on the same
// device and painter. The counting pass measures and breaks pages alike but
// paints nothing and starts no page on the device: a PDF writer or a
// printer takes only the pages painted.
class ReportPage {
 public:
  ReportPage(QPagedPaintDevice& device, QPainter& painter, QString issued, int total, WrapMemo& wraps);

  // Whose the pages are from this one on: a processor's name or the
  // summary's, named in each page's head with the period.
  void SetHead(const QString& whose, const QString& period);
  // Paints the last page's head and footer; call once the document is written.
  void Finish();
  int PageCount() const { return number_; }
  // False while counting: whoever paints on Painter() skips it then.
  bool Drawing() const { return total_ > 0; }
  // Points (1/72 inch) in the device's units.
  double Points(double points) const;

  double Width() const;
  double Remaining() const;
  double Y() const { return y_; }
  void Advance(double by) { y_ += by; }
  void NewPage();
  // A new page unless `height` fits in what is left of this one.
  void Need(double height);
  void Space(double points);
  QPainter& Painter() { return painter_; }

  // A text wrapped to the width; one longer than what is left of the page
  // goes on over the next ones.
  void Text(const QString& text, int points, bool bold = false, QColor color = Qt::black);

  // A table: its header and its columns' widths as fractions of the page's.
  // Its cells wrap; a row that does not fit in what is left of the page goes
  // to the next, and one taller than a page goes on over the next ones, each
  // page of the table under its header.
  void StartTable(const QStringList& header, const std::vector<double>& widths);
  void TableRow(const QStringList& cells, const RowLook& look = {});

 private:
  QFont Font(int points, bool bold) const;
  // The font's metrics on the writer, made once per font: making them looks
  // the font up in Qt's caches each time.
  const QFontMetricsF& Metrics(const QFont& font) const;
  double LineHeight(const QFont& font) const;
  double Padding(const QFont& font) const;
  std::vector<QStringList> CellLines(const QStringList& cells, const QFont& font) const;
  // Lines [first, first + count) of each cell at the current height.
  void DrawRowPart(const std::vector<QStringList>& lines, qsizetype first, qsizetype count, const QFont& font,
                   const RowLook& look);
  void Header();
  double HeaderHeight() const { return headerHeight_; }
  double HeadHeight() const;
  // The page's head and footer, painted once it is full: its head names
  // whoever its content belongs to.
  void Frame();

  QPagedPaintDevice& writer_;
  QPainter& painter_;
  WrapMemo& wraps_;
  // Before the page's height, which is measured with them.
  mutable std::vector<std::pair<QFont, QFontMetricsF>> metrics_;
  double pageHeight_;
  double y_ = 0;
  QStringList header_;
  std::vector<double> widths_;
  double headerHeight_ = 0;  // the table's header, wrapped to its widths
  QString issued_;
  QString whose_;
  QString period_;
  int total_;
  int number_ = 1;
};

}  // namespace densilab
