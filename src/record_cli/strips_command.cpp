/*
 * Carries out the `strips` command in two branches: without an action word it lists a processor's
 * strips, and with one it shows or changes a single strip. Options are checked before the record
 * is opened, by FilterOf for the list and by EditOf for one strip. List and ShowOne read a loaded
 * ProcessorHistory, whose strips and controls share one index, and both take their marks from
 * FlagsCell. Changes go through the record's write functions, and ApplyEdit turns their outcome
 * into a message or a failure.
 */
#include <QString>
#include <ostream>

#include "control/qc_log.h"
#include "control/strip_causes.h"
#include "control/strip_filter.h"
#include "record/causes_table_load.h"
#include "record/strip_edits.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"
#include "record_cli/text_table.h"
#include "record_report/report_dates.h"

namespace densilab {
namespace {

// The status column: the level of its worst index, or why it has none.
std::string StatusCell(const std::optional<StripControl>& control) {
  if (!control) return "sin referencia";
  // Tested before Worst, so a strip set aside shows that and not the level its indexes would give.
  if (control->excluded) return "apartada";
  return LevelText(control->Worst());
}

// "0.200 +0.01": the value and its difference from the reference.
std::string IndexCell(const std::optional<StripControl>& control, const IndexControl StripControl::*index) {
  if (!control) return "-";
  // The pointer to member picks the index, which lets one function fill the three columns.
  const IndexControl& c = (*control).*index;
  return ThousandthsToText(c.value, 3) + " " + Signed(c.difference);
}

// What marks the strip: the run rule that fired on each index, why it is set
// aside, the crossover batch it was named in, and its corrective action.
std::string FlagsCell(const StripRecord& strip, const std::optional<StripControl>& control,
                      const StripAction* action) {
  std::vector<std::string> flags;
  if (control) {
    const std::pair<const char*, const IndexControl*> indexes[] = {
        {"base+velo", &control->fog}, {"IV", &control->speed}, {"IC", &control->contrast}};
    for (const auto& [label, index] : indexes) {
      // The text of a rule takes the place of the plain trend mark. With rule X on the first index
      // and only endsTrend on the second, the cell reads "base+velo X; IV tendencia".
      if (!index->rule.empty()) {
        flags.push_back(std::string(label) + " " + OneLineText(index->rule));
      } else if (index->endsTrend) {
        flags.push_back(std::string(label) + " tendencia");
      }
    }
    if (control->batch != Batch::None) flags.push_back(BatchText(control->batch));
  }
  // Read from the strip and not from its control, so the reason appears even when the strip has no
  // control.
  if (strip.Excluded()) flags.push_back("apartada: " + OneLineText(strip.exclusion));
  // Both a null action and an action with an empty text leave no mark, which keeps empty items out
  // of the joined cell.
  if (action) {
    if (std::string text = ActionText(*action); !text.empty()) flags.push_back(std::move(text));
  }
  std::string joined;
  for (const std::string& flag : flags) joined += (joined.empty() ? "" : "; ") + flag;
  return joined;
}

// "22/12/2026 08:15" from the record's "2026-12-22T08:15:00", as status
// and the report show it.
std::string TimeCell(const std::string& takenAt) { return ReportMinute(takenAt).toStdString(); }

// The list's filter options, each a criterion of StripFilter.
const char* const kFilterOptions[] = {"attention", "needs-action", "without-note", "flagged",
                                      "set-aside",  "read-by",      "note-has"};

// Turns the options into a filter, or into a usage failure when a text option is blank. A new
// criterion has to be added here, in kFilterOptions, which the actions on one strip refuse, and in
// the options the constructor accepts.
std::variant<StripFilter, Failure> FilterOf(const CommandInput& in) {
  StripFilter filter;
  filter.attention = in.Has("attention");
  filter.needsAction = in.Has("needs-action");
  filter.withoutNote = in.Has("without-note");
  filter.flagged = in.Has("flagged");
  filter.setAside = in.Has("set-aside");
  // Each pair ties an option to the filter field it fills, so both texts share the same check.
  for (const auto& [option, text] : {std::pair{"read-by", &filter.operatorName}, std::pair{"note-has", &filter.noteText}}) {
    if (!in.Has(option)) continue;
    *text = in.Value(option);
    // Trimming serves only this test: "  " is refused, while " Ana " is stored with its spaces.
    if (QString::fromStdString(*text).trimmed().isEmpty()) {
      return Failure{kExitUsage, "--" + std::string(option) + " necesita un texto"};
    }
  }
  return filter;
}

// The strips of the days from..to (either empty: no bound) that pass the
// filter, one row each under a header, the note last so a long one breaks
// no column; filtered, how many of the days' strips it kept.
void List(std::ostream& out, const ProcessorHistory& h, const std::string& from, const std::string& to,
          const StripFilter& filter) {
  const std::vector<StripAction> actions = CorrectiveActions(h);
  // One entry for each strip of the whole history, before the day range is applied, so it is read
  // with the same i as h.strips.
  const std::vector<bool> passing = StripsPassing(h, filter);
  TextTable table;
  table.AddRow({"Tira", "Fecha y hora", "Base+velo", "IV", "IC", "Estado", "Marcas", "Operador", "Nota"});
  std::size_t ofDays = 0;
  for (std::size_t i = 0; i < h.strips.size(); ++i) {
    const StripRecord& strip = h.strips[i];
    // Days are compared as text, which follows the calendar only while both sides are written year
    // first, as in "2026-12-22". Both ends belong to the range: from 2026-12-01 to 2026-12-31
    // keeps strips of either day.
    if ((!from.empty() && strip.Day() < from) || (!to.empty() && strip.Day() > to)) continue;
    // Counted before the filter, because the closing line compares the rows shown with the strips
    // of those days.
    ++ofDays;
    if (!passing[i]) continue;
    const std::optional<StripControl>& control = h.control[i];
    table.AddRow({std::to_string(strip.id), TimeCell(strip.takenAt), IndexCell(control, &StripControl::fog),
                  IndexCell(control, &StripControl::speed), IndexCell(control, &StripControl::contrast),
                  StatusCell(control), FlagsCell(strip, control, i < actions.size() ? &actions[i] : nullptr),
                  OneLineText(strip.operatorName), OneLineText(strip.note)});
  }
  // No strips in the range is told apart from strips that all fail the filter, which is reported
  // further down.
  if (ofDays == 0) {
    out << (from.empty() && to.empty() ? "Ninguna tira.\n" : "Ninguna tira en esos días.\n");
    return;
  }
  // The header is a row too: a table of 4 rows shows 3 strips.
  const std::size_t shown = table.Rows() - 1;
  if (shown > 0) table.Write(out);
  // Without a filter the table speaks for itself; the count is printed only when a filter may have
  // left strips out.
  if (filter.Empty()) return;
  if (shown == 0) {
    out << "Ninguna de las " << ofDays << " tiras cumple el filtro.\n";
  } else {
    // The noun follows the total and not the rows shown: "1 de 1 tira", but "1 de 10 tiras".
    out << shown << " de " << ofDays << (ofDays == 1 ? " tira\n" : " tiras\n");
  }
}

// One strip whole: its readings, indices, status, marks, note and, when it
// needs an action or a rule flagged it, the likely causes of its pattern.
void ShowOne(std::ostream& out, std::ostream& err, const ProcessorHistory& h, std::size_t i,
             const std::string& causesFile) {
  // The caller passes a position in h.strips, not a strip number; it also selects the control, the
  // action and the causes.
  const StripRecord& strip = h.strips[i];
  const std::optional<StripControl>& control = h.control[i];
  const std::vector<StripAction> actions = CorrectiveActions(h);
  out << "Tira " << strip.id << " de " << h.processor.name << ": " << TimeCell(strip.takenAt) << ", "
      << OneLineText(strip.sourceFile) << "\n";
  out << "Lecturas:";
  for (std::size_t r = 0; r < strip.readings.size(); ++r) {
    // Seven readings a line, numbered from 1: r = 0 and r = 7 start new lines, with readings 1 and
    // 8.
    out << (r % 7 == 0 ? "\n  " : "  ") << (r + 1) << ": " << OneLineText(strip.readings[r]);
  }
  out << "\n";
  // A strip without a control has nothing to compare with, so the index lines are left out and the
  // status line below tells why.
  if (control) {
    const std::pair<const char*, const IndexControl*> indexes[] = {
        {"Base+velo", &control->fog}, {"IV", &control->speed}, {"IC", &control->contrast}};
    for (const auto& [label, index] : indexes) {
      out << label << ": " << ThousandthsToText(index->value, 3) << " " << Signed(index->difference)
          << " (referencia " << ThousandthsToText(index->reference, 3) << ")\n";
    }
  }
  out << "Estado: " << StatusText(control) << "\n";
  const std::string marks = FlagsCell(strip, control, i < actions.size() ? &actions[i] : nullptr);
  out << "Marcas: " << (marks.empty() ? "ninguna" : marks) << "\n";
  out << "Operador: " << (strip.operatorName.empty() ? "-" : OneLineText(strip.operatorName)) << "\n";
  out << "Nota: " << (strip.note.empty() ? "-" : OneLineText(strip.note)) << "\n";
  // Returns before the table is loaded, so a strip that needs no causes gives no warning about the
  // causes file either.
  if (!NeedsCauses(control)) return;
  const CausesTableInForce table = LoadCausesTable(QString::fromStdString(causesFile));
  // A warning does not stop the command: the causes are still looked up in the table that was
  // returned. It goes to err to keep it out of the strip's text.
  if (!table.warning.empty()) err << "Aviso: " << table.warning << "\n";
  const LikelyCauses causes = CausesOf(h, i, table.table);
  if (causes.Empty()) {
    out << kCausesHeading << ": ningún patrón de la tabla coincide\n";
    return;
  }
  out << CausesHeading(causes) << "\n";
  for (std::size_t k = 0; k < causes.causes.size(); ++k) out << "  " << (k + 1) << ". " << causes.causes[k] << "\n";
}

// What an edit of one strip was asked, read before the record is opened.
struct Edit {
  // One of show, note, operator, exclude or include; Execute refuses other words before an Edit is
  // made.
  std::string action;  // note, operator, exclude, include
  // Zero stands for not read yet; EditOf lets only positive numbers through.
  RecordId strip = 0;
  // Stays empty for show and include, which take no text.
  std::string text;  // the note, the operator or the reason
};

// Checks the options that go with one strip and collects them. The command accepts the options of
// every action together, so those that do not fit this action have to be refused here, or they
// would be ignored silently.
std::variant<Edit, Failure> EditOf(const CommandInput& in) {
  Edit edit;
  edit.action = in.Word(0);
  if (!in.Has("processor")) return Failure{kExitUsage, "falta --processor NOMBRE"};
  if (!in.Has("strip")) return Failure{kExitUsage, "falta --strip NÚMERO"};
  bool ok = false;
  // The whole value must be a number: " 12 " gives 12, while "12a" or a number too large for 64
  // bits clears ok. Zero and negatives convert but are refused on the next line.
  edit.strip = QString::fromStdString(in.Value("strip")).trimmed().toLongLong(&ok);
  if (!ok || edit.strip <= 0) return Failure{kExitUsage, "--strip necesita el número de una tira"};
  if (edit.action == "show") {
    // show changes nothing, so --operator, which names who makes a change, is refused along with
    // the texts.
    for (const char* option : {"text", "reason", "operator"}) {
      if (in.Has(option)) return Failure{kExitUsage, "strips show no admite --" + std::string(option)};
    }
    return edit;
  }
  const bool takesText = edit.action == "note" || edit.action == "operator";
  const bool takesReason = edit.action == "exclude";
  if (!takesText && in.Has("text")) return Failure{kExitUsage, "strips " + edit.action + " no admite --text"};
  if (!takesReason && in.Has("reason")) {
    return Failure{kExitUsage, "strips " + edit.action + " no admite --reason"};
  }
  if (takesText) {
    // Tests that the option is present, not that it has content: an empty --text is valid and
    // clears the note or the operator.
    if (!in.Has("text")) return Failure{kExitUsage, "falta --text TEXTO (vacío para borrarlo)"};
    edit.text = in.Value("text");
  }
  if (takesReason) {
    if (!in.Has("reason")) return Failure{kExitUsage, "falta --reason MOTIVO"};
    edit.text = in.Value("reason");
  }
  return edit;
}

// Finds the processor named in the options, then shows or changes the strip. The session must
// already be open.
int ApplyEdit(const Edit& edit, RecordSession& session, RecordServices& s) {
  auto named = session.NamedProcessor();
  if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
  const Processor p = std::get<Processor>(named);
  if (edit.action == "show") {
    auto loaded = session.History(p);
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
    const ProcessorHistory& h = std::get<ProcessorHistory>(loaded);
    // The number is looked up among this processor's strips because ShowOne needs the position. A
    // strip of another processor is not found and ends in the refusal below.
    for (std::size_t i = 0; i < h.strips.size(); ++i) {
      if (h.strips[i].id != edit.strip) continue;
      ShowOne(s.out, s.err, h, i, s.causesFile);
      return kExitInControl;
    }
    return Fail(s.err, {kExitRefused, "la tira " + std::to_string(edit.strip) + " no es de " + p.name});
  }
  RecordStore& store = session.Store();
  // A strip that is not of the processor is the use case's refusal, naming it.
  WriteOutcome saved;
  std::string done;
  if (edit.action == "note") {
    saved = SetStripNote(store, p.id, edit.strip, edit.text);
    done = edit.text.empty() ? "nota borrada" : "nota guardada";
  } else if (edit.action == "operator") {
    saved = SetStripOperator(store, p.id, edit.strip, edit.text);
    done = edit.text.empty() ? "operador borrado" : "operador guardado";
  } else if (edit.action == "exclude") {
    saved = ExcludeStrip(store, p.id, edit.strip, edit.text);
    done = "apartada: " + OneLineText(edit.text);
  } else {
    // This last branch stands for include, and holds only because Execute has refused other words.
    // A new action needs its own branch above, or it would restore the strip.
    saved = RestoreStrip(store, p.id, edit.strip);
    done = "vuelve a contar";
  }
  // One test serves the four changes, and the prepared message is printed only after the write has
  // succeeded.
  if (!saved) return Fail(s.err, Unsaved(saved));
  s.out << "Tira " << edit.strip << ": " << done << "\n";
  return kExitInControl;
}

// Accepts the options of the list and of the single-strip actions together. Execute and EditOf
// then refuse those that do not belong to the form asked for, so a new option needs a place in
// those checks as well.
class StripsCommand : public Command {
 public:
  StripsCommand()
      : Command("strips",
                "  strips --processor NOMBRE [--from DÍA] [--to DÍA] [FILTRO]\n"
                "      Las tiras en una tabla: número, fecha y hora, base+velo, IV e IC con\n"
                "      su diferencia, estado, marcas (la regla de tendencia, apartada y su\n"
                "      motivo, lote antiguo o nuevo, la acción), operador y nota.\n"
                "      FILTRO: --attention, --needs-action, --without-note, --flagged,\n"
                "      --set-aside, --read-by NOMBRE, --note-has TEXTO; con varios, las que\n"
                "      cumplen todos, y al final cuántas de las tiras de esos días. Necesita\n"
                "      atención una tira que pide una acción sin nota o aún sin verificar, o\n"
                "      que marca una regla y no tiene nota.\n"
                "  strips show --processor NOMBRE --strip NÚMERO\n"
                "      Una tira entera: lecturas, índices, estado, marcas, operador, nota y,\n"
                "      si pide una acción o la marca una regla, sus posibles causas.\n"
                "  strips note --processor NOMBRE --strip NÚMERO --text TEXTO\n"
                "      La nota de la tira: la acción correctora (vacía la borra).\n"
                "  strips operator --processor NOMBRE --strip NÚMERO --text TEXTO\n"
                "      Quién leyó la tira.\n"
                "  strips exclude --processor NOMBRE --strip NÚMERO --reason MOTIVO\n"
                "      Aparta la tira: se guarda y se muestra, pero no cuenta para el estado,\n"
                "      las tendencias ni las referencias. Una tira de una referencia no se\n"
                "      aparta.\n"
                "  strips include --processor NOMBRE --strip NÚMERO\n"
                "      La tira apartada vuelve a contar.\n"
                "      Cada cambio queda en el historial (densilab-registro log).\n",
                {"processor", "strip", "text", "reason", "operator", "from", "to", "attention", "needs-action",
                 "without-note", "flagged", "set-aside", "read-by", "note-has"}) {}

