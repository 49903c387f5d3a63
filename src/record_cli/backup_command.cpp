/*
 * Copies the record's database to the file named by --to and prints the row counts that come back
 * with the copy. Execute goes from the cheapest test to the dearest: the option, the address, the
 * kind of database, and after those the session opens the record and hands its store to
 * BackupRecord. A PostgreSQL address is therefore answered with advice before any connection is
 * tried. Failures leave through Fail, so the exit code travels with the message.
 */
#include <ostream>

#include "record/record_backup.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

long long Rows(const WholeRecord::RowCounts& counts, const std::string& table) {
  // The map is const, so it is searched with find; a table absent from the counts prints as 0.
  const auto found = counts.find(table);
  return found == counts.end() ? 0 : found->second;
}

class BackupCommand : public Command {
 public:
  BackupCommand()
      : Command("backup",
                "  backup --to ARCHIVO\n"
                "      Copia de seguridad de un registro SQLite, coherente aunque la ventana\n"
                "      o una importación estén escribiendo: se comprueba antes de ocupar el\n"
                "      lugar de ARCHIVO, y si falla queda la copia anterior. Un registro\n"
                "      PostgreSQL lo copian las herramientas del servidor (pg_dump).\n",
                {"to"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    // An empty value, as in --to "", is treated like a missing option, so no later step sees an
    // empty path.
    if (!in.Has("to") || in.Value("to").empty()) return Fail(s.err, {kExitUsage, "falta --to ARCHIVO"});
    const std::string target = in.Value("to");
    RecordSession session(in, s);
    auto address = session.Address();
    if (auto* failure = std::get_if<Failure>(&address)) return Fail(s.err, *failure);
    if (const auto& a = std::get<DatabaseAddress>(address); a.kind == DatabaseAddress::Kind::Postgres) {
      return Fail(s.err, {kExitRefused, PostgresBackupAdvice(a.database)});
    }
    // The target is compared with the record's own address before the store opens, so a refused
    // target leaves the record unopened.
    if (auto failure = session.OpenWritingTo(target)) return Fail(s.err, *failure);
    const BackupOutcome outcome = BackupRecord(session.Store(), target);
    if (outcome.status != BackupOutcome::Status::Done) return Fail(s.err, {kExitRefused, outcome.reason});
    // Label and number, so that one reads as right as many.
    s.out << "Copia del registro en " << target << ", comprobada: procesadoras " << Rows(outcome.counts, "processors")
          << ", tiras " << Rows(outcome.counts, "strips") << ", cambios en el historial "
          << Rows(outcome.counts, "change_log") << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeBackupCommand() { return std::make_unique<BackupCommand>(); }

}  // namespace densilab
