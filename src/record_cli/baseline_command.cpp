/*
 * Suggests, fixes or shows the reference values of one processor. The three actions share one
 * path: the options are checked first, then the record is opened, the processor found and its
 * history loaded. "show" prints that history and stops; the other two turn a choice of strips into
 * ids, the ids into strip records and those into a baseline. "suggest" stops after printing the
 * result, and "set" goes on to save it, so both judge the strips by the same steps.
 */
#include <algorithm>
#include <map>
#include <ostream>

#include "control/record_input.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

void PrintBaseline(std::ostream& out, const Baseline& b) {
  out << "  pasos: velocidad " << b.steps.speed << ", alto " << b.steps.high << ", bajo " << b.steps.low << "\n"
      << "  valores de referencia: base+velo " << ThousandthsToText(b.reference.fog, 3) << ", IV "
      << ThousandthsToText(b.reference.speed, 3) << ", IC " << ThousandthsToText(b.reference.contrast, 3)
      << "\n";
}

int Show(std::ostream& out, const Processor& p, const ProcessorHistory& h) {
  if (h.periods.empty()) out << p.name << ": sin referencia\n";
  // A period has no end of its own in this listing: it lasts until the next one begins, so the
  // last is printed without an end. With first days 2024-01-10 and 2024-03-05, the first line says
  // "desde 2024-01-10 hasta la víspera del 2024-03-05" and the second only "desde 2024-03-05".
  // This relies on h.periods being in order of first day.
  for (std::size_t i = 0; i < h.periods.size(); ++i) {
    const BaselinePeriod& period = h.periods[i];
    out << "Referencia " << h.BaselineNumber(period.record.id) << " desde " << period.baseline.firstDay;
    if (i + 1 < h.periods.size()) out << " hasta la víspera del " << h.periods[i + 1].baseline.firstDay;
    out << " (" << period.record.stripIds.size() << " tiras)\n";
    if (!period.record.reason.empty()) out << "  motivo: " << OneLineText(period.record.reason) << "\n";
    PrintBaseline(out, period.baseline);
    for (const ControlPeriod::Shift& shift : period.shifts) {
      out << "  cruce de lote del " << shift.day << ": base+velo " << Signed(shift.by.fog, 3) << ", IV "
          << Signed(shift.by.speed, 3) << ", IC " << Signed(shift.by.contrast, 3) << "\n";
    }
  }
  // Problems of the history are shown as warnings and do not change the exit code, nor does having
  // no baseline at all.
  for (const std::string& problem : h.problems) out << "Aviso: " << problem << "\n";
  return kExitInControl;
}

// The strips "baseline set" was told to take: exactly one of --strips,
// --from/--to and --suggested, read before the record is opened.
struct Choice {
  bool suggested = false;
  std::vector<RecordId> ids;  // --strips
  std::string from, to;       // --from, --to
};

std::variant<Choice, Failure> ChoiceOf(const CommandInput& in) {
  // --from and --to count together as one way of choosing. "--from A --to B" gives 1 and passes,
  // "--strips 3 --from A" gives 2, and no option at all gives 0; the last two are refused.
  const int choices = int(in.Has("strips")) + int(in.Has("suggested")) + int(in.Has("from") || in.Has("to"));
  if (choices != 1) {
    return Failure{kExitUsage, "elija las tiras de una sola manera: --strips, --from y --to, o --suggested"};
  }
  Choice choice;
  choice.suggested = in.Has("suggested");
  if (in.Has("strips")) {
    IdsParse parsed = ParseIds("strips", in.Value("strips"));
    if (parsed.failure) return *parsed.failure;
    choice.ids = parsed.ids;
  } else if (!choice.suggested) {
    // One of the two days is enough to arrive here, and DayOption then fails for the absent one,
    // so a range needs both ends.
    auto from = DayOption(in, "from");
    if (auto* failure = std::get_if<Failure>(&from)) return *failure;
    auto to = DayOption(in, "to");
    if (auto* failure = std::get_if<Failure>(&to)) return *failure;
    choice.from = std::get<std::string>(from);
    choice.to = std::get<std::string>(to);
  }
  return choice;
}

std::vector<RecordId> ChosenIds(const Choice& choice, const ProcessorHistory& h) {
  if (choice.suggested) return SuggestBaselineStrips(h.strips, h.events);
  // An empty list stands for "chosen by days". That holds because ParseIds reports a failure
  // instead of an empty list, so --strips cannot fall through to the day range.
  if (!choice.ids.empty()) return choice.ids;
  return BaselineStripsOfDays(h.strips, choice.from, choice.to);
}

