/*
 * Runs the check of the record and turns its report into lines and an exit code. What was found
 * goes to standard output, one line per problem, and the closing verdict of an unhealthy record
 * goes to the error stream. Execute resolves the address itself before opening, because the kind
 * and path of the database decide what a failed opening means.
 */
#include <QFileInfo>
#include <ostream>

#include "record/record_check.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

class CheckCommand : public Command {
 public:
  CheckCommand()
      : Command("check",
                "  check\n"
                "      El registro se comprueba a sí mismo: la integridad de la base de datos\n"
                "      y sus claves ajenas, la revisión del esquema, las lecturas de cada tira\n"
                "      con su clave, el historial de cada procesadora, y cada tira con su\n"
                "      importación o su alta en el historial de cambios. Una línea por\n"
                "      problema; sale con 0 si está sano y con 6 si no.\n",
                {}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    RecordSession session(in, s);
    auto address = session.Address();
    if (auto* failure = std::get_if<Failure>(&address)) return Fail(s.err, *failure);
    if (auto failure = session.Open()) {
      // An SQLite file that is there but does not open as a record is what
      // the check is for: damaged or foreign, not a database out of reach.
      const DatabaseAddress& a = std::get<DatabaseAddress>(address);
      const bool there = a.kind == DatabaseAddress::Kind::Sqlite && QFileInfo(QString::fromStdString(a.file)).isFile();
      // The store is asked even though it did not open. A PostgreSQL address, a path that is no
      // regular file or a missing record keeps the failure of Open and its code, kExitDatabase; a
      // file that is there becomes kExitRefused.
      if (!there || session.Store().Missing()) return Fail(s.err, *failure);
      s.out << OneLineText(failure->text) << "\n";
      return Fail(s.err, {kExitRefused, "el registro no está sano: no se puede abrir"});
    }
    const RecordCheckReport report = CheckRecord(session.Store());
    // The problems are printed before the error is looked at, so a check that could not read
    // everything still shows what it had found.
    for (const std::string& problem : report.problems) s.out << OneLineText(problem) << "\n";
    if (!report.error.empty()) {
      s.out << OneLineText(report.error) << "\n";
      return Fail(s.err, {kExitRefused, "el registro no está sano: no se pudo leer entero"});
    }
    if (!report.problems.empty()) {
      return Fail(s.err, {kExitRefused, "el registro no está sano: " + std::to_string(report.problems.size()) +
                                            (report.problems.size() == 1 ? " problema" : " problemas")});
    }
    s.out << "El registro está sano: procesadoras " << report.processors << ", tiras comprobadas " << report.strips
          << ".\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() { return std::make_unique<CheckCommand>(); }

}  // namespace densilab
