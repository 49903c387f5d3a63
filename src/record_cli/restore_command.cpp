/*
 * Turns a backup copy into a SQLite record under another name. Execute requires both file names,
 * leaves the work to RestoreRecord, and reports its reason on refusal or the number of strips on
 * success. No RecordSession is opened, since the files come from --from and --to.
 */
#include <ostream>

#include "record/record_restore.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

class RestoreCommand : public Command {
 public:
  RestoreCommand()
      : Command("restore",
                "  restore --from COPIA --to ARCHIVO\n"
                "      Una copia de seguridad, comprobada, pasa a ser un registro SQLite con\n"
                "      otro nombre; nunca sobre un archivo que ya existe. Una copia dañada,\n"
                "      de una versión más nueva o que no es un registro se rechaza.\n",
                {"from", "to"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    // An option given with an empty value counts as missing; --from is tested first, so it is the
    // one named when both are absent.
    for (const char* option : {"from", "to"}) {
      if (!in.Has(option) || in.Value(option).empty()) {
        return Fail(s.err, {kExitUsage, std::string("falta --") + option + " ARCHIVO"});
      }
    }
    const RestoreOutcome outcome = RestoreRecord(in.Value("from"), in.Value("to"));
    if (!outcome.done) return Fail(s.err, {kExitRefused, outcome.reason});
    // Looked up with find because the counts may have no "strips" entry; 0 is printed then.
    const auto strips = outcome.counts.find("strips");
    s.out << "Registro recuperado en " << in.Value("to") << ", comprobado: "
          << (strips == outcome.counts.end() ? 0 : strips->second) << " tiras. Ábralo con --db "
          << in.Value("to") << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeRestoreCommand() { return std::make_unique<RestoreCommand>(); }

}  // namespace densilab
