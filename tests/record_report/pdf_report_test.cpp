#include "record_report/pdf_report.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QChart>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "control/causes_table.h"
#include "control/processor_history.h"
#include "record_report/chart_rendering.h"
#include "record_report/control_charts.h"
#include "record_report/pdf_metadata.h"
#include "record_report/report_signatures.h"
#include "record_report/report_page.h"
#include "record_report/status_colors.h"
#include "record_report/text_wrapping.h"

namespace densilab {
namespace {

const char* const kRows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                               "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                               "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

QString Q(const std::string& text) { return QString::fromStdString(text); }

StripRecord Strip(RecordId id, const std::string& day, const char* speedStep = "1.19") {
  StripRecord s;
  s.id = id;
  s.processorId = 1;
  s.takenAt = day + "T08:00:00";
  for (std::size_t r = 0; r < 21; ++r) s.readings[r] = kRows[r];
  s.readings[9] = speedStep;
  s.sourceFile = "t" + std::to_string(id) + ".qcw";
  s.operatorName = "M.ª Núñez \"Chelo\"";
  return s;
}

// A note near as long as the record keeps, over more lines than a page
// holds: numbered words, so a line left out or cut shows, with accents,
// quotes, semicolons and other scripts, and a first line that wraps.
std::string LongNote() {
  std::string note = "Se cambió el revelador y se limpiaron los rodillos; la temperatura del baño "
                     "\"estaba\" baja: 33,5 °C en lugar de 35 °C, corregida y comprobada dos veces; Ωμέγα Жёлтый €.\r\n";
  for (int line = 1; note.size() < 1900; ++line) note += "p" + std::to_string(line) + ": «ñ»;\n";
  note += "fin-de-la-nota";
  return note;
}

// A working week of strips for the baseline (2–6 November 2026, Monday to
// Friday), then: out of control with a long note on Monday 9, put right on
// Tuesday 10, no strip on Wednesday 11, only a strip set aside on Thursday
// 12, out of control without a note on Friday 13.
ProcessorHistory FixtureHistory(const std::string& note) {
  std::vector<StripRecord> strips;
  for (int d = 2; d <= 6; ++d) strips.push_back(Strip(d - 1, "2026-11-0" + std::to_string(d), d % 2 ? "1.21" : "1.18"));
  strips.push_back(Strip(6, "2026-11-09", "1.45"));
  strips.back().note = note;
  strips.push_back(Strip(7, "2026-11-10"));
  strips.push_back(Strip(8, "2026-11-12", "1.50"));
  strips.back().exclusion = "exposición errónea; repetida";
  strips.push_back(Strip(9, "2026-11-13", "1.45"));
  BaselineRecord baseline;
  baseline.id = 1;
  baseline.processorId = 1;
  baseline.createdAt = "2026-11-06T12:00:00";
  baseline.stripIds = {1, 2, 3, 4, 5};
  baseline.reason = "nuevo tipo de química \"RP-2\"; cubetas limpias";
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  return ComputeHistory(p, strips, {baseline}, {});
}

// What a poppler tool prints for the report, e.g. pdftotext or pdfinfo.
QByteArray PopplerBytes(const QString& tool, QStringList arguments, const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("informe.pdf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
  file.close();
  for (QString& argument : arguments) argument.replace(QStringLiteral("%f"), path);
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << tool.toStdString() << " (poppler-utils, see scripts/setup.sh) did not read the report";
    return {};
  }
  return process.readAllStandardOutput();
}
QString Poppler(const QString& tool, const QStringList& arguments, const QByteArray& pdf) {
  return QString::fromUtf8(PopplerBytes(tool, arguments, pdf));
}

// The report's text as poppler reads it back, one entry per page.
QStringList PagesText(const QByteArray& pdf) {
  // As laid out: each line of the page one line of text, top to bottom.
  QStringList pages = Poppler(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                               QStringLiteral("%f"), QStringLiteral("-")},
                              pdf)
                          .split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QString WithoutSpaces(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Whether every word of `wanted` is in `text` in its order, whatever the
// line breaks, page breaks and repeated headers between them.
bool HoldsInOrder(const QString& text, const std::string& wanted) {
  const QString flat = WithoutSpaces(text);
  qsizetype at = 0;
  for (const QString& word : QString::fromStdString(wanted).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                   Qt::SkipEmptyParts)) {
    at = flat.indexOf(word, at);
    if (at < 0) {
      ADD_FAILURE() << "missing or out of order: " << word.toStdString();
      return false;
    }
    at += word.size();
  }
  return true;
}

// The page on which `text` first appears, -1 when on none.
int PageOf(const QStringList& pages, const QString& text) {
  for (qsizetype i = 0; i < pages.size(); ++i) {
    if (WithoutSpaces(pages[i]).contains(WithoutSpaces(text))) return int(i);
  }
  return -1;
}

// The baseline week, four strips rising into a trend run, and one set
// aside.
ProcessorHistory TrendHistory() {
  std::vector<StripRecord> strips;
  for (int d = 2; d <= 6; ++d) strips.push_back(Strip(d - 1, "2026-11-0" + std::to_string(d), d % 2 ? "1.21" : "1.18"));
  const char* const rising[] = {"1.21", "1.23", "1.25", "1.27"};
  for (int d = 9; d <= 12; ++d) strips.push_back(Strip(d - 3, (d < 10 ? "2026-11-0" : "2026-11-") + std::to_string(d), rising[d - 9]));
  strips.push_back(Strip(10, "2026-11-13", "1.30"));
  strips.back().exclusion = "exposición errónea";
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  return ComputeHistory(p, strips, {BaselineRecord{1, 1, "2026-11-06T12:00:00", {1, 2, 3, 4, 5}, ""}}, {});
}

// The rings of a trend run and the hollow circle of a strip set aside,
// painted as the report paints its charts on a PDF/A page and read back as
// pixels: outlines only, the page and the point showing through, never a
// black disc.
TEST(PdfReportTest, RingsAndSetAsidePointsAreHollowOnThePage) {
  const ProcessorHistory history = TrendHistory();
  ControlCharts charts;
  charts.SetHistory(&history, QDate(2026, 11, 1), QDate(2026, 11, 15));
  QByteArray pdf;
  QRectF target;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpArchivedPdf(writer, QStringLiteral("Prueba"), QStringLiteral("Sala 1"), QStringLiteral("noviembre"));
    QPainter painter(&writer);
    target = QRectF(0, 0, painter.viewport().width(), painter.viewport().width() * 780.0 / 900.0);
    PaintCharts(charts, painter, target);
  }
  // At the writer's 300 dpi one pixel is one unit of the page, inside its
  // 15 mm margins; the charts' scene is 900 wide.
  const QImage page = QImage::fromData(
      PopplerBytes(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("%f")}, pdf),
      "PNG");
  ASSERT_FALSE(page.isNull());
  const double margin = 15 / 25.4 * 300;
  const double scale = target.width() / 900;
  QChart* chart = charts.Chart(ControlCharts::Speed);
  const auto pixels = [&](std::size_t strip, double from, double to) {
    const double difference = double(history.control[strip]->speed.difference) / 1000;
    const qint64 time = QDateTime::fromString(Q(history.strips[strip].takenAt), Qt::ISODate).toMSecsSinceEpoch();
    const QPointF centre =
        chart->mapToScene(chart->mapToPosition(QPointF(double(time), difference), chart->series().front()));
    std::vector<QColor> found;
    for (int degrees = 0; degrees < 360; degrees += 15) {
      for (double r = from; r <= to; r += 0.4) {
        const double a = degrees * M_PI / 180;
        const QPointF at = (centre + r * QPointF(std::cos(a), std::sin(a))) * scale + QPointF(margin, margin);
        found.push_back(page.pixelColor(at.toPoint()));
      }
    }
    return found;
  };
  const auto black = [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) < 50; };
  const auto near = [](const QColor& c, const QColor& wanted) {
    return std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
               std::abs(c.blue() - wanted.blue()) < 90;
  };
  int rings = 0;
  for (std::size_t s = 0; s < history.strips.size(); ++s) {
    const StripControl& c = *history.control[s];
    if (!c.speed.inTrend || history.strips[s].Excluded()) continue;
    ++rings;
    // The ring is where it should be; between it and the point's dot, no black.
    const std::vector<QColor> ring = pixels(s, 6.4, 7.6);
    EXPECT_TRUE(std::any_of(ring.begin(), ring.end(), [&](const QColor& p) { return near(p, kTrendColor); })) << s;
    const std::vector<QColor> inside = pixels(s, 4.8, 5.6);
    EXPECT_EQ(std::count_if(inside.begin(), inside.end(), black), 0) << "ring of strip " << s;
    // The point's own colour at its centre.
    EXPECT_TRUE(near(pixels(s, 0, 0).front(), LevelColor(c.speed.level))) << s;
  }
  EXPECT_GE(rings, 4);
  const std::size_t setAside = history.strips.size() - 1;
  ASSERT_TRUE(history.strips[setAside].Excluded());
  const std::vector<QColor> hollow = pixels(setAside, 0, 2.8);
  EXPECT_EQ(std::count_if(hollow.begin(), hollow.end(), black), 0) << "the set-aside strip's circle";
  const std::vector<QColor> rim = pixels(setAside, 4.0, 5.2);
  EXPECT_TRUE(std::any_of(rim.begin(), rim.end(), [&](const QColor& p) { return near(p, QColor(140, 140, 140)); }));
}

