/*
 * Carries out the `roles` command: setup prepares the record's roles through SetUpRoles, and
 * add-user gives a PostgreSQL user one of them through AddRoleUser. Execute checks the action and
 * its options first and opens the record only when they fit together, so a usage error never
 * touches the database. Each failure goes to s.err through Fail, whose result becomes the exit
 * code.
 */
#include <ostream>

#include "record/record_roles.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"
#include "record_cli/record_services.h"

namespace densilab {
namespace {

class RolesCommand : public Command {
 public:
  RolesCommand()
      : Command("roles",
                "  roles setup\n"
                "      En un registro PostgreSQL, los papeles que el propio servidor hace\n"
                "      cumplir: un técnico por centro, el revisor y el administrador, con sus\n"
                "      permisos y reglas de acceso en cada tabla. Puede repetirse (después de\n"
                "      añadir centros o de poner al día el programa). Lo ejecuta el dueño de\n"
                "      las tablas, si puede crear papeles. Un registro SQLite no tiene papeles.\n"
                "  roles add-user --user USUARIO --role tecnico|revisor|administrador\n"
                "             [--site CENTRO]\n"
                "      Da a un usuario de PostgreSQL su papel; el técnico, el de su centro.\n",
                {"user", "role", "site", "operator"}) {}

 protected:
  std::size_t WordsTaken(const std::vector<std::string>&) const override { return 1; }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    if (action != "setup" && action != "add-user") return Fail(s.err, {kExitUsage, "roles necesita setup o add-user"});
    // Filled only for add-user, where an unknown code returns at once. The dereference at
    // AddRoleUser relies on that, since setup returns before reaching it.
    std::optional<RecordRole> role;
    if (action == "add-user") {
      if (!in.Has("user")) return Fail(s.err, {kExitUsage, "falta --user USUARIO"});
      if (!in.Has("role")) return Fail(s.err, {kExitUsage, "falta --role tecnico|revisor|administrador"});
      role = RecordRoleFromCode(in.Value("role"));
      if (!role) {
        return Fail(s.err, {kExitUsage, "--role necesita tecnico, revisor o administrador: " +
                                            ShownValue(in.Value("role"))});
      }
    } else if (in.Has("user") || in.Has("role") || in.Has("site")) {
      return Fail(s.err, {kExitUsage, "roles setup no lleva --user, --role ni --site"});
    }
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    RecordStore& store = session.Store();
    if (action == "setup") {
      std::vector<std::string> made;
      // SetUpRoles fills `made` with the names listed after "nuevos:". When it stays empty, as a
      // repeated setup may leave it, the line ends after "preparados".
      if (const WriteOutcome set = SetUpRoles(store, &made); !set) return Fail(s.err, Unsaved(set));
      s.out << "Papeles del registro preparados";
      if (!made.empty()) {
        s.out << "; nuevos:";
        for (std::size_t i = 0; i < made.size(); ++i) s.out << (i == 0 ? " " : ", ") << OneLineText(made[i]);
      }
      s.out << "\n";
      return kExitInControl;
    }
    const std::string user = in.Value("user");
    // Whether this role needs or allows a site is not decided here: both values go to AddRoleUser,
    // and a refusal comes back in the outcome.
    if (const WriteOutcome added = AddRoleUser(store, user, *role, in.Value("site")); !added) {
      return Fail(s.err, Unsaved(added));
    }
    // The role is printed as typed because RecordRoleFromCode has already accepted it; the user
    // and site are free text and go through OneLineText.
    s.out << "El usuario " << OneLineText(user) << " es ahora " << in.Value("role")
          << (in.Has("site") ? " de " + OneLineText(in.Value("site")) : "") << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeRolesCommand() { return std::make_unique<RolesCommand>(); }

}  // namespace densilab
