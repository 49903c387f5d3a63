#include <ostream>

#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

// The worst processor decides: out of control, then warning, then no
// reference, then in control.
int Severity(int code) {
  switch (code) {
    case kExitOutOfControl: return 3;
    case kExitWarning: return 2;
    case kExitNoReference: return 1;
    default: return 0;
  }
}

// Prints one processor's last strip and gives its code.
int PrintStatus(std::ostream& out, const Processor& p, const ProcessorHistory& h) {
  if (h.strips.empty()) {
    out << OneLineText(p.name) << ": sin tiras\n";
    return kExitNoReference;
  }
  const StripRecord& last = h.strips.back();
  const std::optional<StripControl>& c = h.control.back();
  out << OneLineText(p.name) << ": " << last.takenAt << " (" << OneLineText(last.sourceFile)
      << "): " << StatusText(c) << "\n";
  if (!c) return kExitNoReference;
  const auto line = [&out](const char* label, const IndexControl& index) {
    out << "  " << label << " " << ThousandthsToText(index.value, 3) << ", diferencia "
        << Signed(index.difference) << ": " << LevelText(index.level) << (index.endsTrend ? ", tendencia" : "")
        << "\n";
  };
  line("base+velo", c->fog);
  line("IV", c->speed);
  line("IC", c->contrast);
  return c->Worst() == Level::OutOfControl ? kExitOutOfControl
         : c->Worst() == Level::Warning    ? kExitWarning
                                           : kExitInControl;
}

class StatusCommand : public Command {
 public:
  StatusCommand()
      : Command("status",
                "  status [--processor NOMBRE]\n"
                "      El estado de la última tira de cada procesadora.\n",
                {"processor"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    auto chosen = session.ChosenProcessors();
    if (auto* failure = std::get_if<Failure>(&chosen)) return Fail(s.err, *failure);
    const std::vector<Processor> processors = std::get<std::vector<Processor>>(chosen);
    if (processors.empty()) {
      s.out << "El registro no tiene ninguna procesadora.\n";
      return kExitNoReference;
    }
    int worst = kExitInControl;
    for (const Processor& p : processors) {
      auto loaded = session.History(p);
      if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
      const int code = PrintStatus(s.out, p, std::get<ProcessorHistory>(loaded));
      if (Severity(code) > Severity(worst)) worst = code;
    }
    return worst;
  }
};

}  // namespace

std::unique_ptr<Command> MakeStatusCommand() { return std::make_unique<StatusCommand>(); }

}  // namespace densilab