TEST(PdfReportTest, TheStripsTableHoldsOperatorNoteActionAndExclusionWhole) {
  const std::string note = LongNote();
  const QStringList pages = PagesText(ReportPdf(FixtureHistory(note), QDate(2026, 11, 1), QDate(2026, 11, 30),
                                                QDate(2026, 11, 16)));
  ASSERT_FALSE(pages.isEmpty());
  const QString all = pages.join(QLatin1Char('\n'));
  EXPECT_TRUE(HoldsInOrder(all, "M.ª Núñez \"Chelo\""));
  EXPECT_TRUE(HoldsInOrder(all, note));
  EXPECT_TRUE(HoldsInOrder(all, "apartada: exposición errónea; repetida"));
  EXPECT_TRUE(HoldsInOrder(all, "acción verificada por la tira 7, 10/11/2026"));
  EXPECT_TRUE(all.contains(QStringLiteral("sin acción registrada")));

  // The note is longer than a page: its row goes on over the next page,
  // under the table's header again.
  const int first = PageOf(pages, QStringLiteral("p1: «ñ»"));
  const int last = PageOf(pages, QStringLiteral("fin-de-la-nota"));
  ASSERT_GE(first, 0);
  ASSERT_GT(last, first);
  for (int page = first; page <= last; ++page) {
    EXPECT_TRUE(pages[page].contains(QStringLiteral("Nota y acción"))) << "page " << page + 1;
  }
}

