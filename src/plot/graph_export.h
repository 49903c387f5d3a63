#pragma once

#include <QString>

class QImage;

namespace densilab {

class FileService;
class ImageCanvas;
class MessageService;
class StripWindow;

// Where the plot's image goes: a BMP file and the clipboard. Each returns a
// Spanish reason on failure, an empty text on success.
class GraphOutput {
 public:
  virtual ~GraphOutput() = default;
  virtual QString WriteBmp(const QImage& image, const QString& path) = 0;
  virtual QString CopyToClipboard(const QImage& image) = 0;
};

// The image written through QImageWriter into a QSaveFile, so a failed write
// keeps the earlier graph, and the clipboard of the running application.
class QtGraphOutput : public GraphOutput {
 public:
  QString WriteBmp(const QImage& image, const QString& path) override;
  QString CopyToClipboard(const QImage& image) override;
};

// "Grabar gráfica" and "Copiar gráfica".
class GraphExport {
 public:
  GraphExport(const ImageCanvas& canvas, const StripWindow& window, const FileService& files,
              MessageService& messages, GraphOutput& output);

  // Writes the plot beside the strip file named in the file-name box, under
  // its name less the last four characters plus ".bmp".
  void SaveGraph();
  void CopyGraph();

 private:
  const ImageCanvas& canvas_;
  const StripWindow& window_;
  const FileService& files_;
  MessageService& messages_;
  GraphOutput& output_;
};

}  // namespace densilab
