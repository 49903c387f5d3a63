#include "platform/qt_graph_output.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include "platform/file_access.h"

namespace densilab {

std::string QtGraphOutput::WriteBmp(const QImage& image, const std::string& path) {
  // Encoded in memory first: the file is then written like any other save,
  // whole or not at all.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(image)) {
    return "no se pudo preparar la imagen (" + writer.errorString().toStdString() + ")";
  }
  return WriteFileAtomically(path, std::string_view(bytes.constData(), bytes.size()));
}

std::string QtGraphOutput::CopyToClipboard(const QImage& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return "no hay portapapeles";
  clipboard->clear();
  clipboard->setImage(image);
  return {};
}

}  // namespace densilab