TEST(PdfReportTest, TheLogSectionsListOpenActionsMissingDaysAndTheBaselinesReason) {
  const QStringList pages = PagesText(ReportPdf(FixtureHistory("cambiado el revelador"), QDate(2026, 11, 1),
                                                QDate(2026, 11, 30), QDate(2026, 11, 16)));
  ASSERT_FALSE(pages.isEmpty());
  const QString all = pages.join(QLatin1Char('\n'));
  EXPECT_TRUE(HoldsInOrder(all, "Motivo: nuevo tipo de química \"RP-2\"; cubetas limpias"));

  // Strip 9 is open: after the heading, its line with no note.
  const qsizetype open = all.indexOf(QStringLiteral("Acciones abiertas y tiras sin acción registrada"));
  const qsizetype missing = all.indexOf(QStringLiteral("Días de trabajo sin tira"));
  ASSERT_GE(open, 0);
  ASSERT_GT(missing, open);
  const QString openSection = all.mid(open, missing - open);
  EXPECT_TRUE(HoldsInOrder(openSection, "9 13/11/2026 08:00 fuera de control sin acción registrada"));
  EXPECT_FALSE(openSection.contains(QStringLiteral("09/11/2026"))) << "strip 6 was put right by strip 7";

  // Wednesday had no strip, Thursday only one set aside, Monday 16 is today;
  // the weekend is no working day and Tuesday 17 is not due yet.
  const QString days = all.mid(missing);
  for (const char* day : {"miércoles 11/11/2026", "jueves 12/11/2026", "lunes 16/11/2026"}) {
    EXPECT_TRUE(days.contains(QString::fromUtf8(day))) << day;
  }
  for (const char* day : {"14/11/2026", "15/11/2026", "17/11/2026", "10/11/2026"}) {
    EXPECT_FALSE(days.contains(QString::fromUtf8(day))) << day;
  }
}

// An action opened before the period and still open is the period's too.
TEST(PdfReportTest, AnActionOpenedBeforeThePeriodIsListed) {
  const QString all = PagesText(ReportPdf(FixtureHistory("cambiado el revelador"), QDate(2026, 11, 14),
                                          QDate(2026, 11, 30), QDate(2026, 11, 16)))
                          .join(QLatin1Char('\n'));
  const qsizetype open = all.indexOf(QStringLiteral("Acciones abiertas y tiras sin acción registrada"));
  ASSERT_GE(open, 0);
  EXPECT_TRUE(HoldsInOrder(all.mid(open), "9 13/11/2026 08:00 fuera de control sin acción registrada "
                                          "Días de trabajo sin tira"));
}

