/*
 * Sends the plot's image to a BMP file or the clipboard through GraphOutput. Failures come back as
 * text, and a non-empty one is shown to the user; success is silent.
 */
#include "plot/graph_export.h"

#include "plot/image_canvas.h"
#include "strip/file_service.h"
#include "strip/message_service.h"
#include "strip/strip_format.h"
#include "strip/utf8.h"
#include "strip/strip_window.h"

namespace densilab {

// Only references are kept, so all five objects must outlive this one.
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
  // The four characters go whatever they are: "tira1.abc" gives "tira1.bmp", and a name of exactly
  // four gives ".bmp".
  const std::string graph = JoinPath(directory, DropLastCharacters(name, 4) + ".bmp");
  const std::string error = output_.WriteBmp(canvas_.Image(), graph);
  if (!error.empty()) {
    messages_.Show({"No se pudo grabar la gráfica " + graph + ": " + error,
                    "Error al grabar", MessageIcon::Exclamation});
  }
}

// Needs no file name, so unlike SaveGraph() it works before a strip has been named.
void GraphExport::CopyGraph() {
  const std::string error = output_.CopyToClipboard(canvas_.Image());
  if (!error.empty()) {
    messages_.Show({"No se pudo copiar la gráfica: " + error, "Error al copiar",
                    MessageIcon::Exclamation});
  }
}

}  // namespace densilab
