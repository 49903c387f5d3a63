/*
 * Carries out the save, load and clear actions of the strip window, moving readings between the
 * table, the window and the file service. Save and load share one pattern: every check and the
 * file access come first, each failure shows a message and returns, and the window and table
 * change after that. Completing either enables the method buttons; clearing disables them.
 */
#include "strip/strip_file.h"

#include "strip/file_service.h"
#include "strip/message_service.h"
#include "strip/method_buttons.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"
#include "strip/strip_format.h"
#include "strip/utf8.h"
#include "strip/curve_plot.h"
#include "strip/strip_window.h"

namespace densilab {
namespace {

constexpr std::string_view kExtension = ".qcw";

// The order in which clearing returns the result fields to "0".
constexpr ResultField kClearOrder[] = {
    ResultField::Ic1,   ResultField::Iv1,   ResultField::Ic2,   ResultField::Iv2,
    ResultField::Ic4,   ResultField::Iv4,   ResultField::Ic5,   ResultField::Iv5,
    ResultField::Ic6,   ResultField::Iv6,   ResultField::Ic3,   ResultField::Paso1,
    ResultField::Paso2, ResultField::Paso4, ResultField::Paso5, ResultField::Paso6};

}  // namespace

// Keeps references and owns none of these objects, so each must outlive the StripFile.
StripFile::StripFile(ReadingTable& table, ResultFields& results, MethodButtons& buttons,
                     StripWindow& window, CurvePlot& plot, FileService& files,
                     MessageService& messages)
    : table_(table),
      results_(results),
      buttons_(buttons),
      window_(window),
      plot_(plot),
      files_(files),
      messages_(messages) {}

// Shows the reason and waits for the answer; it does not end the action, so each caller returns
// right after it.
void StripFile::Refuse(const std::string& text, const std::string& title) {
  messages_.Show({text, title, MessageIcon::Exclamation});
}

void StripFile::SaveCommand() {
  const Message question{"Seguro que quiere grabar '" + window_.FileName() + "' ?", "AVISO !",
                         MessageIcon::Question};
  // Asks with the name as typed, before SaveStrip adds any extension. Any answer but Yes leaves
  // everything as it is.
  if (messages_.Show(question) == MessageAnswer::Yes) SaveStrip();
}

void StripFile::SaveStrip() {
  std::string name = window_.FileName();
  // Measured on the name as typed, in characters rather than bytes, before the extension is added.
  if (CharacterCount(name) < 4) {
    Refuse("El fichero ha de tener más de 4 caracteres", "Nombre no valido !");
    return;
  }
  // The file system would take only the part before a NUL.
  if (name.find('\0') != std::string::npos) {
    Refuse("El nombre del archivo no puede contener un carácter nulo", "Nombre no valido !");
    return;
  }
  // A line break or a NUL would split the strip's line or end it: the file
  // would not load back as saved.
  for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
    if (BreaksStripLine(table_.Reading(row))) {
      Refuse("La lectura de la fila " + std::to_string(row) +
                 " contiene un salto de línea o un carácter nulo, que el archivo no puede "
                 "guardar. Corrija esa lectura y vuelva a grabar.",
             "Lectura no válida");
      return;
    }
  }
  // The extension is compared character for character, case included.
  if (!name.ends_with(kExtension)) name += kExtension;
  // The name now ends in ".qcw": "strip1" has become "strip1.qcw", and "strip1.QCW" has become
  // "strip1.QCW.qcw".
  const std::string path = JoinPath(window_.Directory(), name);

  StripReadings stored;
  for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
    // Normalized into a copy, so the table still holds the texts as typed if the write fails.
    stored[static_cast<std::size_t>(row - 1)] = NormalizeReading(table_.Reading(row));
  }
  // Written first, shown after: a save that fails changes nothing at all.
  const std::string error = files_.WriteWhole(path, EncodeStrip(stored));
  if (!error.empty()) {
    Refuse("No se pudo grabar el archivo " + path + ": " + error, "Error al grabar");
    return;
  }
  // The window takes the completed name, so saving again finds the extension there and does not
  // add a second one.
  window_.SetFileName(name);
  window_.SetTitle(TitleFor(name));
  for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
    // Puts the normalized texts back in the table, so what it shows is what was written. Rows
    // whose text did not change notify nobody.
    table_.SetReading(row, stored[static_cast<std::size_t>(row - 1)]);
  }
  window_.RefreshLists();
  buttons_.SetEnabled(true);
}

void StripFile::LoadStrip() {
  const std::string name = window_.FileName();
  const std::string path = JoinPath(window_.Directory(), name);
  // Unlike saving, loading adds no extension: the name must be that of the file as it stands. The
  // empty name is tested first, as it would leave no file name to look up.
  if (name.empty() || !files_.IsOrdinaryFile(path)) {
    Refuse("El archivo " + path + " no exite!", "Archivo no encontrado");
    return;
  }
  // Read and check the whole strip before anything in the window changes.
  const FileService::ReadResult read = files_.ReadStart(path, kMaxStripBytes);
  if (!read.ok) {
    Refuse("No se pudo leer el archivo " + path + ": " + read.error, "Error al leer");
    return;
  }
  // The parser is also told whether the bytes reach the file's end, since a file longer than
  // kMaxStripBytes arrives cut.
  const StripParse parse = ParseStrip(read.bytes, read.wholeFile);
  if (parse.error != StripParseError::None) {
    Refuse("El archivo " + path + " " + DescribeParseError(parse) + ".", "Archivo no válido");
    return;
  }
  window_.SetTitle(TitleFor(name));
  for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
    // Rows are filled before the curve is drawn below, because the plot draws from the readings.
    table_.SetReading(row, parse.readings[static_cast<std::size_t>(row - 1)]);
  }
  window_.RefreshLists();
  plot_.DrawCurve();
  buttons_.SetEnabled(true);
}

// Empties the table, plot, results and file name without asking first. The directory stays as
// chosen and no file is touched.
void StripFile::ClearData() {
  for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
    table_.SetReading(row, "0");
  }
  plot_.Clear();
  // Fields already at "0" are left alone by Set, so the listener hears just of those that change.
  for (ResultField field : kClearOrder) results_.Set(field, "0");
  buttons_.SetEnabled(false);
  window_.SetFileName("");
  window_.SetTitle("Densilab");
}

}  // namespace densilab
