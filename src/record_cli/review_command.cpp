/*
 * Shows what awaits review, signs a period and lists the signatures. ReviewCommand picks one of
 * three functions by its first word, and each of them opens its own RecordSession. Pending and
 * List share LoadChosen, which reads each chosen processor's history and review before a line is
 * printed. Sign instead gathers a SigningRequest from the options and leaves checking and storing
 * to SignPeriod, then prints what came back.
 */
#include <map>
#include <ostream>

#include "control/clock.h"
#include "control/review_pending.h"
#include "control/review_period.h"
#include "control/review_texts.h"
#include "record/period_signing.h"
#include "record/review_load.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"
#include "record_cli/record_services.h"

namespace densilab {
namespace {

// Lines of the review's texts, each escaped for a terminal and indented by
// its depth under `indent`.
void Print(std::ostream& out, const std::vector<ReviewLine>& lines, const std::string& indent) {
  // Two spaces per level: a line of depth 2 under an indent of two spaces starts after six. The
  // indent is written outside OneLineText, which sees only the text itself.
  for (const ReviewLine& line : lines) {
    out << indent << std::string(2 * static_cast<std::size_t>(line.depth), ' ') << OneLineText(line.text) << "\n";
  }
}

// One processor's history with the review read for it, kept together because the review's lines
// are printed under that processor's name.
struct Loaded {
  ProcessorHistory history;
  ReviewLoad review;
};

// Loads the processors the session chooses, in the session's order. The first failure ends it and
// the ones already loaded are dropped, so callers get a complete list or a Failure, never a part
// of one.
std::variant<std::vector<Loaded>, Failure> LoadChosen(RecordSession& session) {
  auto chosen = session.ChosenProcessors();
  if (auto* failure = std::get_if<Failure>(&chosen)) return *failure;
  std::vector<Loaded> out;
  for (const Processor& p : std::get<std::vector<Processor>>(chosen)) {
    auto history = session.History(p);
    if (auto* failure = std::get_if<Failure>(&history)) return *failure;
    // The history is moved into place first, because LoadReview on the next line reads it from
    // there; the variant's own history is spent by then.
    Loaded one{std::move(std::get<ProcessorHistory>(history)), {}};
    one.review = LoadReview(session.Store(), one.history);
    // LoadReview reports trouble in its error text and does not return a Failure, so it is turned
    // into one here with the database exit code.
    if (!one.review.error.empty()) return Failure{kExitDatabase, one.review.error};
    out.push_back(std::move(one));
  }
  return out;
}

// Prints a head line and the waiting items for each chosen processor, measured against the clock's
// today. Work that is pending does not change the exit code: the command ends with kExitInControl
// either way.
int Pending(const CommandInput& in, RecordServices& s) {
  RecordSession session(in, s);
  if (auto failure = session.Open()) return Fail(s.err, *failure);
  auto loaded = LoadChosen(session);
  if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
  const auto& all = std::get<std::vector<Loaded>>(loaded);
  if (all.empty()) s.out << "El registro no tiene ninguna procesadora.\n";
  for (const Loaded& one : all) {
    // Worked out anew on each run from the history, the signatures and the changes; nothing is
    // written back to the record.
    const PendingReview pending = PendingFor(one.history, one.review.signatures, one.review.changes, s.clock.Today());
    s.out << OneLineText(PendingHeadLine(one.history, pending)) << "\n";
    Print(s.out, PendingLines(one.history, pending), "");
  }
  return kExitInControl;
}

// Prints the signatures grouped by processor. The range is checked before the record is opened,
// and an empty end of it leaves that side unbounded.
int List(const CommandInput& in, RecordServices& s) {
  auto range = OptionalDayRange(in);
  if (auto* failure = std::get_if<Failure>(&range)) return Fail(s.err, *failure);
  const DayRange days = std::get<DayRange>(range);
  RecordSession session(in, s);
  if (auto failure = session.Open()) return Fail(s.err, *failure);
  auto loaded = LoadChosen(session);
  if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
  bool any = false;
  for (const Loaded& one : std::get<std::vector<Loaded>>(loaded)) {
    // Set once this processor's name is printed, so a processor whose signatures all fall outside
    // the range gets no heading.
    bool header = false;
    for (const SignatureReview& review : one.review.reviews) {
      // A signature is listed when its period shares a day with the range.
      if ((!days.to.empty() && review.signature.fromDay > days.to) ||
          (!days.from.empty() && review.signature.toDay < days.from)) {
        // Both ends count as inside: a signature for 2024-03-01 to 2024-03-31 is listed with
        // --from 2024-03-31 and skipped with --from 2024-04-01. ISO days compare correctly as
        // text.
        continue;
      }
      if (!header) s.out << OneLineText(one.history.processor.name) << ":\n";
      // The header flag belongs to this processor, the any flag to the whole run; the latter
      // decides on the "Ninguna firma registrada" line at the end.
      header = any = true;
      Print(s.out, SignatureReviewLines(review), "  ");
    }
  }
  if (!any) s.out << "Ninguna firma registrada.\n";
  return kExitInControl;
}

// Signs a period for one processor or for all. The options are checked in full before the record
// is opened, so a usage mistake costs no database access, and SignPeriod is the only call here
// that writes.
int Sign(const CommandInput& in, RecordServices& s) {
  if (in.Has("all") && in.Has("processor")) {
    return Fail(s.err, {kExitUsage, "--all y --processor no van juntas: todas las procesadoras o una"});
  }
  if (!in.Has("all") && !in.Has("processor")) return Fail(s.err, {kExitUsage, "falta --processor NOMBRE o --all"});
  auto from = DayOption(in, "from");
  if (auto* failure = std::get_if<Failure>(&from)) return Fail(s.err, *failure);
  auto to = DayOption(in, "to");
  if (auto* failure = std::get_if<Failure>(&to)) return Fail(s.err, *failure);
  // Refuses a reversed period; the same day twice is accepted and signs that single day.
  if (std::get<std::string>(to) < std::get<std::string>(from)) {
    return Fail(s.err, {kExitUsage, "--to es anterior a --from"});
  }
  if (!in.Has("as")) return Fail(s.err, {kExitUsage, "falta --as NOMBRE: quién firma, como ha de leerse"});
  if (!in.Has("meaning")) return Fail(s.err, {kExitUsage, "falta --meaning revisado|aprobado"});
  // Empty for a word it does not know, so the request below always carries a meaning that was
  // recognised.
  const auto meaning = SignatureMeaningFromCode(in.Value("meaning"));
  if (!meaning) return Fail(s.err, {kExitUsage, "--meaning ha de ser revisado o aprobado"});

  SigningRequest request;
  request.fromDay = std::get<std::string>(from);
  request.toDay = std::get<std::string>(to);
  request.name = in.Value("as");
  // Two identities go with a signature: the name to be read, typed with --as, and the login, which
  // comes from the services and not from an option of this command.
  request.login = s.loginName;
  request.meaning = *meaning;
  request.comment = in.Value("comment");
  request.today = s.clock.Today();
  RecordSession session(in, s);
  if (auto failure = session.Open()) return Fail(s.err, *failure);
  // With --all the list of processors stays empty, and that is how the request tells SignPeriod
  // that no single one was named.
  if (in.Has("processor")) {
    auto named = session.NamedProcessor();
    if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
    request.processors.push_back(std::get<Processor>(named).id);
  }
  const SigningOutcome outcome = SignPeriod(session.Store(), request);
  // Tested before the result lists are used, so nothing is announced as signed unless the write
  // succeeded.
  if (!outcome.write) return Fail(s.err, Unsaved(outcome.write));
  // Signatures carry the processor's id, while the lines printed below need its name.
  std::map<RecordId, std::string> names;
  for (const Processor& p : session.Store().Processors().All()) names[p.id] = p.name;
  for (const SignatureRecord& signature : outcome.stored) {
    s.out << OneLineText(SignedLine(names[signature.processorId], signature)) << "\n";
  }
  // Reported after the new signatures: earlier ones whose periods overlap the one just signed.
  for (const SignatureRecord& earlier : outcome.overlapped) {
    s.out << OneLineText(OverlapLine(names[earlier.processorId], earlier)) << "\n";
  }
  // These are already names, not ids, so they need no lookup in the map.
  for (const std::string& name : outcome.withoutStrips) s.out << OneLineText(WithoutStripsLine(name)) << "\n";
  return kExitInControl;
}

// Checks that the options fit the action before handing over. The base class gets one list of
// options for all three actions, so what pending and list cannot use has to be refused in Execute.
class ReviewCommand : public Command {
 public:
  ReviewCommand()
      : Command("review",
                "  review pending [--processor NOMBRE]\n"
                "      Lo que espera la revisión de cada procesadora desde el final de su\n"
                "      último periodo firmado: las tiras, las que necesitan acción (y las que\n"
                "      no la tienen), las tendencias, las apartadas, los días sin tira, las\n"
                "      referencias y los cruces nuevos, y los periodos firmados que han\n"
                "      cambiado después.\n"
                "  review sign --processor NOMBRE|--all --from DÍA --to DÍA --as NOMBRE\n"
                "              --meaning revisado|aprobado [--comment TEXTO]\n"
                "      Firma un periodo entero. Con tiras que necesitan acción y no la\n"
                "      tienen, «aprobado» necesita un comentario. Una firma no se borra ni\n"
                "      se cambia: una nueva la sustituye.\n"
                "  review list [--processor NOMBRE] [--from DÍA] [--to DÍA]\n"
                "      Las firmas, cada una con «modificado después de la firma» y los\n"
                "      cambios que lo hicieron, si los hay.\n",
                {"processor", "all", "from", "to", "as", "meaning", "comment"}) {}

 protected:
  // The action is the only plain word, as the processor is named by an option; returning 1 even
  // for no words lets Execute answer with its own message.
  std::size_t WordsTaken(const std::vector<std::string>&) const override { return 1; }
  int Execute(const CommandInput& in, RecordServices& s) const override {
    const std::string action = in.Word(0);
    if (action == "pending" || action == "list") {
      // Refused, not ignored, so that someone who types list or pending with --as or --meaning
      // does not believe a period was signed.
      for (const char* option : {"all", "as", "meaning", "comment"}) {
        if (in.Has(option)) return Fail(s.err, {kExitUsage, "review " + action + " no lleva --" + option});
      }
      if (action == "pending" && (in.Has("from") || in.Has("to"))) {
        return Fail(s.err, {kExitUsage, "review pending no lleva --from ni --to: empieza donde acaba lo firmado"});
      }
      return action == "pending" ? Pending(in, s) : List(in, s);
    }
    if (action == "sign") return Sign(in, s);
    // Reached for an unknown action as well as for none at all.
    return Fail(s.err, {kExitUsage, "review necesita pending, sign o list"});
  }
};

}  // namespace

std::unique_ptr<Command> MakeReviewCommand() { return std::make_unique<ReviewCommand>(); }

}  // namespace densilab
