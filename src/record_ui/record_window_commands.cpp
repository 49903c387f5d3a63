/*
 * Each command here works on the loaded processor in history_ or on the store itself, and those
 * that need a processor stop at once when none is loaded. A change goes to the store first, and
 * only after it succeeds does Reload or LoadProcessors rebuild what the window shows, so a refusal
 * leaves the view as it was. Output goes another way: the PDF, PNG and CSV commands build their
 * bytes in memory and hand them to Write, which reports its own failures. Commands chosen from the
 * menus come through RunCommand, with the strip's typed edits already stored; the two that act on
 * one strip make that check themselves.
 */
#include "record_ui/record_window.h"

// The commands the toolbar runs (record_window_actions.cpp): each asks what
// it needs in a dialog of its own, calls a use case of the record, says what
// happened and shows the record afresh.

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QInputDialog>
#include <QProgressDialog>

#include "control/clock.h"
#include "control/csv_export.h"
#include "record/history_load.h"
#include "record/review_load.h"
#include "record/output_guard.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_edits.h"
#include "record/strip_import.h"
#include "record/strip_source.h"
#include "record_report/chart_rendering.h"
#include "record_report/control_charts.h"
#include "record_report/pdf_report.h"
#include "record_ui/baseline_dialog.h"
#include "record_ui/change_log_dialog.h"
#include "record_ui/dialog_parts.h"
#include "record_ui/events_dialog.h"
#include "record_ui/file_picker.h"
#include "record_ui/import_dialog.h"
#include "record_ui/new_strip_dialog.h"
#include "record_ui/period_dialog.h"
#include "record_ui/processor_dialog.h"
#include "record_ui/report_inputs.h"
#include "record_ui/strip_detail.h"
#include "strip/file_service.h"
#include "strip/message_service.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A long import's progress in a dialog that can cancel it: a cancel stores
// nothing.
class DialogProgress : public ImportProgress {
 public:
  // The range 0 to 1 only holds until Started gives the real total.
  explicit DialogProgress(QWidget* parent)
      : dialog_(QStringLiteral("Importando tiras…"), QStringLiteral("Cancelar"), 0, 1, parent) {
    dialog_.setObjectName(QStringLiteral("progreso"));
    dialog_.setWindowTitle(QStringLiteral("Importar tiras"));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(400);
    // Reaching the maximum would otherwise reset and hide the dialog while the import may still be
    // finishing; here it goes when the object is destroyed.
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
  }
  // At least 1, because a range of 0 to 0 turns the bar into a busy indicator with no end.
  void Started(int total) override { dialog_.setMaximum(std::max(total, 1)); }
  void Advanced(int done, int total) override {
    dialog_.setValue(done);
    dialog_.setLabelText(QStringLiteral("Importando tiras: %1 de %2").arg(done).arg(total));
    // The import runs in the window's own thread, so events are handled here for the new label to
    // be painted and a click on Cancel to reach Cancelled.
    QCoreApplication::processEvents();
  }
  bool Cancelled() override { return dialog_.wasCanceled(); }

 private:
  QProgressDialog dialog_;
};

}  // namespace

// The typed edits are stored before the reason is asked, so they stay stored even if the user then
// cancels the question.
void RecordWindow::SetStripAside(RecordId strip) {
  if (!history_ || !Detail()->SaveEdits()) return;
  QInputDialog ask(this);
  ask.setObjectName(QStringLiteral("motivoApartar"));
  ask.setWindowTitle(QStringLiteral("Apartar la tira %1").arg(strip));
  ask.setLabelText(QStringLiteral("¿Por qué se aparta? La tira se guarda y se ve, pero no cuenta para el control."));
  ask.setTextValue(QStringLiteral("exposición errónea"));
  ask.setOkButtonText(QStringLiteral("Apartar"));
  ask.setCancelButtonText(QStringLiteral("Cancelar"));
  if (ask.exec() != QDialog::Accepted) return;
  // A reason of blanks only counts as none; the suggested text, accepted as it stands, is a valid
  // reason.
  const std::string reason = ask.textValue().trimmed().toStdString();
  if (reason.empty()) return Fail("Escriba por qué se aparta la tira: no se ha apartado.", "Apartar la tira");
  if (const WriteOutcome saved = ExcludeStrip(services_.store, history_->processor.id, strip, reason); !saved) {
    return Fail("No se ha apartado la tira " + std::to_string(strip) + ": " + saved.reason + ".", "Apartar la tira");
  }
  Reload();
}

