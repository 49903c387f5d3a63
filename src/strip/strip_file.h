#pragma once

#include <cstddef>
#include <string>

namespace densilab {

class CurvePlot;
class FileService;
class MessageService;
class MethodButtons;
class ReadingTable;
class ResultFields;
class StripWindow;

// Saving and loading the strip file named in the file-name box, in the folder
// of the directory list, and clearing all data. An action that fails shows
// one message and changes nothing.
class StripFile {
 public:
  // A load reads at most this much of a file: the 21 fields must lie within it.
  static constexpr std::size_t kMaxStripBytes = 64 * 1024;

  StripFile(ReadingTable& table, ResultFields& results, MethodButtons& buttons,
            StripWindow& window, CurvePlot& plot, FileService& files, MessageService& messages);

  // "GRABAR": asks for confirmation, then saves.
  void SaveCommand();
  void SaveStrip();
  void LoadStrip();
  void ClearData();

 private:
  void Refuse(const std::string& text, const std::string& title);

  ReadingTable& table_;
  ResultFields& results_;
  MethodButtons& buttons_;
  StripWindow& window_;
  CurvePlot& plot_;
  FileService& files_;
  MessageService& messages_;
};

}  // namespace densilab
