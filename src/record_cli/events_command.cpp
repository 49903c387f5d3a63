/*
 * Lists a processor's events or adds one to its record. Adding runs in two stages: everything
 * typed is checked first, and only then is the record opened, the processor found and the event
 * saved. A film crossover takes an extra step between finding the processor and saving: its strips
 * are paired against the processor's history, and the resulting shift of the reference is printed.
 * Both actions identify events by numbers worked out from the processor's full list of events, not
 * by their record ids.
 */
#include <map>
#include <ostream>

#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

int List(std::ostream& out, std::ostream& err, RecordSession& session, const Processor& p) {
  const std::vector<EventRecord> events = session.Store().Events().Of(p.id);
  // The read returns a plain list, so the store's error text is what tells a failed read from a
  // processor without events; the latter prints nothing and exits with 0.
  if (!session.Store().Error().empty()) return Fail(err, {kExitDatabase, session.Store().Error()});
  // By the processor's own numbers, as the charts' tags show them.
  const std::map<RecordId, int> numbers = EventNumbers(events);
  for (const EventRecord& e : events) {
    // at() throws for an id it does not hold, so the numbers have to come from this same list of
    // events.
    out << numbers.at(e.id) << "  " << e.at << "  " << EventKindText(e.kind);
    // The text is free, so it goes through OneLineText to keep each event on one output line.
    if (!e.text.empty()) out << ": " << OneLineText(e.text);
    out << "\n";
  }
  return kExitInControl;
}

class EventsCommand : public Command {
 public:
  EventsCommand()
      : Command("events",
                "  events add --processor NOMBRE --kind TIPO --date FECHA [--text TEXTO]\n"
                "             [--old IDS --new IDS]\n"
                "      TIPO: recarga, quimica, pelicula, cruce, mantenimiento, otro. Un cruce\n"
                "      de lote de película necesita las tiras del lote antiguo (--old) y del\n"
                "      nuevo (--new), al menos 5 parejas de 5 días distintos.\n"
                "  events list --processor NOMBRE\n",
                {"processor", "kind", "date", "text", "old", "new", "operator"}) {}

 protected:
  // Only the action, add or list, is taken as a word of the command; everything else comes in
  // options.
  std::size_t WordsTaken(const std::vector<std::string>&) const override { return 1; }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    if (action != "add" && action != "list") return Fail(s.err, {kExitUsage, "events necesita add o list"});
    if (auto failure = RecordSession::NeedsProcessor(in)) return Fail(s.err, *failure);
    if (action == "list") {
      RecordSession session(in, s);
      if (auto failure = session.Open()) return Fail(s.err, *failure);
      auto named = session.NamedProcessor();
      if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
      return List(s.out, s.err, session, std::get<Processor>(named));
    }
    // What was typed first: a usage error never waits for the record.
    EventRecord event;
    const auto kind = EventKindFromCode(in.Value("kind"));
    if (!kind) {
      return Fail(s.err, {kExitUsage, "--kind ha de ser recarga, quimica, pelicula, cruce, mantenimiento u otro"});
    }
    event.kind = *kind;
    auto at = TimeOption(in, "date");
    if (auto* failure = std::get_if<Failure>(&at)) return Fail(s.err, *failure);
    event.at = std::get<std::string>(at);
    event.text = in.Value("text");
    IdsParse oldIds, newIds;
    // The two lists of strips are read only for a crossover. Only their form is checked here;
    // whether the strips suit the crossover is decided by PlanCrossover once the history is
    // loaded.
    if (event.kind == EventKind::FilmCrossover) {
      if (!in.Has("old") || !in.Has("new")) {
        return Fail(s.err, {kExitUsage, "un cruce necesita --old y --new con las tiras de cada lote"});
      }
      oldIds = ParseIds("old", in.Value("old"));
      if (oldIds.failure) return Fail(s.err, *oldIds.failure);
      newIds = ParseIds("new", in.Value("new"));
      if (newIds.failure) return Fail(s.err, *newIds.failure);
    }
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    auto named = session.NamedProcessor();
    if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
    const Processor p = std::get<Processor>(named);
    event.processorId = p.id;
    if (event.kind == EventKind::FilmCrossover) {
      auto loaded = session.History(p);
      if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
      // The first ten characters of the time are its day: 2024-03-05T14:30 gives 2024-03-05.
      const std::string day = event.at.substr(0, 10);
      const CrossoverPlan plan = PlanCrossover(std::get<ProcessorHistory>(loaded), day, oldIds.ids, newIds.ids);
      // A refusal leaves before SaveEvent, so nothing is stored. plan.period is dereferenced
      // further down, which is valid only once this check has passed.
      if (!plan.refusal.empty()) {
        return Fail(s.err, {kExitRefused, (plan.shiftRefused ? "cruce no válido: " : "") + plan.refusal});
      }
      event.crossoverPairs = plan.pairs;
      // The shift is shown with three decimals because the values are thousandths: with the
      // default of two, a shift of 0.004 would lose its only digit.
      s.out << "Desplaza la referencia " << std::get<ProcessorHistory>(loaded).BaselineNumber(plan.period->record.id)
            << " desde el " << day << ": base+velo "
            << Signed(plan.shift.fog, 3) << ", IV " << Signed(plan.shift.speed, 3) << ", IC "
            << Signed(plan.shift.contrast, 3) << "\n";
    }
    // Nothing in this method assigns event.id, so the lookup by id below depends on SaveEvent
    // leaving the new id in event.
    if (const WriteOutcome saved = SaveEvent(session.Store(), event); !saved) return Fail(s.err, Unsaved(saved));
    // Saved already: a failed read only leaves its number out.
    const std::map<RecordId, int> numbers = EventNumbers(session.Store().Events().Of(p.id));
    const auto number = numbers.find(event.id);
    // With number 3 the line begins "Suceso 3 guardado"; without one it begins "Suceso guardado",
    // and the command still succeeds because the event is stored.
    s.out << "Suceso " << (number == numbers.end() ? "" : std::to_string(number->second) + " ") << "guardado: " << event.at << " " << EventKindText(event.kind) << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeEventsCommand() { return std::make_unique<EventsCommand>(); }

}  // namespace densilab