 protected:
  // The list takes none; an edit, its action.
  std::size_t WordsTaken(const std::vector<std::string>& words) const override { return words.empty() ? 0 : 1; }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    // An empty action is valid here and means the list.
    if (!action.empty() && action != "show" && action != "note" && action != "operator" && action != "exclude" &&
        action != "include") {
      return Fail(s.err, {kExitUsage, "strips necesita show, note, operator, exclude o include, o nada para la lista"});
    }
    if (!action.empty()) {
      // The day range and the filters choose among many strips, so they are refused once an action
      // names a single one.
      for (const char* option : {"from", "to"}) {
        if (in.Has(option)) return Fail(s.err, {kExitUsage, "strips " + action + " no admite --" + std::string(option)});
      }
      for (const char* option : kFilterOptions) {
        if (in.Has(option)) return Fail(s.err, {kExitUsage, "strips " + action + " no admite --" + std::string(option)});
      }
    }
    if (action.empty()) {
      // --operator names who makes a change; the list's is who read the strips.
      if (in.Has("operator")) {
        return Fail(s.err, {kExitUsage, "la lista de tiras no admite --operator (las que leyó un operador: --read-by NOMBRE)"});
      }
      for (const char* option : {"strip", "text", "reason"}) {
        if (in.Has(option)) return Fail(s.err, {kExitUsage, "la lista de tiras no admite --" + std::string(option)});
      }
      auto filter = FilterOf(in);
      if (auto* failure = std::get_if<Failure>(&filter)) return Fail(s.err, *failure);
      auto range = OptionalDayRange(in);
      if (auto* failure = std::get_if<Failure>(&range)) return Fail(s.err, *failure);
      // from and to are references into `range`, which has to live until List returns.
      const auto& [from, to] = std::get<DayRange>(range);
      // Checked from the options alone, so a forgotten --processor is reported before the record
      // is opened.
      if (auto failure = RecordSession::NeedsProcessor(in)) return Fail(s.err, *failure);
      RecordSession session(in, s);
      if (auto failure = session.Open()) return Fail(s.err, *failure);
      auto named = session.NamedProcessor();
      if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
      auto loaded = session.History(std::get<Processor>(named));
      if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
      List(s.out, std::get<ProcessorHistory>(loaded), from, to, std::get<StripFilter>(filter));
      return kExitInControl;
    }
    // The edit is read in full before the session opens, so a mistyped option never reaches the
    // record.
    auto edit = EditOf(in);
    if (auto* failure = std::get_if<Failure>(&edit)) return Fail(s.err, *failure);
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    return ApplyEdit(std::get<Edit>(edit), session, s);
  }
};

}  // namespace

std::unique_ptr<Command> MakeStripsCommand() { return std::make_unique<StripsCommand>(); }

}  // namespace densilab