// Needs no reason, but stores the typed edits first as SetStripAside does, since the reload that
// follows shows the strip from the record.
void RecordWindow::BringStripBack(RecordId strip) {
  if (!history_ || !Detail()->SaveEdits()) return;
  if (const WriteOutcome saved = RestoreStrip(services_.store, history_->processor.id, strip); !saved) {
    return Fail("No se ha recuperado la tira " + std::to_string(strip) + ": " + saved.reason + ".",
                "Recuperar la tira");
  }
  Reload();
}

void RecordWindow::ShowChangeLog() {
  std::vector<Processor> processors;
  for (const Listed& listed : all_) processors.push_back(listed.processor);
  // The id 0 stands for no processor chosen, as on the overview.
  ChangeLogDialog dialog(services_.store, processors, history_ ? history_->processor.id : 0, this);
  dialog.exec();
}

// An empty list is a cancelled file dialog and ends in silence. Otherwise a processor must be
// loaded, the paths are expanded to strip files, the user confirms their times, and only then does
// the import touch the store.
void RecordWindow::ImportFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  if (!history_) {
    return Fail("Elija una procesadora (o añada una) antes de importar tiras.", "Importar tiras");
  }
  std::vector<ImportDialog::File> files;
  for (const std::string& path : ExpandImportPaths(services_.source, paths)) {
    // A file whose modification time cannot be read is still listed, with an empty time.
    files.push_back({path, services_.source.ModifiedAt(path).value_or("")});
  }
  if (files.empty()) return Fail("No hay ninguna tira .qcw que importar.", "Importar tiras");
  ImportDialog dates(Q(history_->processor.name), files, this);
  if (dates.exec() != QDialog::Accepted) return;

  ImportRequest request;
  request.processor = history_->processor.name;
  for (const ImportDialog::File& f : files) request.paths.push_back(f.path);
  request.takenAtByFile = dates.Times();
  request.keepGoing = true;  // the summary lists every refused file
  ImportReport report;
  {
    // The inner block destroys the progress dialog before any result message appears.
    DialogProgress progress(this);
    report = ImportStrips(services_.store, services_.files, services_.source, request, &progress);
  }
  // A cancel, a refusal and an error each mean that nothing was stored, so these exits skip the
  // reload. Files refused one by one are not among them: they appear in the summary.
  if (report.cancelled) {
    services_.messages.Show({"Importación cancelada: no se ha guardado ninguna tira.", "Importar tiras",
                             MessageIcon::Exclamation});
    return;
  }
  if (!report.refusal.empty()) return Fail(report.refusal + ". No se ha guardado nada.", "Importar tiras");
  if (!report.error.empty()) return Fail(report.error + ". No se ha guardado nada.", "Importar tiras");
  // With 5 strips stored, 2 already there and 1 refused, this reads "Importadas: 5; ya estaban: 2;
  // rechazadas: 1.", followed by one line with the refused file and its reason.
  std::string summary = "Importadas: " + std::to_string(report.imported) +
                        "; ya estaban: " + std::to_string(report.skipped) +
                        "; rechazadas: " + std::to_string(report.refused.size()) + ".";
  for (const auto& [file, reason] : report.refused) summary += "\n" + file + ": " + reason;
  services_.messages.Show({summary, "Importar tiras", MessageIcon::Exclamation});
  Reload();
}

void RecordWindow::NewStrip() {
  if (!history_) return Fail("Elija una procesadora (o añada una) antes de leer una tira.", "Nueva tira");
  // The dialog receives the store and does its own saving; the window only reloads once it is
  // accepted. The operator is passed trimmed, and is empty when none was typed for the session.
  NewStripDialog dialog(*history_, {services_.store, services_.files, services_.messages, services_.picker,
                                    services_.ports, services_.clock, services_.causes.table,
                                    sessionOperator_->text().trimmed()},
                        this);
  if (dialog.exec() == QDialog::Accepted) Reload();
}

void RecordWindow::ChooseBaseline() {
  if (!history_) return;
  BaselineDialog dialog(*history_, this);
  // The same dialog is run again after a refusal, so the choice and the reason are not lost; the
  // loop ends with a save or a cancel.
  while (dialog.exec() == QDialog::Accepted) {
    BaselineRecord b;
    b.processorId = history_->processor.id;
    b.stripIds = dialog.Chosen();
    b.reason = dialog.Reason();
    const WriteOutcome saved = densilab::SaveBaseline(services_.store, b);
    if (saved) {
      Reload();
      return;
    }
    Fail("No se pudo guardar la referencia: " + saved.reason, "Base de datos");
  }
}

void RecordWindow::EditEvents() {
  if (!history_) return;
  // Reload is passed as a callback, so the window can be refreshed while the dialog is still open,
  // and the dialog gets the history that results.
  EventsDialog dialog(services_.store, services_.messages, [this] { return Reload(); }, this);
  dialog.exec();
}

void RecordWindow::NewProcessor() { SaveProcessor(Processor{}); }

