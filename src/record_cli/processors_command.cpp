/*
 * Lists the processors with their settings, or adds one or changes an existing one. Execute first
 * checks the action, the working days, the rules and the name, and opens the record after that.
 * For add and set it then builds a whole Processor in memory, laying the given options over a
 * default or stored one, and saves it with a single SaveProcessor call. A refusal before that call
 * therefore leaves the stored processors as they were.
 */
#include <array>
#include <optional>
#include <ostream>

#include "control/control.h"
#include "control/record_input.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

// Prints one heading per site and one line per processor under it. Stored names and locations are
// escaped, so each processor keeps to its line.
void List(std::ostream& out, const std::vector<SiteGroup>& groups) {
  for (const SiteGroup& group : groups) {
    // A group with an empty site gets no heading; its processors are printed straight away.
    if (!group.site.empty()) out << OneLineText(SiteHeading(group.site)) << "\n";
    for (const Processor& p : group.processors) {
    const ControlSettings& c = p.settings;
    out << OneLineText(p.name) << (p.location.empty() ? "" : " (" + OneLineText(p.location) + ")")
        << ": velocidad " << ThousandthsToText(c.speedTarget, 3) << ", alto "
        << ThousandthsToText(c.highTarget, 3) << ", bajo " << ThousandthsToText(c.lowTarget, 3) << "; límites "
        << ThousandthsToText(c.warningLimit, 3) << " / " << ThousandthsToText(c.actionLimit, 3)
        << ", base+velo " << ThousandthsToText(c.fogLimit, 3) << "; días de trabajo " << p.workingDays.Code()
        << "; reglas " << (RunRulesCode(c.runRules).empty() ? "ninguna" : RunRulesCode(c.runRules)) << "\n";
    }
  }
}

// The command object holds no state between runs: the constructor gives the base class the name,
// the help text and the accepted options, and Execute works from the input and services passed to
// it.
class ProcessorsCommand : public Command {
 public:
  ProcessorsCommand()
      : Command("processors",
                "  processors list [--site CENTRO]\n"
                "  processors add|set NOMBRE [--site CENTRO] [--location T] [--film T] [--chemistry T]\n"
                "             [--notes T] [--speed-target D] [--high-target D] [--low-target D]\n"
                "             [--warning-limit D] [--action-limit D] [--fog-limit D]\n"
                "             [--working-days DÍAS] [--rules REGLAS]\n"
                "      Por omisión: velocidad 1.20, alto 2.20, bajo 0.45; atención más allá\n"
                "      de 0.10, fuera de control más allá de 0.15, base+velo 0.03 por encima;\n"
                "      trabaja de lunes a viernes (12345: 1 lunes ... 7 domingo), los días\n"
                "      que necesita su tira; reglas de tendencia 123.\n"
                "      Reglas (--rules, cada cifra una vez): 1 cuatro tiras seguidas en aumento o\n"
                "      en descenso; 2 siete seguidas del mismo lado del centro; 3 dos de tres\n"
                "      más allá de la atención del mismo lado; 4 seis seguidas en aumento o en\n"
                "      descenso. Una tendencia se marca, pero no cambia el código de salida.\n",
                {"site", "location", "film", "chemistry", "notes", "speed-target", "high-target", "low-target",
                 "warning-limit", "action-limit", "fog-limit", "working-days", "rules", "operator"}) {}