// A week after the baseline: +0.14 with a note, +0.16 without one, back in
// control, +0.12 without a note, back in control (9 to 13 November).
ProcessorHistory DriftHistory() {
  ProcessorHistory h = FixtureHistory("");
  std::vector<StripRecord> strips(h.strips.begin(), h.strips.begin() + 5);
  const char* const speeds[] = {"1.33", "1.35", "1.19", "1.31", "1.19"};
  const char* const days[] = {"2026-11-09", "2026-11-10", "2026-11-11", "2026-11-12", "2026-11-13"};
  for (int k = 0; k < 5; ++k) strips.push_back(Strip(6 + k, days[k], speeds[k]));
  strips[5].note = "rodillos limpios";
  std::vector<BaselineRecord> baselines;
  for (const BaselinePeriod& b : h.periods) baselines.push_back(b.record);
  return ComputeHistory(h.processor, strips, baselines, {});
}

// Every strip beyond the warning limit needs an action: the summary lists
// each with its verdict, the processor's pages each without one; an action
// the next strip does not bear out says so.
TEST(PdfReportTest, EveryStripThatNeedsAnActionIsReported) {
  const std::vector<ProcessorHistory> one = {DriftHistory()};
  const QStringList pages = PagesText(ReportPdfAll(one, QDate(2026, 11, 1), QDate(2026, 11, 30), QDate(2026, 11, 16)));
  ASSERT_GT(pages.size(), 1);
  EXPECT_TRUE(HoldsInOrder(pages[0], "Tiras que necesitan acción Sala 1 "
                                     "09/11/2026 08:00, tira 6, atención: rodillos limpios; "
                                     "acción no eficaz: la tira 7 sigue fuera de control "
                                     "10/11/2026 08:00, tira 7, fuera de control: sin acción registrada "
                                     "12/11/2026 08:00, tira 9, atención: sin acción registrada"))
      << pages[0].toStdString();
  const QString all = pages.join(QLatin1Char('\n'));
  const qsizetype open = all.indexOf(QStringLiteral("Acciones abiertas y tiras sin acción registrada"));
  const qsizetype missing = all.indexOf(QStringLiteral("Días de trabajo sin tira"));
  ASSERT_GE(open, 0);
  ASSERT_GT(missing, open);
  const QString section = all.mid(open, missing - open);
  EXPECT_TRUE(HoldsInOrder(section, "7 10/11/2026 08:00 fuera de control sin acción registrada "
                                    "9 12/11/2026 08:00 atención sin acción registrada"))
      << section.toStdString();
  EXPECT_FALSE(section.contains(QStringLiteral("09/11/2026"))) << "strip 6 has its note and strip 8 closed it";
  EXPECT_TRUE(HoldsInOrder(all.left(open), "rodillos limpios acción no eficaz: la tira 7 sigue fuera de control"));
}

// Beside each action listed, the likely causes of its strip's pattern,
// wrapped in their column: strip 9 (IV up, no note) in the processor's open
// actions, strips 6 and 9 on the summary page; none without a table.
TEST(PdfReportTest, EachActionListedCarriesTheLikelyCausesOfItsPattern) {
  const std::string longCause =
      "revelado demasiado largo: el transporte va más lento de lo que marca el panel de la procesadora";
  const CausesTableOutcome read =
      ReadCausesTable("nombre=sube la velocidad\tiv>=+0.03\tcausas=revelador demasiado caliente; " + longCause +
                      "\nnombre=baja la velocidad\tiv<=-0.03\tcausas=revelador frío\n");
  ASSERT_TRUE(read.refusals.empty());
  const QDate from(2026, 11, 1), to(2026, 11, 30), today(2026, 11, 16);
  const QStringList pages = PagesText(ReportPdfAll({FixtureHistory("cambiado el revelador")}, from, to, today, read.table));
  ASSERT_GT(pages.size(), 1);
  EXPECT_TRUE(HoldsInOrder(pages[0], "tira 6, fuera de control: cambiado el revelador "
                                     "Posibles causas (a revisar) — sube la velocidad: revelador demasiado caliente; " +
                                         longCause + ". tira 9, fuera de control: sin acción registrada "
                                         "Posibles causas (a revisar) — sube la velocidad: revelador demasiado caliente"))
      << pages[0].toStdString();
  const QString all = pages.mid(1).join(QLatin1Char('\n'));
  const qsizetype open = all.indexOf(QStringLiteral("Acciones abiertas y tiras sin acción registrada"));
  const qsizetype missing = all.indexOf(QStringLiteral("Días de trabajo sin tira"));
  ASSERT_GE(open, 0);
  ASSERT_GT(missing, open);
  const QString section = all.mid(open, missing - open);
  EXPECT_TRUE(section.contains(QStringLiteral("Posibles causas (a revisar)"))) << section.toStdString();
  EXPECT_TRUE(HoldsInOrder(section, "9 13/11/2026 08:00 fuera de control sin acción registrada sube la velocidad: "
                                    "1. revelador demasiado caliente 2. " + longCause))
      << section.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("revelador frío")));
  // Wrapped within its column: the long cause takes more than one line.
  EXPECT_FALSE(section.contains(QString::fromStdString(longCause)));

  const QString without = PagesText(ReportPdfAll({FixtureHistory("")}, from, to, today)).join(QLatin1Char('\n'));
  EXPECT_FALSE(without.contains(QStringLiteral("revelador demasiado caliente")));
}

