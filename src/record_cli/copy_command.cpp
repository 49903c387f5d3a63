/*
 * Copies the open record into another database and prints how many rows of three tables arrived.
 * The command line is checked first, then the source is opened, then CopyRecord does the work
 * while a progress object rewrites one line on stderr. The status that comes back decides between
 * a refusal, a database failure and the summary on stdout.
 */
#include <ostream>

#include "record/record_copy.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/record_services.h"

namespace densilab {
namespace {

// "Copiando: 1500 de 36500 filas" on one line of a terminal.
class TerminalCopyProgress : public CopyProgress {
 public:
  TerminalCopyProgress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
  void Advanced(long long done, long long total) override {
    // Off a terminal this returns before wrote_ is set, so the destructor adds no stray newline to
    // a log or pipe either.
    if (!terminal_) return;
    // The carriage return takes the cursor back to the start, so each call overwrites the last;
    // with no newline to end the text, the flush is what shows it at once.
    err_ << "\rCopiando: " << done << " de " << total << " filas" << std::flush;
    wrote_ = true;
  }
  ~TerminalCopyProgress() override {
    if (wrote_) err_ << "\n";
  }
  TerminalCopyProgress(const TerminalCopyProgress&) = delete;
  TerminalCopyProgress& operator=(const TerminalCopyProgress&) = delete;

 private:
  std::ostream& err_;
  bool terminal_;
  bool wrote_ = false;
};

class CopyCommand : public Command {
 public:
  CopyCommand()
      : Command("copy",
                "  copy --to ARCHIVO|DIRECCIÓN\n"
                "      Copia el registro entero, con sus números y su historial de cambios, a\n"
                "      una base de datos PostgreSQL vacía o a un archivo SQLite nuevo, en una\n"
                "      sola transacción; antes de guardarla comprueba que las tablas y todos\n"
                "      los valores calculados son iguales en los dos. Nunca sobre un destino\n"
                "      con datos.\n",
                {"to"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    if (!in.Has("to") || in.Value("to").empty()) return Fail(s.err, {kExitUsage, "falta --to ARCHIVO|DIRECCIÓN"});
    const AddressParse target = ParseDatabaseAddress(in.Value("to"));
    // The target is parsed before the session exists, so a mistyped address is a usage error (4)
    // whatever the state of the source record.
    if (!target.address) return Fail(s.err, {kExitUsage, "--to: " + target.error});
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    RecordStore::Options options;
    options.clock = &s.clock;
    CopyOutcome outcome;
    {
      // The inner block destroys the progress object as soon as the copy returns. Its destructor
      // ends the progress line, so a failure written below starts on a line of its own; outcome is
      // declared outside to outlive the block.
      TerminalCopyProgress progress(s.err, s.progressOnTerminal);
      outcome = CopyRecord(session.Store(), *target.address, options, &progress);
    }
    switch (outcome.status) {
      case CopyOutcome::Status::Refused: return Fail(s.err, {kExitRefused, outcome.reason});
      case CopyOutcome::Status::Failed: return Fail(s.err, {kExitDatabase, outcome.reason});
      case CopyOutcome::Status::Done: break;
    }
    const auto rows = [&outcome](const char* table) {
      // A table with no entry in counts is shown as 0 instead of making the lookup fail.
      const auto found = outcome.counts.find(table);
      return found == outcome.counts.end() ? 0 : found->second;
    };
    s.out << "Registro copiado a " << target.address->Describe() << " y comprobado: procesadoras " << rows("processors")
          << ", tiras " << rows("strips") << ", cambios en el historial " << rows("change_log") << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeCopyCommand() { return std::make_unique<CopyCommand>(); }

}  // namespace densilab
