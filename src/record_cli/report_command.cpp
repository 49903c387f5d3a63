#include <QDate>
#include <ostream>

#include "control/clock.h"
#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/exit_code.h"
#include "record_report/pdf_report.h"
#include "strip/file_service.h"

namespace densilab {
namespace {

class ReportCommand : public Command {
 public:
  ReportCommand()
      : Command("report",
                "  report --processor NOMBRE --from DÍA --to DÍA --pdf ARCHIVO\n"
                "      El informe del periodo en PDF: referencia, gráficas de control, tiras,\n"
                "      sucesos y las líneas de firma. No necesita pantalla.\n",
                {"processor", "from", "to", "pdf"}) {}

 protected:
  // Paints with Qt's fonts: needs a QGuiApplication (the program makes one
  // on the offscreen platform for this command).
  int Execute(const CommandInput& in, RecordServices& s) const override {
    if (!in.Has("pdf")) return Fail(s.err, {kExitUsage, "falta --pdf ARCHIVO"});
    auto from = DayOption(in, "from");
    if (auto* failure = std::get_if<Failure>(&from)) return Fail(s.err, *failure);
    auto to = DayOption(in, "to");
    if (auto* failure = std::get_if<Failure>(&to)) return Fail(s.err, *failure);
    if (std::get<std::string>(to) < std::get<std::string>(from)) {
      return Fail(s.err, {kExitUsage, "--to es anterior a --from"});
    }
    const std::string path = in.Value("pdf");
    RecordSession session(in, s);
    if (auto failure = session.OpenWritingTo(path)) return Fail(s.err, *failure);
    auto named = session.NamedProcessor();
    if (auto* failure = std::get_if<Failure>(&named)) return Fail(s.err, *failure);
    auto loaded = session.History(std::get<Processor>(named));
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(s.err, *failure);
    const QByteArray pdf =
        ReportPdf(std::get<ProcessorHistory>(loaded),
                  QDate::fromString(QString::fromStdString(std::get<std::string>(from)), Qt::ISODate),
                  QDate::fromString(QString::fromStdString(std::get<std::string>(to)), Qt::ISODate),
                  QDate::fromString(QString::fromStdString(s.clock.Today()), Qt::ISODate));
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
