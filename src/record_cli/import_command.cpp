/*
 * Imports strip files, or folders of them, into one processor's record and sums up the result. The
 * options are turned into an ImportRequest, the record is opened or created, and ImportStrips does
 * the reading and storing in one call. The report it returns is then examined in a fixed order: a
 * refusal, a database error, an import stopped by a rejected file, and last the summary of what
 * was stored.
 */
#include <ostream>

#include "record/strip_import.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

// Progress of a long import on a terminal: one line rewritten. Elsewhere
// (a log, a pipe) nothing: the summary says it all.
class TerminalProgress : public ImportProgress {
 public:
  TerminalProgress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
  void Advanced(int done, int total) override {
    // Under 200 files nothing is shown, even on a terminal.
    if (!terminal_ || total < 200) return;
    // Writes at each hundred and at the end: when done goes up one at a time to 250, the line is
    // rewritten at 100, 200 and 250. Without the second test it would stop at 200.
    if (done % 100 == 0 || done == total) {
      err_ << "\rImportando: " << done << " de " << total << std::flush;
      wrote_ = true;
    }
  }
  ~TerminalProgress() override {
    if (wrote_) err_ << "\n";
  }

 private:
  std::ostream& err_;
  bool terminal_;
  bool wrote_ = false;
};

class ImportCommand : public Command {
 public:
  ImportCommand()
      : Command("import",
                "  import --processor NOMBRE [--date FECHA] [--operator NOMBRE] [--keep-going]\n"
                "         ARCHIVO|CARPETA...\n"
                "      Importa tiras .qcw (una carpeta: sus archivos .qcw, por nombre). Todo o\n"
                "      nada: el primer archivo rechazado detiene la importación y no guarda\n"
                "      nada, salvo con --keep-going, que lo salta. La fecha de cada tira es la\n"
                "      de su archivo, o --date (AAAA-MM-DD o AAAA-MM-DDTHH:MM). Una tira ya\n"
                "      registrada (misma hora y mismas lecturas) se cuenta y no se repite.\n"
                "      Una procesadora que no existe se crea. --operator: quién leyó las tiras\n"
                "      (también queda en el historial; por omisión, el usuario del sistema).\n",
                {"processor", "date", "keep-going", "operator"}) {}

 protected:
  // Every word after the command is a path, so all of them are taken.
  std::size_t WordsTaken(const std::vector<std::string>& words) const override { return words.size(); }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    if (!in.Has("processor")) return Fail(s.err, {kExitUsage, "falta --processor NOMBRE"});
    ImportRequest request;
    request.processor = in.Value("processor");
    if (request.processor.empty()) return Fail(s.err, {kExitUsage, "el nombre de la procesadora está vacío"});
    request.paths = in.Words();
    if (request.paths.empty()) return Fail(s.err, {kExitUsage, "falta algún archivo o carpeta que importar"});
    // takenAt is set only when --date is given; left unset, each strip keeps the date of its own
    // file.
    if (in.Has("date")) {
      auto at = TimeOption(in, "date");
      if (auto* failure = std::get_if<Failure>(&at)) return Fail(s.err, *failure);
      request.takenAt = std::get<std::string>(at);
    }
    request.keepGoing = in.Has("keep-going");
    request.operatorName = in.Value("operator");
    RecordSession session(in, s);
    // Opening may create the record, so all the usage checks stand above this line: a mistyped
    // command must not leave a new, empty record behind.
    if (auto failure = session.Open(RecordSession::Creates::Yes)) return Fail(s.err, *failure);
    ImportReport report;
    {
      // The block ends the progress line before any failure or summary is written.
      TerminalProgress progress(s.err, s.progressOnTerminal);
      report = ImportStrips(session.Store(), s.files, s.source, request, &progress);
    }
    if (!report.refusal.empty()) return Fail(s.err, {kExitRefused, report.refusal + ". No se ha guardado nada."});
    if (!report.error.empty()) return Fail(s.err, {kExitDatabase, report.error + ". No se ha guardado nada."});
    // front() needs at least one entry: an import that stored nothing, with neither refusal nor
    // error set, must have listed the file that stopped it.
    if (!report.stored) {
      const auto& [file, reason] = report.refused.front();
      return Fail(s.err, {kExitRefused, "el archivo " + file + " " + reason +
                                            ". No se ha guardado nada (con --keep-going se saltan los "
                                            "archivos rechazados)."});
    }
    // Rejected files reaching this point were skipped and the rest was stored. Their names and
    // reasons go straight to stdout, so they need OneLineText here; in the failures above, Fail
    // does the escaping.
    for (const auto& [file, reason] : report.refused) {
      s.out << "Rechazado: " << OneLineText(file) << ": " << OneLineText(reason) << "\n";
    }
    if (report.newProcessor) s.out << "Procesadora nueva: " << OneLineText(request.processor) << "\n";
    s.out << "Importadas: " << report.imported << "; ya estaban: " << report.skipped
          << "; rechazadas: " << report.refused.size() << "\n";
    // One skipped file is enough for exit code 6, even though the others are stored: ten imported
    // and one rejected gives 6, so a script notices the gap.
    return report.refused.empty() ? kExitInControl : kExitRefused;
  }
};

}  // namespace

std::unique_ptr<Command> MakeImportCommand() { return std::make_unique<ImportCommand>(); }

}  // namespace densilab