// Every character but the line breaks is on some line, and no line is wider
// than asked, a word wider than the whole width included.
TEST(PdfReportTest, WrappedLinesKeepEveryCharacter) {
  QImage device(800, 600, QImage::Format_RGB32);
  const QFont font(QStringLiteral("Liberation Sans"), 10);
  const QFontMetricsF metrics(font, &device);
  const QString longWord = QString(300, QLatin1Char('x'));
  struct Case {
    QString text;
    QStringList paragraphs;  // the text without its breaks
  };
  const std::vector<Case> cases = {
      {QStringLiteral("uno dos tres"), {QStringLiteral("uno dos tres")}},
      {QStringLiteral("a\r\nb\rc\nd"), {"a", "b", "c", "d"}},
      {QStringLiteral("antes\n\ndespués"), {QStringLiteral("antes"), QString(), QStringLiteral("después")}},
      {longWord + QStringLiteral(" fin"), {longWord + QStringLiteral(" fin")}},
      {QStringLiteral("“¿sí?”; ¡no! Ωμέγα ") + longWord, {QStringLiteral("“¿sí?”; ¡no! Ωμέγα ") + longWord}},
  };
  for (const Case& c : cases) {
    const QStringList lines = WrappedLines(c.text, font, 120, &device);
    EXPECT_EQ(lines.join(QString()), c.paragraphs.join(QString())) << c.text.toStdString();
    EXPECT_GE(lines.size(), c.paragraphs.size());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), 120.5) << line.toStdString();
  }
}

// The lines kept from the counting pass are those of the text, font and
// width asked for: the same text in another size or width, or another text,
// is wrapped afresh.
TEST(PdfReportTest, TheKeptLinesAreThoseOfTheTextFontAndWidthAsked) {
  QImage device(800, 600, QImage::Format_RGB32);
  const QString text = QStringLiteral("cambiado el revelador y el fijador, limpiados los rodillos");
  QFont bold(QStringLiteral("Liberation Sans"), 10);
  bold.setBold(true);
  struct Case {
    QString text;
    QFont font;
    double width;
  };
  const std::vector<Case> cases = {
      {text, QFont(QStringLiteral("Liberation Sans"), 10), 120},
      {text, QFont(QStringLiteral("Liberation Sans"), 10), 300},
      {text, QFont(QStringLiteral("Liberation Sans"), 8), 120},
      {text, bold, 120},
      {text + QStringLiteral(" otra vez"), QFont(QStringLiteral("Liberation Sans"), 10), 120},
  };
  WrapMemo memo;
  for (int round = 0; round < 2; ++round) {  // the counting pass, then the painting one
    for (const Case& c : cases) {
      EXPECT_EQ(memo.Lines(c.text, c.font, c.width, &device), WrappedLines(c.text, c.font, c.width, &device))
          << round << " " << c.font.key().toStdString() << " " << c.width;
    }
  }
}

}  // namespace
}  // namespace densilab

