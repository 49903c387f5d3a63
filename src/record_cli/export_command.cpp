#include <memory>
#include <ostream>
#include <string_view>

#include "control/csv_export.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "strip/file_service.h"

namespace densilab {
namespace {

class ExportCommand : public Command {
 public:
  ExportCommand()
      : Command("export",
                "  export --csv ARCHIVO [--processor NOMBRE] [--excel-es]\n"
                "      Una fila por tira. --excel-es: \";\" entre campos, \",\" decimal y marca\n"
                "      de orden de bytes UTF-8, como abren el archivo las hojas de cálculo en\n"
                "      español. Nunca se graba sobre la base de datos ni sus archivos.\n"
                "      --csv -: a la salida estándar.\n",
                {"csv", "excel-es", "processor"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    if (!in.Has("csv")) return Fail(s.err, {kExitUsage, "falta --csv ARCHIVO"});
    const std::string path = in.Value("csv");
    const bool toOutput = path == "-";  // standard output, for a pipe
    RecordSession session(in, s);
    if (auto failure = toOutput ? session.Open() : session.OpenWritingTo(path)) return Fail(s.err, *failure);
    auto chosen = session.ChosenProcessors();
    if (auto* failure = std::get_if<Failure>(&chosen)) return Fail(s.err, *failure);
    const CsvFormat format = in.Has("excel-es") ? CsvFormat::SpanishSpreadsheet() : CsvFormat{};
    // Written as it goes, one processor's history at a time: the memory an
    // export takes does not grow with the record. A file is put in place
    // only once every byte reached it.
    std::unique_ptr<FileService::PartsWrite> file;
    std::string writeError;
    CsvSink sink;
    if (toOutput) {  // the rows alone: a failed write is found when the output is flushed
      sink = [&s](std::string_view piece) {
        return static_cast<bool>(s.out.write(piece.data(), static_cast<std::streamsize>(piece.size())));
      };
    } else {
      file = s.files.WriteInParts(path);
      sink = [&](std::string_view piece) {
        writeError = file->Append(piece);
        return writeError.empty();
      };
    }
    // Standard output's failure is said once it is flushed, as every command's.
    const auto unwritten = [&] {
      return toOutput ? kExitInControl
                      : Fail(s.err, {kExitRefused, "no se pudo grabar " + path + ": " + writeError});
    };
    std::size_t rows = 0;
    if (!WriteCsvHeader(format, sink)) return unwritten();
    for (const Processor& p : std::get<std::vector<Processor>>(chosen)) {
      auto loaded = session.History(p);
      if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
      const ProcessorHistory& history = std::get<ProcessorHistory>(loaded);
      rows += history.strips.size();
      if (!WriteCsvRows(history, format, sink)) return unwritten();
    }
    if (toOutput) return kExitInControl;
    if (writeError = file->Commit(); !writeError.empty()) return unwritten();
    s.out << "Exportadas " << rows << " tiras a " << path << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeExportCommand() { return std::make_unique<ExportCommand>(); }

}  // namespace densilab
