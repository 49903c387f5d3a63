#include "record_report/pdf_report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "control/processor_history.h"
#include "record_report/text_wrapping.h"

namespace densilab {
namespace {

const char* const kRows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                               "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                               "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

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

// The report's text as poppler reads it back, one entry per page.
QStringList PagesText(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("informe.pdf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
  file.close();
  QProcess pdftotext;
  // As laid out: each line of the page one line of text, top to bottom.
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils, see scripts/setup.sh) did not read the report";
    return {};
  }
  QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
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
  const qsizetype open = all.indexOf(QStringLiteral("Acciones abiertas"));
  const qsizetype missing = all.indexOf(QStringLiteral("Días de trabajo sin tira"));
  ASSERT_GE(open, 0);
  ASSERT_GT(missing, open);
  const QString openSection = all.mid(open, missing - open);
  EXPECT_TRUE(HoldsInOrder(openSection, "9 2026-11-13 08:00 fuera de control sin acción registrada"));
  EXPECT_FALSE(openSection.contains(QStringLiteral("2026-11-09"))) << "strip 6 was put right by strip 7";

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

}  // namespace
}  // namespace densilab
