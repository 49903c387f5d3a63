#pragma once

#include <string>

class QImage;

namespace densilab {

class FileService;
class ImageCanvas;
class MessageService;
class StripWindow;

// Where the plot's image goes: a BMP file (replaced whole or not at all) and
// the clipboard. Each returns a Spanish reason on failure, empty on success.
class GraphOutput {
 public:
  virtual ~GraphOutput() = default;
  virtual std::string WriteBmp(const QImage& image, const std::string& path) = 0;
  virtual std::string CopyToClipboard(const QImage& image) = 0;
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
