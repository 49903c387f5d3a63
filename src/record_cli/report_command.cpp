/*
 * Writes a PDF report of a period for one processor or for all of them. Execute checks the options
 * first, then opens the record, loads each chosen processor's history with its reviewed
 * signatures, and hands everything to the painter in the services. The painter returns the
 * finished bytes, and these go to the file in one write at the end. A failure while loading
 * therefore ends the command before the report file is written.
 */
#include <QDate>
#include <vector>
#include <ostream>

#include "control/clock.h"
#include "control/processor_history.h"
#include "record/causes_table_load.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_cli/record_services.h"
#include "record_cli/report_painter.h"
#include "record/review_load.h"
#include "strip/file_service.h"

namespace densilab {
namespace {

class ReportCommand : public Command {
 public:
  ReportCommand()
      : Command("report",
                "  report --processor NOMBRE --from DÍA --to DÍA --pdf ARCHIVO\n"
                "      El informe del periodo en PDF: referencia, gráficas de control, tiras,\n"
                "      sucesos y las firmas del periodo (o «sin firmar» y las líneas para\n"
                "      firmar). No necesita pantalla.\n"
                "  report --all --from DÍA --to DÍA --pdf ARCHIVO [--site CENTRO]\n"
                "      El informe de todas las procesadoras: un resumen de cada una y después\n"
                "      el informe de cada una, las de cada centro juntas; --site: solo las de\n"
                "      ese centro.\n",
                {"processor", "all", "site", "from", "to", "pdf"}) {}

 protected:
  // Paints with Qt's fonts: needs a QGuiApplication and the services' painter
  // (the program makes both for this command alone).
  int Execute(const CommandInput& in, RecordServices& s) const override {
    // Together with the next test this leaves exactly one of --all and --processor, which the
    // choice between All and One further down relies on.
    if (in.Has("all") && in.Has("processor")) {
      return Fail(s.err, {kExitUsage, "--all y --processor no van juntas: todas las procesadoras o una"});
    }
    if (!in.Has("all") && !in.Has("processor")) {
      return Fail(s.err, {kExitUsage, "falta --processor NOMBRE o --all"});
    }
    if (in.Has("site") && !in.Has("all")) return Fail(s.err, {kExitUsage, "--site va con --all"});
    if (!in.Has("pdf")) return Fail(s.err, {kExitUsage, "falta --pdf ARCHIVO"});
    auto from = DayOption(in, "from");
    if (auto* failure = std::get_if<Failure>(&from)) return Fail(s.err, *failure);
    auto to = DayOption(in, "to");
    if (auto* failure = std::get_if<Failure>(&to)) return Fail(s.err, *failure);
    // Days are ISO texts, year first, so comparing them as strings orders them by date:
    // "2024-02-29" comes before "2024-03-01". Equal days pass and give a report of one day.
    if (std::get<std::string>(to) < std::get<std::string>(from)) {
      return Fail(s.err, {kExitUsage, "--to es anterior a --from"});
    }
    const std::string path = in.Value("pdf");
    // The painter is optional in the services; a program that supplies none is refused here,
    // before the record is opened and before the pointer is used.
    if (s.reports == nullptr) return Fail(s.err, {kExitRefused, "este programa no hace informes PDF"});
    RecordSession session(in, s);
    if (auto failure = session.OpenWritingTo(path)) return Fail(s.err, *failure);
    // Without --processor, ChosenProcessors gives every one.
    auto chosen = session.ChosenProcessors();
    if (auto* failure = std::get_if<Failure>(&chosen)) return Fail(s.err, *failure);
    std::vector<ProcessorHistory> histories;
    ReportSignatures signatures;
    for (const Processor& p : std::get<std::vector<Processor>>(chosen)) {
      auto loaded = session.History(p);
      if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
      // Moved, not copied, so loaded no longer holds the history after this line; the review below
      // is read for histories.back() for that reason.
      histories.push_back(std::move(std::get<ProcessorHistory>(loaded)));
      ReviewLoad review = LoadReview(session.Store(), histories.back());
      if (!review.error.empty()) return Fail(s.err, {kExitDatabase, review.error});
      // Keyed by processor id, so the painter can find the signatures of each history whatever the
      // order of the list.
      signatures[p.id] = std::move(review.reviews);
    }
    // Also guards histories.front() below, which must not be called on an empty vector.
    if (histories.empty()) {
      return Fail(s.err, {kExitRefused, in.Has("site") ? "el centro no tiene ninguna procesadora"
                                                       : "el registro no tiene ninguna procesadora"});
    }
    // Turns the ISO text of a day into the QDate the painter takes.
    const auto day = [](const std::string& text) { return QDate::fromString(QString::fromStdString(text), Qt::ISODate); };
    // The likely causes beside each action, as `strips show` gives them.
    const CausesTableInForce causes = LoadCausesTable(QString::fromStdString(s.causesFile));
    // A warning about the causes table goes to the error stream and the report is still made, with
    // the table that LoadCausesTable returned.
    if (!causes.warning.empty()) s.err << "Aviso: " << causes.warning << "\n";
    // One takes the signatures of its single processor, All the whole map. Today comes from the
    // services' clock, not from the system directly, so a caller can fix the date.
    const QByteArray pdf =
        in.Has("all") ? s.reports->All(histories, signatures, day(std::get<std::string>(from)),
                                       day(std::get<std::string>(to)), day(s.clock.Today()), causes.table)
                      : s.reports->One(histories.front(), signatures[histories.front().processor.id],
                                       day(std::get<std::string>(from)), day(std::get<std::string>(to)),
                                       day(s.clock.Today()), causes.table);
    // WriteWhole reports success with an empty text; anything else is the reason and is shown
    // after the path.
    if (std::string error = s.files.WriteWhole(path, pdf.toStdString()); !error.empty()) {
      return Fail(s.err, {kExitRefused, "no se pudo grabar el informe " + path + ": " + error});
    }
    s.out << "Informe grabado en " << path << "\n";
    return kExitInControl;
  }
};

}  // namespace

std::unique_ptr<Command> MakeReportCommand() { return std::make_unique<ReportCommand>(); }

}  // namespace densilab