namespace densilab {
namespace {

// Three processors: the fixture's, one with its baseline week only and a
// crossover that shifts it, and one with no strip at all.
std::vector<ProcessorHistory> ThreeProcessors() {
  ProcessorHistory first = FixtureHistory("cambiado el revelador");
  ProcessorHistory second = FixtureHistory("");
  second.processor.name = "Sala 2";
  second.strips.resize(5);
  second.control.resize(5);
  second.periods[0].shifts.push_back({"2026-11-06", {20, -50, 0}});
  ProcessorHistory third;
  third.processor.name = "Sala 3";
  return {first, second, third};
}

// The first page sums each processor up; every page is numbered through the
// whole document and dated; every date is dd/mm/aaaa.
TEST(PdfReportTest, TheReportOfEveryProcessorSumsUpAndNumbersItsPages) {
  const QByteArray pdf = ReportPdfAll(ThreeProcessors(), QDate(2026, 11, 1), QDate(2026, 11, 30), QDate(2026, 11, 16));
  const QStringList pages = PagesText(pdf);
  ASSERT_GT(pages.size(), 3);
  for (qsizetype i = 0; i < pages.size(); ++i) {
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size()))) << i + 1;
    EXPECT_TRUE(pages[i].contains(QStringLiteral("Emitido el 16/11/2026"))) << i + 1;
  }
  const QString all = pages.join(QLatin1Char('\n'));
  EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\d{4}-\\d{2}-\\d{2}")))) << "an ISO date is left";

  // Sala 1: 9 strips, one set aside; Wednesday 11, Thursday 12 and Monday
  // 16 without a counted strip; 6 in control, 2 out; IV differences -1, +2,
  // -1, +2, -1, +26, 0, +26 hundredths: mean +0.07 (0.065 rounded), sample
  // deviation 0.12. Sala 2 has its baseline week only, Sala 3 nothing.
  const QString summary = pages[0];
  EXPECT_TRUE(HoldsInOrder(summary, "Sala 1 9 (1) 3 6 0 2 +0.07 / 0.12 0.00 / 0.00 0.00 / 0.00"));
  EXPECT_TRUE(HoldsInOrder(summary, "Sala 2 5 (0) 6 5 0 0 0.00 / 0.02"));
  EXPECT_TRUE(HoldsInOrder(summary, "Sala 3 0 (0) 11 0 0 0 - - -"));
  EXPECT_TRUE(HoldsInOrder(summary, "Tiras que necesitan acción Sala 1 09/11/2026 08:00, tira 6, fuera de control: "
                                    "cambiado el revelador; acción verificada por la tira 7, 10/11/2026 "
                                    "13/11/2026 08:00, tira 9, fuera de control: sin acción registrada "
                                    "Sala 2 Ninguna. Sala 3 Ninguna."));
  // Then each processor's own pages, in order.
  EXPECT_LT(PageOf(pages, QStringLiteral("procesado: Sala 1")), PageOf(pages, QStringLiteral("procesado: Sala 2")));
  EXPECT_LT(PageOf(pages, QStringLiteral("procesado: Sala 2")), PageOf(pages, QStringLiteral("procesado: Sala 3")));

  // PDF/A-1b (on PDF 1.4) with its XMP: title, processors and period.
  const QString info = Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("%f")}, pdf);
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Metadata Stream:\\s+yes")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1.4"))));
  const QString meta = Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), QStringLiteral("%f")}, pdf);
  for (const char* text : {"<pdfaid:part>1</pdfaid:part>", "<pdfaid:conformance>B</pdfaid:conformance>",
                           "Control de calidad de todas las procesadoras", "Sala 1, Sala 2, Sala 3",
                           "01/11/2026 a 30/11/2026"}) {
    EXPECT_TRUE(meta.contains(QString::fromUtf8(text))) << text;
  }
}

// Every difference and shift carries its sign, the reference after a
// crossover is printed from its day on, the gradient has two decimals.
TEST(PdfReportTest, ReferencesAndValuesAreSignedAndInOneFormat) {
  const QStringList pages = PagesText(ReportPdf(ThreeProcessors()[1], QDate(2026, 11, 1), QDate(2026, 11, 30)));
  ASSERT_FALSE(pages.isEmpty());
  const QString all = pages.join(QLatin1Char('\n'));
  EXPECT_TRUE(HoldsInOrder(all, "Referencia 1, desde el 02/11/2026: pasos velocidad 10, alto 14, bajo 6; "
                                "base+velo 0.200, IV 1.192, IC 1.570"));
  EXPECT_TRUE(HoldsInOrder(all, "cruce de lote del 06/11/2026: desplaza base+velo +0.020, IV -0.050, IC 0.000; "
                                "referencia desde ese día: base+velo 0.220, IV 1.142, IC 1.570"));
  EXPECT_TRUE(HoldsInOrder(all, "2 03/11/2026 08:00 M.ª Núñez \"Chelo\" 0.200 (0.00) 1.210 (+0.02) 1.570 (0.00) 1.30"));
  EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"))));
}

// A baseline of 2026 still applies in the record's last years, in the report
// of one processor and in that of every one.
TEST(PdfReportTest, ABaselineAppliesToAPeriodOfTheLastYear) {
  const ProcessorHistory history = FixtureHistory("");
  for (const int year : {9998, 9999}) {
    const QDate from(year, 1, 1);
    const QDate to(year, 12, 31);
    for (const QByteArray& pdf : {ReportPdf(history, from, to, to), ReportPdfAll({history}, from, to, to)}) {
      const QString text = PagesText(pdf).join(QLatin1Char('\n'));
      EXPECT_TRUE(text.contains(QStringLiteral("Referencia 1, desde el 02/11/2026"))) << year;
      EXPECT_FALSE(text.contains(QStringLiteral("Sin referencia en el periodo"))) << year;
    }
  }
}

}  // namespace
}  // namespace densilab

