#include <ostream>

#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

class StripsCommand : public Command {
 public:
  StripsCommand()
      : Command("strips",
                "  strips --processor NOMBRE\n"
                "      Lista las tiras con su número, fecha, archivo y estado.\n",
                {"processor"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    auto named = session.NamedProcessor();
    if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
    auto loaded = session.History(std::get<Processor>(named));
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
    const ProcessorHistory& h = std::get<ProcessorHistory>(loaded);
    for (std::size_t i = 0; i < h.strips.size(); ++i) {
      const StripRecord& strip = h.strips[i];
      s.out << strip.id << "  " << strip.takenAt << "  " << OneLineText(strip.sourceFile) << "  "
            << StatusText(h.control[i]) << "\n";
    }
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeStripsCommand() { return std::make_unique<StripsCommand>(); }

}  // namespace densilab
