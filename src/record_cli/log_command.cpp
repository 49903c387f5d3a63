/*
 * Prints the stored change history, one output line per change, optionally narrowed to one
 * processor and a range of days. Execute settles the range before it opens the record, then turns
 * the processor's name into an id, reads the processors' names into a map and asks the change log
 * for the matching entries. The log refers to processors by id, so the map is what puts names on
 * the lines.
 */
#include <map>
#include <ostream>

#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

// «text»: an empty value stays visible, on the line's one line.
std::string Quoted(const std::string& value) { return "«" + OneLineText(value) + "»"; }

class LogCommand : public Command {
 public:
  LogCommand()
      : Command("log",
                "  log [--processor NOMBRE] [--from DÍA] [--to DÍA]\n"
                "      El historial de cambios, del más antiguo al más reciente: fecha,\n"
                "      quién (y su rol en PostgreSQL), procesadora, qué, el campo y\n"
                "      «antes» → «después».\n",
                {"processor", "from", "to"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    auto range = OptionalDayRange(in);  // empty days: unbounded
    if (auto* failure = std::get_if<Failure>(&range)) return Fail(s.err, *failure);
    const auto& [from, to] = std::get<DayRange>(range);
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    RecordStore& store = session.Store();
    // Stays 0 without --processor and is then handed to the change log as its processor filter.
    RecordId only = 0;
    if (in.Has("processor")) {
      auto named = session.NamedProcessor();
      if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
      only = std::get<Processor>(named).id;
    }
    std::map<RecordId, std::string> names;
    for (const Processor& p : store.Processors().All()) names[p.id] = p.name;
    // All() returns its rows without a status, so a failed read shows only in Error(); unchecked,
    // it would pass for a record with no processors.
    if (!store.Error().empty()) return Fail(s.err, {kExitDatabase, store.Error()});
    const std::vector<ChangeRecord> changes = store.ChangeLog().Of(only, from, to);
    if (!store.Error().empty()) return Fail(s.err, {kExitDatabase, store.Error()});
    for (const ChangeRecord& c : changes) {
      s.out << c.at << "  " << OneLineText(c.who) << (c.role.empty() ? "" : " (" + OneLineText(c.role) + ")")
            << "  ";
      // An entry with id 0 shows "-"; an id the map does not hold, say 7, is still listed, as
      // "procesadora 7".
      if (c.processorId == 0) {
        s.out << "-";
      } else if (const auto name = names.find(c.processorId); name != names.end()) {
        s.out << OneLineText(name->second);
      } else {
        s.out << "procesadora " << c.processorId;
      }
      s.out << "  " << OneLineText(c.subject) << "  " << OneLineText(c.field) << ": " << Quoted(c.oldValue)
            << " → " << Quoted(c.newValue) << "\n";
    }
    if (changes.empty()) s.out << "Ningún cambio registrado.\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeLogCommand() { return std::make_unique<LogCommand>(); }

}  // namespace densilab
