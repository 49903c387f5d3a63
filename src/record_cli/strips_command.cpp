#include <QString>
#include <ostream>

#include "control/qc_log.h"
#include "record/strip_edits.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

// One line per strip: number, time, file, status, and what is known of it.
void List(std::ostream& out, const ProcessorHistory& h) {
  const std::vector<StripAction> actions = CorrectiveActions(h);
  for (std::size_t i = 0; i < h.strips.size(); ++i) {
    const StripRecord& strip = h.strips[i];
    out << strip.id << "  " << strip.takenAt << "  " << OneLineText(strip.sourceFile) << "  "
        << StatusText(h.control[i]);
    if (!strip.operatorName.empty()) out << "  operador: " << OneLineText(strip.operatorName);
    if (!strip.note.empty()) out << "  nota: " << OneLineText(strip.note);
    if (i < actions.size()) {
      if (const std::string action = ActionText(actions[i]); !action.empty()) out << "  " << action;
    }
    if (strip.Excluded()) out << "  apartada: " << OneLineText(strip.exclusion);
    out << "\n";
  }
}

// What an edit of one strip was asked, read before the record is opened.
struct Edit {
  std::string action;  // note, operator, exclude, include
  RecordId strip = 0;
  std::string text;  // the note, the operator or the reason
};

std::variant<Edit, Failure> EditOf(const CommandInput& in) {
  Edit edit;
  edit.action = in.Word(0);
  if (!in.Has("processor")) return Failure{kExitUsage, "falta --processor NOMBRE"};
  if (!in.Has("strip")) return Failure{kExitUsage, "falta --strip NÚMERO"};
  bool ok = false;
  edit.strip = QString::fromStdString(in.Value("strip")).trimmed().toLongLong(&ok);
  if (!ok || edit.strip <= 0) return Failure{kExitUsage, "--strip necesita el número de una tira"};
  const bool takesText = edit.action == "note" || edit.action == "operator";
  const bool takesReason = edit.action == "exclude";
  if (!takesText && in.Has("text")) return Failure{kExitUsage, "strips " + edit.action + " no admite --text"};
  if (!takesReason && in.Has("reason")) {
    return Failure{kExitUsage, "strips " + edit.action + " no admite --reason"};
  }
  if (takesText) {
    if (!in.Has("text")) return Failure{kExitUsage, "falta --text TEXTO (vacío para borrarlo)"};
    edit.text = in.Value("text");
  }
  if (takesReason) {
    if (!in.Has("reason")) return Failure{kExitUsage, "falta --reason MOTIVO"};
    edit.text = in.Value("reason");
  }
  return edit;
}

int ApplyEdit(const Edit& edit, RecordSession& session, RecordServices& s) {
  auto named = session.NamedProcessor();
  if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
  const Processor p = std::get<Processor>(named);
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
    saved = RestoreStrip(store, p.id, edit.strip);
    done = "vuelve a contar";
  }
  if (!saved) return Fail(s.err, Unsaved(saved));
  s.out << "Tira " << edit.strip << ": " << done << "\n";
  return kExitInControl;
}

class StripsCommand : public Command {
 public:
  StripsCommand()
      : Command("strips",
                "  strips --processor NOMBRE\n"
                "      Lista las tiras con su número, fecha, archivo, estado, operador, nota,\n"
                "      acción y, si está apartada, su motivo.\n"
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
                {"processor", "strip", "text", "reason", "operator"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    if (!action.empty() && action != "note" && action != "operator" && action != "exclude" &&
        action != "include") {
      return Fail(s.err, {kExitUsage, "strips necesita note, operator, exclude o include, o nada para la lista"});
    }
    if (action.empty()) {
      for (const char* option : {"strip", "text", "reason", "operator"}) {
        if (in.Has(option)) return Fail(s.err, {kExitUsage, "la lista de tiras no admite --" + std::string(option)});
      }
      RecordSession session(in, s);
      if (auto failure = session.Open()) return Fail(s.err, *failure);
      auto named = session.NamedProcessor();
      if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
      auto loaded = session.History(std::get<Processor>(named));
      if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
      List(s.out, std::get<ProcessorHistory>(loaded));
      return kExitInControl;
    }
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