 protected:
  // "list" alone; "add" and "set" with the name.
  std::size_t WordsTaken(const std::vector<std::string>& words) const override {
    // The number of plain words that belong to the command: "add Sala1" takes 2, "list" takes 1.
    // No words or an unknown action also give 1, and Execute then refuses the action with its own
    // message.
    return !words.empty() && (words[0] == "add" || words[0] == "set") ? 2 : 1;
  }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    if (action != "list" && action != "add" && action != "set") {
      return Fail(s.err, {kExitUsage, "processors necesita list, add o set"});
    }
    // Stays empty when --working-days is not given, which later means leaving the processor's days
    // alone; a plain WorkingDays could not tell "not given" from a value.
    std::optional<WorkingDays> workingDays;
    if (in.Has("working-days")) {
      workingDays = WorkingDays::FromCode(in.Value("working-days"));
      // No day at all is taken for a slip, not for a processor that never works.
      if (!workingDays || workingDays->Code().empty()) {
        return Fail(s.err, {kExitUsage, "--working-days necesita los días que trabaja, cada uno una vez, del 1 "
                                        "(lunes) al 7 (domingo), por ejemplo 12345: " +
                                            ShownValue(in.Value("working-days"))});
      }
    }
    // One flag per trend rule, empty when --rules is not given. A code that does not parse is
    // refused here; there is no separate refusal of an empty set as there is for the days, and
    // List shows such a set as "ninguna".
    std::optional<std::array<bool, 4>> rules;
    if (in.Has("rules")) {
      rules = RunRulesFromCode(in.Value("rules"));
      if (!rules) {
        return Fail(s.err, {kExitUsage, "--rules necesita las reglas en vigor, cada una una vez, del 1 al 4, "
                                        "por ejemplo 123: " +
                                            ShownValue(in.Value("rules"))});
      }
    }
    // Checked before the session opens, because opening for add may create a record, and a
    // forgotten name should not leave a new one behind.
    const std::string name = in.Word(1);
    if (action != "list" && name.empty()) {
      return Fail(s.err, {kExitUsage, "processors " + action + " necesita el nombre"});
    }
    RecordSession session(in, s);
    // Only a new processor may start a record.
    if (auto failure = session.Open(action == "add" ? RecordSession::Creates::Yes : RecordSession::Creates::No)) {
      return Fail(s.err, *failure);
    }
    RecordStore& store = session.Store();
    if (action == "list") {
      // The groups come from the session, which may fail here, so the variant is tested before
      // std::get takes the groups out of it.
      auto groups = session.ChosenGroups();
      if (auto* failure = std::get_if<Failure>(&groups)) return Fail(s.err, *failure);
      List(s.out, std::get<std::vector<SiteGroup>>(groups));
      return kExitInControl;
    }
    std::optional<Processor> existing = store.Processors().Find(name);
    // Must come before the two tests on existing: a failed lookup also leaves it empty, and add
    // would take that for a free name while set would report a missing processor.
    if (!store.Error().empty()) return Fail(s.err, {kExitDatabase, store.Error()});
    if (action == "add" && existing) return Fail(s.err, {kExitRefused, "ya hay una procesadora llamada " + ShownValue(name)});
    if (action == "set" && !existing) {
      return Fail(s.err, {kExitRefused, "no hay ninguna procesadora llamada " + ShownValue(name)});
    }
    // Set starts from the stored processor, so its id and each option not given keep their values;
    // add starts from Processor's own defaults.
    Processor p = existing.value_or(Processor{});
    p.name = name;
    // Pairs each option with the field of p it fills. The pointers lead into the local p, so p has
    // to outlive the table and stay in place while the loop writes through it.
    const std::pair<const char*, std::string*> texts[] = {
        {"location", &p.location}, {"film", &p.film}, {"chemistry", &p.chemistry}, {"notes", &p.notes}};
    for (const auto& [option, field] : texts) {
      // Tests whether the option was given, not whether it has text: an empty value given on
      // purpose replaces the stored text, while an option left out keeps it.
      if (in.Has(option)) *field = in.Value(option);
    }
    const std::pair<const char*, Thousandths*> numbers[] = {
        {"speed-target", &p.settings.speedTarget}, {"high-target", &p.settings.highTarget},
        {"low-target", &p.settings.lowTarget},     {"warning-limit", &p.settings.warningLimit},
        {"action-limit", &p.settings.actionLimit}, {"fog-limit", &p.settings.fogLimit}};
    for (const auto& [option, field] : numbers) {
      // A setting left out keeps what p already holds. One bad density ends the command even if
      // earlier ones were already copied, since those went only into the local p.
      if (!in.Has(option)) continue;
      const auto value = ParseDensitySetting(in.Value(option));
      if (!value) {
        return Fail(s.err, {kExitUsage, "--" + std::string(option) + " necesita una densidad de 0.001 a 9.999"});
      }
      *field = *value;
    }
    // The record refers to a site by id, so the name is looked up in the open session; an unknown
    // or failed lookup returns before anything is saved.
    if (in.Has("site")) {
      auto site = session.NamedSite(in.Value("site"));
      if (auto* failure = std::get_if<Failure>(&site)) return Fail(s.err, *failure);
      p.siteId = std::get<SiteRecord>(site).id;
    }
    if (workingDays) p.workingDays = *workingDays;
    if (rules) p.settings.runRules = *rules;
    // The one write of add and set. The outcome converts to false when the processor was not
    // stored, and Unsaved turns it into the message and exit code.
    if (const WriteOutcome saved = SaveProcessor(store, p); !saved) return Fail(s.err, Unsaved(saved));
    s.out << "Procesadora " << OneLineText(p.name) << (action == "add" ? " añadida" : " guardada") << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeProcessorsCommand() { return std::make_unique<ProcessorsCommand>(); }

}  // namespace densilab
