/*
 * Prints the state of each chosen processor and returns the worst state as the exit code, so
 * scripts can act on it without reading the text. Execute flattens the site groups into parallel
 * vectors, loads the overviews, derives a code for each with CodeOf and ranks the codes with
 * Severity. The result goes out either as JSON or as text in three passes: the overview lines, the
 * signed periods changed since, and the indexes of each last strip.
 */
#include <ostream>

#include "control/clock.h"
#include "control/qc_log.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"
#include "record_cli/record_services.h"
#include "record_cli/status_json.h"
#include "record/review_load.h"
#include "control/review_pending.h"
#include "control/review_period.h"
#include "control/review_texts.h"
#include "record_report/report_dates.h"

namespace densilab {
namespace {

// The worst processor decides: out of control, then warning, then no
// reference, no strips or no strip today, then in control.
int Severity(int code) {
  // The exit codes are ranked here instead of being compared as numbers. With one processor in
  // warning (2) and another without a reference (1), warning wins; a code not named here ranks 0,
  // like in control.
  switch (code) {
    case kExitOutOfControl: return 3;
    case kExitWarning: return 2;
    case kExitNoReference: return 1;
    default: return 0;
  }
}

// The level of the last strip comes before the question of today's strip: a processor out of
// control with no strip today still reports out of control. A missing strip today matters only
// when the last one is in control, and then gives the same code as having no reference.
int CodeOf(const ProcessorOverview& o) {
  if (!o.lastStrip || !o.lastControl) return kExitNoReference;
  const Level worst = o.lastControl->Worst();
  if (worst == Level::OutOfControl) return kExitOutOfControl;
  if (worst == Level::Warning) return kExitWarning;
  return o.todaysStripMissing ? kExitNoReference : kExitInControl;
}

// Only exactly 1 takes the singular, so zero reads "0 tendencias".
std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Under the processor's line, what its month holds so far, the age of its
// baseline and what waits for review, as the window's overview shows them.
void PrintMonth(std::ostream& out, const ProcessorOverview& o) {
  const MonthCounts& m = o.month;
  out << "  este mes: " << Counted(m.needingAction, "tira necesita acción", "tiras necesitan acción");
  if (m.withoutNote > 0) out << " (" << m.withoutNote << " sin nota)";
  out << ", " << Counted(m.notEffective, "acción no eficaz", "acciones no eficaces") << ", "
      << Counted(m.flagged, "tendencia", "tendencias") << ", "
      << Counted(m.missingDays, "día de trabajo sin tira", "días de trabajo sin tira") << "; ";
  // An empty baselineDay means no baseline is in force, and the number and age are then not
  // printed.
  if (o.baselineDay.empty()) {
    out << "sin referencia en vigor";
  } else {
    out << "referencia " << o.baselineNumber << " desde el " << ShownDay(o.baselineDay) << " ("
        << Counted(o.baselineAgeDays, "día", "días") << ")";
  }
  out << "; " << PendingCountsText(o.pendingStrips, o.pendingWithoutAction) << "\n";
}

// The processor's line of the overview table.
void PrintOverview(std::ostream& out, const ProcessorOverview& o) {
  out << OneLineText(o.name) << ": ";
  if (o.lastStrip) {
    out << ReportMinute(o.lastStrip->takenAt).toStdString() << " (" << OneLineText(o.lastStrip->sourceFile) << "): ";
  }
  out << OverviewStatusText(o) << "; tira de hoy: " << TodaysStripText(o);
  if (o.openActions > 0) out << "; acciones abiertas: " << o.openActions;
  if (o.withoutNote > 0) out << "; tiras sin acción registrada: " << o.withoutNote;
  out << "\n";
  PrintMonth(out, o);
}

void PrintIndexes(std::ostream& out, const ProcessorOverview& o) {
  // Without a last strip or its control there are no indexes, and the processor gets no block
  // here; its overview line already tells why.
  if (!o.lastStrip || !o.lastControl) return;
  out << "\n" << OneLineText(o.name) << ", tira " << o.lastStrip->id << ":\n";
  const auto line = [&out](const char* label, const IndexControl& index) {
    out << "  " << label << " " << ThousandthsToText(index.value, 3) << ", diferencia "
        << Signed(index.difference) << ": " << LevelText(index.level) << (index.rule.empty() ? "" : ", " + index.rule)
        << "\n";
  };
  line("base+velo", o.lastControl->fog);
  line("IV", o.lastControl->speed);
  line("IC", o.lastControl->contrast);
}

// A processor whose signed period was changed after its signature and not
// signed again, one line per such signature; nothing for the others (the history is read only for
// a processor that has signatures).
std::optional<Failure> PrintChangedSignatures(std::ostream& out, RecordSession& session, const Processor& p) {
  const std::vector<SignatureRecord> signatures = session.Store().Signatures().Of(p.id);
  // A failed read could look like a processor without signatures, so the error is tested before
  // the empty list.
  if (!session.Store().Error().empty()) return Failure{kExitDatabase, session.Store().Error()};
  if (signatures.empty()) return std::nullopt;
  auto history = session.History(p);
  // History returns either the history or a Failure; std::get below would throw on the wrong one,
  // so the failure must be handled first.
  if (auto* failure = std::get_if<Failure>(&history)) return *failure;
  const ReviewLoad review = LoadReview(session.Store(), std::get<ProcessorHistory>(history));
  if (!review.error.empty()) return Failure{kExitDatabase, review.error};
  for (const SignatureReview& r : StandingChanges(review.reviews)) {
    out << OneLineText(p.name) << ": " << ChangedSignatureText(r) << ", véase review list\n";
  }
  return std::nullopt;
}

class StatusCommand : public Command {
 public:
  StatusCommand()
      : Command("status",
                "  status [--processor NOMBRE] [--site CENTRO] [--json]\n"
                "      Una línea por procesadora: su última tira que cuenta (fecha y archivo),\n"
                "      su estado, si tiene la tira de hoy (o no trabaja hoy), las acciones\n"
                "      abiertas y las tiras del registro que necesitan acción y no tienen nota;\n"
                "      debajo, lo de este mes (tiras que necesitan acción y cuántas sin nota,\n"
                "      acciones no eficaces, tendencias, días de trabajo sin tira), la referencia\n"
                "      en vigor y su edad, y lo pendiente de revisión (como review pending);\n"
                "      «modificado después de la firma» por cada periodo firmado que ha\n"
                "      cambiado; después los tres índices de esa tira. --json: lo mismo en JSON, un\n"
                "      objeto por procesadora, para programas de vigilancia. Con centros, las\n"
                "      procesadoras de cada centro juntas; --site: solo las de ese centro.\n",
                {"processor", "site", "json"}) {}

