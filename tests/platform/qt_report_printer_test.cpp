/*
 * Drives the system's print dialog under Spanish translations, once cancelled and once printing to
 * a PDF file. Each run first leaves a handler for the dialog, then calls Print, which opens it and
 * calls the page painter only if it is accepted. The painter counts its calls and checks the
 * device it is given, and the finished PDF is searched for its pages.
 */
#include "platform/qt_report_printer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include "platform/spanish_translations.h"
#include "record_report/pdf_report.h"
#include "record_ui/window_driving.h"

namespace densilab {
namespace {

// Qt's own texts in Spanish for the test, and back as the others expect.
class SpanishQt {
 public:
  // before_ is initialised ahead of the constructor's body, so it holds the default locale from
  // before the translations are loaded.
  SpanishQt() : before_() { translated = LoadSpanishTranslations(*QCoreApplication::instance()); }
  ~SpanishQt() {
    // Takes out each translator that is a child of the application, including one that was there
    // before this object. Each is removed from the application before it is deleted.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
    QLocale::setDefault(before_);
  }
  bool translated = false;

 private:
  QLocale before_;
};

QStringList TextsOf(QWidget* dialog) {
  QStringList texts;
  // The '&' that marks a shortcut key is dropped, so a button compares equal to its plain word
  // wherever the mark falls.
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) texts << button->text().remove('&');
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text().remove('&');
  return texts;
}

// The system's print dialog, in Spanish: cancelled, nothing is painted;
// accepted (here printing to a file, the printer every system has), the
// pages are painted on a printer of the report's page and resolution.
TEST(QtReportPrinter, TheSystemsDialogInSpanishPrintsOrCancels) {
  SpanishQt spanish;
  ASSERT_TRUE(spanish.translated) << "qtbase_es.qm, of qt6-translations-l10n, is not installed";
  QtReportPrinter printer;
  int painted = 0;
  const ReportPrinter::Pages twoPages = [&](QPagedPaintDevice& device) {
    // Counts calls, not pages: one accepted print of two pages leaves it at 1.
    ++painted;
    EXPECT_EQ(device.logicalDpiY(), kReportDotsPerInch);
    EXPECT_EQ(device.pageLayout().pageSize().id(), QPageSize::A4);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.drawText(QPointF(100, 100), QStringLiteral("primera"));
    device.newPage();
    painter.drawText(QPointF(100, 100), QStringLiteral("segunda"));
    return painter.end();
  };

  QString title;
  QStringList texts;
  // Left before Print is called, because Print does not return until the dialog has been closed.
  // The texts are copied here, while the dialog is still open.
  WhenOpen<QPrintDialog>([&](QPrintDialog* d) {
    title = d->windowTitle();
    texts = TextsOf(d);
    d->reject();
  });
  EXPECT_EQ(printer.Print(nullptr, QStringLiteral("Informe"), twoPages).result, PrintOutcome::Result::Cancelled);
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(title, QStringLiteral("Imprimir: Informe"));
  for (const char* words : {"Imprimir", "Cancelar"}) EXPECT_TRUE(texts.contains(words)) << texts.join('|').toStdString();
  // A dialog translated only in part would still show one of these English words.
  for (const char* words : {"Print", "Cancel", "Properties", "Copies:"}) EXPECT_FALSE(texts.contains(words)) << words;

  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("informe.pdf"));
  WhenOpen<QPrintDialog>([&](QPrintDialog* d) {
    // The file entry of the printers' list, and where it writes.
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    // The entry for printing to a file is taken as the last in the list, so the test needs no real
    // printer.
    printers->setCurrentIndex(printers->count() - 1);
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(name, nullptr);
    name->setText(file);
    d->accept();
  });
  const PrintOutcome printed = printer.Print(nullptr, QStringLiteral("Informe"), twoPages);
  EXPECT_EQ(printed.result, PrintOutcome::Result::Printed) << printed.reason;
  EXPECT_EQ(painted, 1);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  // Each page object has "/Type /Page"; the [^s] leaves out "/Type /Pages", the node that lists
  // them. Latin-1 turns each byte into one character, so the binary parts of the file do no harm
  // to the search.
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
}

}  // namespace
}  // namespace densilab
