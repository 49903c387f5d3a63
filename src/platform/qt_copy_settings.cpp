/*
 * Stores the automatic copies' settings in QSettings, one group per record file. Load and Save
 * open the same store and derive the group with Group, so a change to a key or to the path rule
 * must serve both, or saved settings are no longer found.
 */
#include "platform/qt_copy_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace densilab {
namespace {

// The window's own settings (record_window.cpp), one group per record.
QSettings Settings() { return QSettings(QStringLiteral("Densilab"), QStringLiteral("densilab-registro")); }

QString Group(const std::string& recordFile) {
  const QFileInfo file(QString::fromStdString(recordFile));
  // canonicalFilePath is empty when the file does not exist; the absolute path then names the
  // group. "/datos/a" becomes "copiasAutomaticas/%2Fdatos%2Fa".
  const QString canonical = file.canonicalFilePath();
  // A path is one key: its slashes would be groups of QSettings.
  return QStringLiteral("copiasAutomaticas/") +
         QString::fromLatin1(QUrl::toPercentEncoding(canonical.isEmpty() ? file.absoluteFilePath() : canonical));
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CopySettings QtCopySettings::Load(const std::string& recordFile) {
  QSettings settings = Settings();
  settings.beginGroup(Group(recordFile));
  CopySettings s;
  s.folder = settings.value(QStringLiteral("carpeta")).toString().toStdString();
  // A missing key gives the default already in s.keep; text that is no number gives 0.
  s.keep.days = settings.value(QStringLiteral("dias"), s.keep.days).toInt();
  s.keep.weeks = settings.value(QStringLiteral("semanas"), s.keep.weeks).toInt();
  // The pair is reset whole: when Valid() refuses it, days and weeks both go back.
  if (!s.keep.Valid()) s.keep = {};  // edited by hand out of range: the defaults
  s.lastCopy = settings.value(QStringLiteral("ultimaCopia")).toString().toStdString();
  s.lastFailure = settings.value(QStringLiteral("ultimoFallo")).toString().toStdString();
  return s;
}

void QtCopySettings::Save(const std::string& recordFile, const CopySettings& s) {
  QSettings settings = Settings();
  settings.beginGroup(Group(recordFile));
  settings.setValue(QStringLiteral("carpeta"), Q(s.folder));
  settings.setValue(QStringLiteral("dias"), s.keep.days);
  settings.setValue(QStringLiteral("semanas"), s.keep.weeks);
  settings.setValue(QStringLiteral("ultimaCopia"), Q(s.lastCopy));
  settings.setValue(QStringLiteral("ultimoFallo"), Q(s.lastFailure));
}

}  // namespace densilab
