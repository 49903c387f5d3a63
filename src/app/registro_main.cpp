#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QStandardPaths>
#include <iostream>
#include <memory>

#include "platform/qt_file_picker.h"
#include "platform/qt_file_service.h"
#include "platform/qt_instrument_ports.h"
#include "platform/qt_message_service.h"
#include "platform/qt_strip_source.h"
#include "record_cli/command_line.h"
#include "record/database_address.h"
#include "record/record_store.h"
#include "record_report/pdf_report.h"
#include "record_ui/record_window.h"

namespace {

enum class Mode { Window, Report, Command };

// No command opens the window; "report" paints without a display; anything
// else is the command line.
Mode ModeOf(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--db") {
      ++i;
      continue;
    }
    if (a.starts_with("--db=")) continue;
    if (a.starts_with("-")) return Mode::Command;
    return a == "report" ? Mode::Report : Mode::Command;
  }
  return Mode::Window;
}

std::string DatabaseOption(const std::vector<std::string>& args, const std::string& fallback) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--db" && i + 1 < args.size()) return args[i + 1];
    if (args[i].starts_with("--db=")) return args[i].substr(5);
  }
  return fallback;
}

}  // namespace

// densilab-registro: the QC record's window or command line, on the
// platform's files, dialogs and message boxes.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const Mode mode = ModeOf(args);
  if (mode == Mode::Report) qputenv("QT_QPA_PLATFORM", "offscreen");  // paints, shows nothing
  std::unique_ptr<QCoreApplication> app;
  if (mode == Mode::Command) {
    app = std::make_unique<QCoreApplication>(argc, argv);
  } else {
    app = std::make_unique<QApplication>(argc, argv);
  }
  QCoreApplication::setOrganizationName(QStringLiteral("densilab"));
  QCoreApplication::setApplicationName(QStringLiteral("densilab-registro"));
  densilab::QtFileService files;
  densilab::QtStripSource source;
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(data);
  const std::string defaultDatabase = QDir(data).filePath(QStringLiteral("registro.sqlite")).toStdString();

  if (mode == Mode::Window) {
    densilab::QtMessageService messages;
    densilab::QtFilePicker picker;
    densilab::RecordStore store;
    std::string openError;
    const densilab::AddressParse address = densilab::ParseDatabaseAddress(DatabaseOption(args, defaultDatabase));
    if (!address.address) {
      openError = "No se pudo abrir la base de datos: " + address.error;
    } else {
      openError = store.Open(*address.address);
    }
    densilab::QtInstrumentPorts ports;
    densilab::RecordWindow window({store, openError, files, source, messages, picker, ports});
    messages.SetParent(&window);
    window.show();
    return app->exec();
  }

  densilab::RecordServices services{files, source, std::cout, std::cerr, isatty(STDERR_FILENO) == 1, defaultDatabase, {}};
  services.writeReport = [&files](const densilab::ProcessorHistory& history, const std::string& from,
                                  const std::string& to, const std::string& path) {
    const QByteArray pdf = densilab::ReportPdf(history, QDate::fromString(QString::fromStdString(from), Qt::ISODate),
                                               QDate::fromString(QString::fromStdString(to), Qt::ISODate));
    return files.WriteWhole(path, pdf.toStdString());
  };
  return densilab::RunRecordCommand(args, services);
}