class BaselineCommand : public Command {
 public:
  BaselineCommand()
      : Command("baseline",
                "  baseline suggest --processor NOMBRE\n"
                "      Muestra las tiras sugeridas para una referencia y lo que daría.\n"
                "  baseline set --processor NOMBRE (--strips IDS | --from DÍA --to DÍA | --suggested)\n"
                "               [--reason MOTIVO]\n"
                "      Fija una referencia nueva con al menos 5 tiras de 5 días distintos; el\n"
                "      motivo (p. ej. \"química nueva\") se guarda con ella.\n"
                "  baseline show --processor NOMBRE\n"
                "      Muestra las referencias, su motivo, sus pasos, sus valores y sus cruces.\n",
                {"processor", "strips", "from", "to", "suggested", "reason", "operator"}) {}

 protected:
  // The one word is the action. Run refuses a second word, while a missing one reaches Execute as
  // an empty string and fails the test of the action there.
  std::size_t WordsTaken(const std::vector<std::string>&) const override { return 1; }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    if (action != "suggest" && action != "set" && action != "show") {
      return Fail(s.err, {kExitUsage, "baseline necesita suggest, set o show"});
    }
    // The parser accepts the options of all three actions, since they belong to one command, so
    // those that only "set" uses are turned away here. Otherwise "baseline show --strips 3" would
    // run and ignore the strips.
    if (action != "set") {
      for (const char* option : {"strips", "from", "to", "suggested", "reason", "operator"}) {
        if (in.Has(option)) {
          return Fail(s.err, {kExitUsage, "baseline " + action + " no admite --" + option});
        }
      }
    }
    if (auto failure = RecordSession::NeedsProcessor(in)) return Fail(s.err, *failure);
    Choice choice{true, {}, {}, {}};  // "suggest": the suggested strips
    if (action == "set") {
      auto chosen = ChoiceOf(in);
      if (auto* failure = std::get_if<Failure>(&chosen)) return Fail(s.err, *failure);
      choice = std::get<Choice>(chosen);
    }
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    auto named = session.NamedProcessor();
    if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
    const Processor p = std::get<Processor>(named);
    auto loaded = session.History(p);
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
    const ProcessorHistory& h = std::get<ProcessorHistory>(loaded);
    if (action == "show") return Show(s.out, p, h);

    const std::vector<RecordId> ids = ChosenIds(choice, h);
    std::vector<StripRecord> chosen;
    // The ids are looked up among this processor's strips only, so a number that belongs to
    // another processor, or to none, is refused. The strips keep the order of the ids.
    for (RecordId id : ids) {
      const auto found = std::find_if(h.strips.begin(), h.strips.end(),
                                      [id](const StripRecord& strip) { return strip.id == id; });
      if (found == h.strips.end()) {
        return Fail(s.err, {kExitRefused, "la tira " + std::to_string(id) + " no es de " + p.name});
      }
      chosen.push_back(*found);
    }
    // A non-empty text is a refusal. It is asked for before the baseline is computed, so nothing
    // has been printed or written when it applies.
    if (std::string refusal = SetAsideBaselineStripRefusal(chosen); !refusal.empty()) {
      return Fail(s.err, {kExitRefused, refusal});
    }
    const BaselineOutcome outcome = BaselineFromStrips(chosen, p.settings);
    // The strips are printed before the outcome is tested, so a refused baseline still shows which
    // strips it was tried with.
    s.out << (action == "suggest" ? "Tiras sugeridas:" : "Tiras:");
    for (const StripRecord& strip : chosen) s.out << " " << strip.id << " (" << strip.Day() << ")";
    s.out << "\n";
    if (!outcome.baseline) return Fail(s.err, {kExitRefused, "referencia no válida: " + outcome.refusal});
    PrintBaseline(s.out, *outcome.baseline);
    // Up to here nothing has been written; everything below belongs to "set" alone.
    if (action == "suggest") return kExitInControl;

    // The id is left alone here: the lookup of the baseline's number further down relies on
    // SaveBaseline having filled it in.
    BaselineRecord record;
    record.processorId = p.id;
    record.stripIds = ids;
    // Without --reason this is empty, and "baseline show" then leaves out the line of the motive.
    record.reason = in.Value("reason");
    if (const WriteOutcome saved = SaveBaseline(session.Store(), record); !saved) {
      return Fail(s.err, Unsaved(saved));
    }
    // Its number among the processor's baselines, as every view shows it;
    // saved already, a failed read only leaves the number out.
    const std::map<RecordId, int> numbers = BaselineNumbers(session.Store().Baselines().Of(p.id), h.strips);
    const auto number = numbers.find(record.id);
    s.out << "Referencia " << (number == numbers.end() ? "" : std::to_string(number->second) + " ")
          << "guardada; se aplica desde el " << outcome.baseline->firstDay << ".\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeBaselineCommand() { return std::make_unique<BaselineCommand>(); }

}  // namespace densilab