namespace densilab {
namespace {

// A page taken out of the binder still says whose it is: each page's head,
// its first line, names the summary or its processor, and the period; the
// summary is signed as each processor's pages are.
TEST(PdfReportTest, EachPagesHeadNamesWhoseItIsAndTheSummaryIsSigned) {
  const QStringList pages =
      PagesText(ReportPdfAll(ThreeProcessors(), QDate(2026, 11, 1), QDate(2026, 11, 30), QDate(2026, 11, 16)));
  const int sala1 = PageOf(pages, QStringLiteral("procesado: Sala 1"));
  const int sala2 = PageOf(pages, QStringLiteral("procesado: Sala 2"));
  const int sala3 = PageOf(pages, QStringLiteral("procesado: Sala 3"));
  ASSERT_GT(sala1, 0);
  ASSERT_GT(sala2, sala1 + 1);  // Sala 1's strips go on a page of their own
  ASSERT_GT(sala3, sala2);
  for (int i = 0; i < int(pages.size()); ++i) {
    const QString whose = i < sala1   ? QStringLiteral("Resumen de las procesadoras")
                          : i < sala2 ? QStringLiteral("Sala 1")
                          : i < sala3 ? QStringLiteral("Sala 2")
                                      : QStringLiteral("Sala 3");
    const QString head = pages[i].trimmed().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(head.startsWith(whose)) << "page " << i + 1 << ": " << head.toStdString();
    EXPECT_TRUE(head.endsWith(QStringLiteral("Periodo: 01/11/2026 a 30/11/2026"))) << "page " << i + 1;
  }
  QStringList summary = pages.mid(0, sala1);
  EXPECT_TRUE(HoldsInOrder(summary.join(QLatin1Char('\n')), "Días fuera de control Realizado por: Fecha: "
                                                            "Revisado por: Fecha:"));
}

// The key under the charts names every mark they draw.
TEST(PdfReportTest, TheLegendNamesEveryMarkOfTheCharts) {
  const QStringList pages = PagesText(ReportPdf(FixtureHistory("cambiado el revelador"), QDate(2026, 11, 1),
                                                QDate(2026, 11, 30), QDate(2026, 11, 16)));
  ASSERT_FALSE(pages.isEmpty());
  EXPECT_TRUE(HoldsInOrder(pages[0], "en control atención fuera de control sin referencia centro "
                                     "límite de atención límite de acción anillo: tendencia (regla de rachas) "
                                     "círculo gris hueco: tira apartada cuadrado hueco: tira del lote antiguo de un cruce "
                                     "estrella: tira con nota R1 referencia nueva S1 suceso"));
}

// A period that starts after the baseline's first day: the baseline in force
// at its start is printed, with its steps and reference values, and the
// period's strips are judged against it.
TEST(PdfReportTest, APeriodStartedAfterTheBaselinesFirstDayPrintsThatBaseline) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all);
    const ProcessorHistory history = FixtureHistory("cambiado el revelador");
    const QDate from(2026, 11, 9);
    const QDate to(2026, 11, 30);
    const QString text =
        PagesText(all ? ReportPdfAll({history}, from, to, QDate(2026, 11, 16)) : ReportPdf(history, from, to))
            .join(QLatin1Char('\n'));
    EXPECT_TRUE(HoldsInOrder(text, "Referencias Referencia 1, desde el 02/11/2026: pasos velocidad 10, alto 14, "
                                   "bajo 6; base+velo 0.200, IV 1.192, IC 1.570 Motivo:"));
    EXPECT_FALSE(text.contains(QStringLiteral("Sin referencia en el periodo")));
    EXPECT_TRUE(HoldsInOrder(text, "7 10/11/2026 08:00 M.ª Núñez 0.200 (0.00) 1.190 (0.00) 1.570 (0.00) 1.30 en control"));
  }
}

SignatureRecord Signature(RecordId processor, const std::string& from, const std::string& to, const std::string& name,
                          SignatureMeaning meaning, const std::string& at, const std::string& comment = "") {
  SignatureRecord s;
  s.processorId = processor;
  s.fromDay = from;
  s.toDay = to;
  s.name = name;
  s.login = "jlopez";
  s.meaning = meaning;
  s.signedAt = at;
  s.comment = comment;
  return s;
}