 protected:
  int Execute(const CommandInput& in, RecordServices& s) const override {
    RecordSession session(in, s);
    if (auto failure = session.Open()) return Fail(s.err, *failure);
    auto chosen = session.ChosenGroups();
    if (auto* failure = std::get_if<Failure>(&chosen)) return Fail(s.err, *failure);
    const std::vector<SiteGroup> groups = std::get<std::vector<SiteGroup>>(chosen);
    if (groups.empty()) {
      s.out << (in.Has("json") ? "[]\n" : "El registro no tiene ninguna procesadora.\n");
      return kExitNoReference;
    }
    const std::string today = s.clock.Today();
    // One entry per processor in both vectors: groups Norte {A, B} and Sur {C} give processors A,
    // B, C and sites Norte, Norte, Sur. The code below pairs overviews[i] with sites[i], so
    // Overviews has to keep this order and length.
    std::vector<Processor> processors;
    std::vector<std::string> sites;
    for (const SiteGroup& group : groups) {
      for (const Processor& p : group.processors) {
        processors.push_back(p);
        sites.push_back(group.site);
      }
    }
    auto loaded = session.Overviews(processors, today);
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
    const std::vector<ProcessorOverview> overviews = std::move(std::get<std::vector<ProcessorOverview>>(loaded));
    std::vector<int> codes;
    int worst = kExitInControl;
    for (const ProcessorOverview& o : overviews) {
      codes.push_back(CodeOf(o));
      // Strictly greater, so among equal ranks the first code found stays.
      if (Severity(codes.back()) > Severity(worst)) worst = codes.back();
    }
    // The JSON is a complete document, so nothing may follow it on s.out. The exit code is the
    // same one the text form returns.
    if (in.Has("json")) {
      s.out << StatusJson(overviews, codes, sites);
      return worst;
    }
    for (std::size_t i = 0; i < overviews.size(); ++i) {
      // The groups arrive one after another, so a heading is due only where the site differs from
      // the previous row. Processors without a site get none.
      if (!sites[i].empty() && (i == 0 || sites[i] != sites[i - 1])) s.out << OneLineText(SiteHeading(sites[i])) << "\n";
      PrintOverview(s.out, overviews[i]);
    }
    // Runs after the overview lines are out: a failure here ends the command with its own exit
    // code in place of `worst`, with those lines already printed.
    for (const SiteGroup& group : groups) {
      for (const Processor& p : group.processors) {
        if (auto failure = PrintChangedSignatures(s.out, session, p)) return Fail(s.err, *failure);
      }
    }
    for (const ProcessorOverview& o : overviews) PrintIndexes(s.out, o);
    return worst;
  }
};

}  // namespace

std::unique_ptr<Command> MakeStatusCommand() { return std::make_unique<StatusCommand>(); }

}  // namespace densilab
