/*
 * Makes one copy a day of a SQLite record and shows how the copies stand. Written checks whether
 * today's copy is due, Start runs it on a worker thread, and Ended, queued back to the window's
 * thread, saves the outcome and refreshes the labels. The worker is given values of its own and
 * uses the object only to post that call, so copying_ and the settings stay with the window's
 * thread. The settings are loaded afresh at each step, since the dialog may have changed them in
 * between.
 */
#include "record_ui/auto_copies.h"

#include <QDate>
#include <QLabel>
#include <QTimer>

#include "control/clock.h"
#include "record/record_backup.h"
#include "record/record_store.h"
#include "record_ui/copy_settings_dialog.h"
#include "record_ui/dialog_parts.h"
#include "strip/message_service.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// "hoy 07:41", or "21/12/2026 07:41" for an earlier day.
QString WhenShown(const std::string& time, const std::string& today) {
  // Needs a full ISO time: substr(11, 5) throws on a text shorter than 11 characters, so an empty
  // time must be dealt with before.
  const std::string day = time.substr(0, 10);
  const QString minute = Q(time.substr(11, 5));
  if (day == today) return QStringLiteral("hoy ") + minute;
  return QDate::fromString(Q(day), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + minute;
}

const QString kRed = QStringLiteral("color: #b00000");

}  // namespace

AutoCopies::AutoCopies(RecordStore& store, CopySettingsService* settings, const Clock& clock, QWidget* window)
    : QObject(window), store_(store), settings_(settings), clock_(clock), window_(window) {
  status_ = new QLabel(window);
  status_->setObjectName(QStringLiteral("ultimaCopia"));
  warning_ = new QLabel(window);
  warning_->setObjectName(QStringLiteral("avisoCopias"));
  warning_->setStyleSheet(kRed + QStringLiteral("; font-weight: bold"));
  warning_->setWordWrap(true);
  warning_->hide();
  // Both labels must exist by now, since Refresh writes to them; the window owns them as their
  // parent.
  Refresh();
}

AutoCopies::~AutoCopies() {
  // A std::thread destroyed while joinable ends the program, and the worker still needs this
  // object to post its result.
  if (worker_.joinable()) worker_.join();
}

// Tested before Load wherever settings may be absent, as Load uses settings_ without a check of
// its own.
bool AutoCopies::Applies() const {
  return settings_ != nullptr && store_.Address().kind == DatabaseAddress::Kind::Sqlite &&
         !store_.Address().file.empty() && store_.SchemaVersion() > 0;
}

CopySettings AutoCopies::Load() const { return settings_->Load(store_.Address().file); }

void AutoCopies::Written() {
  if (!Applies() || copying_) return;
  // After the write's own use case has returned: it is never held by the copy's start.
  QTimer::singleShot(0, this, [this] {
    // Several writes may each have queued this call before the first one ran. The first sets
    // copying_ and the others stop here.
    if (copying_) return;
    const CopySettings settings = Load();
    // Only the day is compared: "2026-12-22T07:41:00" matches "2026-12-22" and no copy starts. An
    // empty lastCopy, or one left from an earlier day by a failure, does not match, so the copy is
    // tried.
    if (settings.folder.empty() || settings.lastCopy.compare(0, 10, clock_.Today()) == 0) return;
    Start();
  });
}

void AutoCopies::Start() {
  const CopySettings settings = Load();
  if (worker_.joinable()) worker_.join();  // the one before has ended: only its thread is left
  // Set before Refresh, so that the status line already says a copy is being made.
  copying_ = true;
  Refresh();
  const std::string startedAt = clock_.Now();
  // The address and the day are read here, on the window's thread, and captured by value. A copy
  // that runs past midnight still counts for the day it began.
  worker_ = std::thread([this, record = store_.Address(), settings, startedAt, today = clock_.Today()] {
    const DailyCopyOutcome outcome = MakeDailyCopy(record, settings.folder, today, settings.keep);
    // Back on the window's thread; dropped if the window has gone meanwhile.
    QMetaObject::invokeMethod(
        this, [this, folder = settings.folder, startedAt, outcome] { Ended(folder, startedAt, outcome); },
        Qt::QueuedConnection);
  });
}

