#include "plot/graph_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include "plot/image_canvas.h"
#include "plot/save_target.h"
#include "strip/file_service.h"
#include "strip/message_service.h"
#include "strip/strip_format.h"
#include "strip/utf8.h"
#include "strip/strip_window.h"

namespace densilab {

QString QtGraphOutput::WriteBmp(const QImage& image, const QString& path) {
  if (const QString refusal = CheckSaveTarget(path); !refusal.isEmpty()) return refusal;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return QStringLiteral("no se puede crear el archivo (%1)").arg(file.errorString());
  }
  QImageWriter writer(&file, "bmp");
  if (!writer.write(image)) {
    file.cancelWriting();
    return QStringLiteral("no se pudo escribir la imagen (%1)").arg(writer.errorString());
  }
  if (!file.commit()) {
    return QStringLiteral("no se pudo terminar de escribir (%1)").arg(file.errorString());
  }
  return {};
}

QString QtGraphOutput::CopyToClipboard(const QImage& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return QStringLiteral("no hay portapapeles");
  clipboard->clear();
  clipboard->setImage(image);
  return {};
}

GraphExport::GraphExport(const ImageCanvas& canvas, const StripWindow& window,
                         const FileService& files, MessageService& messages, GraphOutput& output)
    : canvas_(canvas), window_(window), files_(files), messages_(messages), output_(output) {}

void GraphExport::SaveGraph() {
  const std::string name = window_.FileName();
  const std::string directory = window_.Directory();
  // A name too short to lose four characters has no graph name either.
  if (name.empty() || !files_.IsOrdinaryFile(JoinPath(directory, name)) ||
      CharacterCount(name) < 4) {
    messages_.Show({"Es necesario introducir un nombre de archivo", "Introducir un nombre",
                    MessageIcon::Exclamation});
    return;
  }
  const std::string graph = JoinPath(directory, DropLastCharacters(name, 4) + ".bmp");
  const QString error = output_.WriteBmp(canvas_.Image(), QString::fromStdString(graph));
  if (!error.isEmpty()) {
    messages_.Show({"No se pudo grabar la gráfica " + graph + ": " + error.toStdString(),
                    "Error al grabar", MessageIcon::Exclamation});
  }
}

void GraphExport::CopyGraph() {
  const QString error = output_.CopyToClipboard(canvas_.Image());
  if (!error.isEmpty()) {
    messages_.Show({"No se pudo copiar la gráfica: " + error.toStdString(), "Error al copiar",
                    MessageIcon::Exclamation});
  }
}

}  // namespace densilab