// Each processor's pages print its signatures of the period in place of the
// empty lines (meaning, name, date and time, period, comment, and
// "modificado después de la firma" when a change came after it); one
// without any says "Sin firmar." over the lines; a signature of other days
// is left out; the summary says who signed what and what is not signed.
TEST(PdfReportTest, TheSignaturesOfThePeriodArePrintedOrSinFirmar) {
  std::vector<ProcessorHistory> histories = ThreeProcessors();
  histories[1].processor.id = 2;
  histories[2].processor.id = 3;
  ChangeRecord note;
  note.id = 40;
  note.processorId = 1;
  note.subject = "tira 9";
  note.field = "nota";
  const ReportSignatures signatures = {
      {1, {{Signature(1, "2026-11-01", "2026-11-30", "Dra. Ana Ruiz", SignatureMeaning::Approved, "2026-12-01T10:30:00",
                      "tira 9: repetida el lunes"),
            {note}}}},
      {2, {{Signature(2, "2026-10-01", "2026-10-31", "Dr. Gil", SignatureMeaning::Reviewed, "2026-11-02T09:00:00"), {}},
           {Signature(2, "2026-11-01", "2026-11-15", "Dr. Gil", SignatureMeaning::Reviewed, "2026-12-02T09:05:00"), {}}}},
  };
  const QStringList pages =
      PagesText(ReportPdfAll(histories, signatures, QDate(2026, 11, 1), QDate(2026, 11, 30), QDate(2026, 12, 2)));
  const int sala1 = PageOf(pages, QStringLiteral("procesado: Sala 1"));
  const int sala2 = PageOf(pages, QStringLiteral("procesado: Sala 2"));
  const int sala3 = PageOf(pages, QStringLiteral("procesado: Sala 3"));
  ASSERT_GT(sala1, 0);
  ASSERT_GT(sala2, sala1);
  ASSERT_GT(sala3, sala2);
  const QString summary = pages.mid(0, sala1).join(QLatin1Char('\n'));
  const QString first = pages.mid(sala1, sala2 - sala1).join(QLatin1Char('\n'));
  const QString second = pages.mid(sala2, sala3 - sala2).join(QLatin1Char('\n'));
  const QString third = pages.mid(sala3).join(QLatin1Char('\n'));

  EXPECT_TRUE(HoldsInOrder(first, "Firmas Aprobado por Dra. Ana Ruiz, 01/12/2026 10:30 (del 01/11/2026 al 30/11/2026) "
                                  "Comentario: tira 9: repetida el lunes "
                                  "Modificado después de la firma: 1 cambio en el historial."));
  EXPECT_FALSE(first.contains(QStringLiteral("Sin firmar")));
  EXPECT_FALSE(first.contains(QStringLiteral("Realizado por")));
  EXPECT_TRUE(HoldsInOrder(second, "Firmas Revisado por Dr. Gil, 02/12/2026 09:05 (del 01/11/2026 al 15/11/2026)"));
  EXPECT_FALSE(second.contains(QStringLiteral("Modificado después de la firma")));
  EXPECT_FALSE(second.contains(QStringLiteral("31/10/2026"))) << "a signature of October in November's report";
  EXPECT_TRUE(HoldsInOrder(third, "Firmas Sin firmar. Realizado por: Fecha: Revisado por: Fecha:"));
  EXPECT_TRUE(HoldsInOrder(summary, "Firmas del periodo "
                                    "Sala 1: aprobado por Dra. Ana Ruiz, 01/12/2026 10:30 (del 01/11/2026 al "
                                    "30/11/2026), modificado después de la firma. "
                                    "Sala 2: revisado por Dr. Gil, 02/12/2026 09:05 (del 01/11/2026 al 15/11/2026). "
                                    "Sala 3: sin firmar."));

  // One processor's report: without a signature of the period, "Sin firmar."
  // over the lines; from a caller that passes none, the empty lines alone.
  const QString unsigned_ =
      PagesText(ReportPdf(histories[0], std::vector<SignatureReview>{}, QDate(2026, 11, 1), QDate(2026, 11, 30)))
          .join(QLatin1Char('\n'));
  EXPECT_TRUE(HoldsInOrder(unsigned_, "Firmas Sin firmar. Realizado por: Fecha: Revisado por: Fecha:"));
  const QString plain = PagesText(ReportPdf(histories[0], QDate(2026, 11, 1), QDate(2026, 11, 30))).join(QLatin1Char('\n'));
  EXPECT_FALSE(plain.contains(QStringLiteral("Sin firmar")));
  EXPECT_TRUE(HoldsInOrder(plain, "Realizado por: Fecha: Revisado por: Fecha:"));
}

}  // namespace
}  // namespace densilab