void AutoCopies::Ended(const std::string& folder, const std::string& startedAt, const DailyCopyOutcome& outcome) {
  copying_ = false;
  CopySettings settings = Load();
  // A folder chosen while the copy was made has none of its own yet.
  if (settings.folder == folder) {
    // A failure leaves the time of the last good copy as it was, so the age of that copy goes on
    // being measured. The reason is replaced either way.
    if (outcome.done) settings.lastCopy = startedAt;
    settings.lastFailure = outcome.reason;
    settings_->Save(store_.Address().file, settings);
  }
  Refresh();
  emit copyEnded();
}

void AutoCopies::Configure(FilePicker& picker, MessageService& messages) {
  // Asked before Applies, which is false for PostgreSQL too and would lead to the message about no
  // open record.
  if (store_.Address().kind == DatabaseAddress::Kind::Postgres) {
    messages.Show({"Las copias automáticas son de los registros SQLite de este equipo. " +
                       Sentence(PostgresBackupAdvice(store_.Address().database)).toStdString(),
                   "Copias automáticas", MessageIcon::Exclamation});
    return;
  }
  if (!Applies()) {
    messages.Show({"No hay un registro abierto del que hacer copias.", "Copias automáticas",
                   MessageIcon::Exclamation});
    return;
  }
  CopySettingsDialog dialog(Load(), store_.Address().file, picker, window_);
  if (dialog.exec() != QDialog::Accepted) return;
  settings_->Save(store_.Address().file, dialog.Result());
  Refresh();
}

void AutoCopies::Refresh() {
  // Starts from no warning and no colour, so the early returns below leave nothing red from the
  // time before.
  warning_->hide();
  status_->setStyleSheet({});
  if (!Applies()) {
    status_->hide();
    return;
  }
  status_->show();
  const CopySettings settings = Load();
  if (settings.folder.empty()) {
    status_->setText(QStringLiteral("sin copias automáticas"));
    status_->setToolTip(QStringLiteral("Registro ▸ Copias automáticas… elige la carpeta de las copias"));
    return;
  }
  const std::string today = clock_.Today();
  QString line = QStringLiteral("última copia: ") +
                 (settings.lastCopy.empty() ? QStringLiteral("ninguna") : WhenShown(settings.lastCopy, today));
  if (copying_) line += QStringLiteral(" (haciendo la de hoy…)");
  status_->setToolTip(QStringLiteral("Copias automáticas en ") + Q(settings.folder));
  // What fails now (the folder looked at again) or failed last time, and a last copy too old.
  QStringList problems;
  // A folder that fails now takes the place of the last failure's reason, which is also held back
  // while a new copy is under way. The age of the last copy is judged apart, so the warning can
  // have two lines.
  if (const std::string now = CopyFolderProblem(settings.folder, store_.Address().file); !now.empty()) {
    problems << QStringLiteral("Copias automáticas: ") + Q(now) + QLatin1Char('.');
  } else if (!settings.lastFailure.empty() && !copying_) {
    problems << QStringLiteral("Copias automáticas: la última no se pudo hacer: ") + Q(settings.lastFailure) +
                    QLatin1Char('.');
  }
  if (CopyOverdue(settings.lastCopy.substr(0, 10), today)) {
    problems << QStringLiteral("No hay ninguna copia del registro desde hace más de %1 días (la última es del %2).")
                    .arg(kCopyOverdueDays)
                    .arg(WhenShown(settings.lastCopy, today));
  }
  // Added even when the warning speaks of the folder, or while a new attempt is running.
  if (!settings.lastFailure.empty()) line += QStringLiteral("; la última falló");
  status_->setText(line);
  if (problems.isEmpty()) return;
  status_->setStyleSheet(kRed);
  warning_->setText(problems.join(QLatin1Char('\n')));
  warning_->show();
}

}  // namespace densilab