void RecordWindow::EditProcessor() {
  if (history_) SaveProcessor(history_->processor);
}

// Serves both new and existing processors: NewProcessor passes a blank one, EditProcessor a loaded
// one.
void RecordWindow::SaveProcessor(const Processor& processor) {
  ProcessorDialog dialog(processor, services_.picker, this);
  // A refused save (a name already taken, the database) keeps the dialog
  // open with everything typed.
  while (dialog.exec() == QDialog::Accepted) {
    Processor p = dialog.Result();
    // The namespace is needed: without it the member function of the same name would hide the free
    // one.
    const WriteOutcome saved = densilab::SaveProcessor(services_.store, p);
    if (saved) {
      // Selects by the name just saved, so a renamed processor stays the one shown.
      LoadProcessors(Q(p.name));
      return;
    }
    dialog.ShowError(Sentence(saved.reason));
  }
}

// Returns false only after the reason has been shown, so callers need not report it again. The
// text in what carries its article, as in "el CSV", to fit both messages.
bool RecordWindow::Write(const std::string& path, const QByteArray& bytes, const char* what) {
  // Checked before anything is written: the record itself is never a file to save over.
  if (const std::string refusal = OutputOverwritesRecord(path, services_.store.Address()); !refusal.empty()) {
    Fail("No se ha grabado " + std::string(what) + ": " + refusal + ". Elija otro nombre.", "Error al grabar");
    return false;
  }
  const std::string error = services_.files.WriteWhole(path, bytes.toStdString());
  if (error.empty()) return true;
  Fail("No se pudo grabar " + std::string(what) + " " + path + ": " + error, "Error al grabar");
  return false;
}

void RecordWindow::SaveReport() {
  if (!history_) return;
  // The period comes from the charts, and the same two dates go into the file name and the report.
  const QString name = ReportName(*history_, charts_->From(), charts_->To()) + QStringLiteral(".pdf");
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Informe PDF"), QStringLiteral("PDF (*.pdf)"), name);
  if (!path) return;
  // The period's signatures, as the command line's report prints them.
  const ReviewLoad review = LoadReview(services_.store, *history_);
  if (!review.error.empty()) return Fail("No se ha hecho el informe: " + review.error, "Base de datos");
  Write(*path,
        ReportPdf(*history_, review.reviews, charts_->From(), charts_->To(),
                  QDate::fromString(Q(services_.clock.Today()), Qt::ISODate), services_.causes.table),
        "el informe");
}

void RecordWindow::SaveReportOfAll() {
  // Read once, so that the period offered and the report's own date agree.
  const QDate today = QDate::fromString(Q(services_.clock.Today()), Qt::ISODate);
  const auto [first, last] = MonthBefore(today);
  PeriodDialog period(QStringLiteral("Informe de todas las procesadoras"), first, last, this);
  if (period.exec() != QDialog::Accepted) return;
  // Read from the store rather than from history_, so this works with no processor chosen. It
  // comes before the file name is asked, so a failed load or an empty record is told first.
  const AllReportInputs all = LoadAllReportInputs(services_.store);
  if (!all.error.empty()) return Fail("No se ha hecho el informe: " + all.error, "Base de datos");
  if (all.histories.empty()) return Fail(kNoProcessorToReport, "Informe");
  const QString name = ReportNameOfAll(period.From(), period.To()) + QStringLiteral(".pdf");
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Informe PDF de todas las procesadoras"),
                                              QStringLiteral("PDF (*.pdf)"), name);
  if (path) {
    Write(*path, ReportPdfAll(all.histories, all.signatures, period.From(), period.To(), today, services_.causes.table),
          "el informe");
  }
}

void RecordWindow::SaveChartsImage() {
  if (!history_) return;
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Gráficas PNG"), QStringLiteral("PNG (*.png)"),
                                              Q(history_->processor.name) + QStringLiteral(".png"));
  if (!path) return;
  ControlCharts charts;  // a copy for the image: the window's stay in their views
  charts.SetHistory(History(), charts_->From(), charts_->To());
  // The PNG is encoded in memory so that it passes through Write and its check against the
  // record's own files.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(ChartsImage(charts, 1200, 1040));
  Write(*path, bytes, "las gráficas");
}

void RecordWindow::SaveCsv() {
  if (!history_) return;
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Exportar CSV"), QStringLiteral("CSV (*.csv)"),
                                              Q(history_->processor.name) + QStringLiteral(".csv"));
  // No dates are passed: the CSV takes the loaded history, not just the range on the charts.
  if (path) Write(*path, QByteArray::fromStdString(ExportCsv({*history_}, CsvFormat::SpanishSpreadsheet())), "el CSV");
}

}  // namespace densilab
