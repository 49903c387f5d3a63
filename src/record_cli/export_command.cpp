#include <ostream>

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
    std::vector<ProcessorHistory> histories;
    std::size_t rows = 0;
    for (const Processor& p : std::get<std::vector<Processor>>(chosen)) {
      auto loaded = session.History(p);
      if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
      histories.push_back(std::move(std::get<ProcessorHistory>(loaded)));
      rows += histories.back().strips.size();
    }
    const CsvFormat format = in.Has("excel-es") ? CsvFormat::SpanishSpreadsheet() : CsvFormat{};
    if (toOutput) {  // the rows alone: a failed write is found when the output is flushed
      s.out << ExportCsv(histories, format);
      return kExitInControl;
    }
    if (std::string error = s.files.WriteWhole(path, ExportCsv(histories, format)); !error.empty()) {
      return Fail(s.err, {kExitRefused, "no se pudo grabar " + path + ": " + error});
    }
    s.out << "Exportadas " << rows << " tiras a " << path << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeExportCommand() { return std::make_unique<ExportCommand>(); }

}  // namespace densilab
