/*
 * Answers requests for message boxes and file access with Qt. A message blocks until the user
 * closes the box. A read returns at most the asked number of bytes and tells whether that was the
 * whole file; a write returns an empty string on success and the reason on failure, so the text
 * alone tells the outcome.
 */
#include "ui/qt_services.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include "plot/save_target.h"

namespace densilab {
namespace {

std::string Reason(const QFileDevice& file) {
  const char* what = "error de entrada y salida";
  switch (file.error()) {
    case QFileDevice::PermissionsError: what = "permiso denegado"; break;
    case QFileDevice::OpenError: what = "no se puede abrir"; break;
    case QFileDevice::ReadError: what = "error de lectura"; break;
    case QFileDevice::WriteError: what = "error de escritura"; break;
    case QFileDevice::ResourceError: what = "no queda espacio o recursos"; break;
    case QFileDevice::RenameError: what = "no se pudo reemplazar el archivo"; break;
    default: break;
  }
  return std::string(what) + " (" + file.errorString().toStdString() + ")";
}

QString Path(const std::string& path) { return QString::fromStdString(path); }

}  // namespace

MessageAnswer QtMessageService::Show(const Message& message) {
  const bool question = message.icon == MessageIcon::Question;
  QMessageBox box(question ? QMessageBox::Question : QMessageBox::Warning,
                  QString::fromStdString(message.title), QString::fromStdString(message.text),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_);
  if (question) box.setDefaultButton(QMessageBox::Yes);
  const int answer = box.exec();
  // A box with only Ok has one answer, however it is closed; in a question everything other than
  // Yes counts as No.
  if (!question) return MessageAnswer::Ok;
  return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

bool QtFileService::IsOrdinaryFile(const std::string& path) const {
  return QFileInfo(Path(path)).isFile();
}

FileService::ReadResult QtFileService::ReadStart(const std::string& path,
                                                 std::size_t maxBytes) const {
  ReadResult result;
  QFile file(Path(path));
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = Reason(file);
    return result;
  }
  const QByteArray bytes = file.read(static_cast<qint64>(maxBytes));
  // read() returns an empty array both for an empty file and on failure, so error() has to tell
  // them apart.
  if (file.error() != QFileDevice::NoError) {
    result.error = Reason(file);
    return result;
  }
  result.ok = true;
  result.bytes = bytes.toStdString();
  // Also true when the file is exactly maxBytes long, since the position is then at its end.
  result.wholeFile = file.atEnd();
  return result;
}

std::string QtFileService::WriteWhole(const std::string& path, const std::string& bytes) {
  if (const QString refusal = CheckSaveTarget(Path(path)); !refusal.isEmpty()) {
    return refusal.toStdString();
  }
  QSaveFile file(Path(path));
  if (!file.open(QIODevice::WriteOnly)) return Reason(file);
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    // cancelWriting() sets an error of its own, so the reason is taken first.
    const std::string reason = Reason(file);
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return Reason(file);
  return {};
}

}  // namespace densilab
