/*
 * Carries out the `sites` command, which lists, adds or renames the sites of a shared record.
 * WordsTaken tells how many words belong to the command, and Execute reads them by position,
 * checks them, opens the record and then runs the one action asked for. Writes report through a
 * WriteOutcome, reads through the store's Error.
 */
#include <ostream>

#include "record/site_writes.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"
#include "record_cli/record_services.h"

namespace densilab {
namespace {

class SitesCommand : public Command {
 public:
  SitesCommand()
      : Command("sites",
                "  sites list\n"
                "  sites add NOMBRE\n"
                "  sites rename NOMBRE NUEVO\n"
                "      Los centros de un grupo que comparte el registro; cada procesadora es de\n"
                "      uno (véase processors). Un registro sin centros es uno solo, como siempre.\n",
                {"operator"}) {}

 protected:
  // Counts the action itself: "rename A B" takes 3 words, read later as Word(0) to Word(2). A
  // missing or unknown action counts as 1, which leaves Execute to report it.
  std::size_t WordsTaken(const std::vector<std::string>& words) const override {
    if (words.empty()) return 1;
    return words[0] == "add" ? 2 : words[0] == "rename" ? 3 : 1;
  }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    if (action != "list" && action != "add" && action != "rename") {
      return Fail(s.err, {kExitUsage, "sites necesita list, add o rename"});
    }
    if (action == "add" && in.Word(1).empty()) return Fail(s.err, {kExitUsage, "sites add necesita el nombre"});
    if (action == "rename" && (in.Word(1).empty() || in.Word(2).empty())) {
      return Fail(s.err, {kExitUsage, "sites rename necesita el nombre y el nuevo"});
    }
    RecordSession session(in, s);
    // Only add may create the record; list and rename need one that exists.
    if (auto failure = session.Open(action == "add" ? RecordSession::Creates::Yes : RecordSession::Creates::No)) {
      return Fail(s.err, *failure);
    }
    RecordStore& store = session.Store();
    if (action == "list") {
      const std::vector<SiteRecord> sites = store.Sites().All();
      // All() returns just the list, so the error has to be read before an empty result can be
      // taken to mean a record without sites.
      if (!store.Error().empty()) return Fail(s.err, {kExitDatabase, store.Error()});
      if (sites.empty()) s.out << "El registro no tiene centros: es uno solo.\n";
      for (const SiteRecord& site : sites) s.out << OneLineText(site.name) << "\n";
      return kExitInControl;
    }
    if (action == "add") {
      SiteRecord site;
      site.name = in.Word(1);
      if (const WriteOutcome saved = AddSite(store, site); !saved) return Fail(s.err, Unsaved(saved));
      s.out << "Centro añadido: " << OneLineText(site.name) << "\n";
      return kExitInControl;
    }
    // Only rename gets this far: list and add have returned and other actions were refused at the
    // top.
    if (const WriteOutcome saved = RenameSite(store, in.Word(1), in.Word(2)); !saved) {
      return Fail(s.err, Unsaved(saved));
    }
    s.out << "Centro renombrado: " << OneLineText(in.Word(1)) << " → " << OneLineText(in.Word(2)) << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeSitesCommand() { return std::make_unique<SitesCommand>(); }

}  // namespace densilab
