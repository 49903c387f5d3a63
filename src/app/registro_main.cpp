#include "record/causes_table_load.h"
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <iostream>
#include <memory>

#include "platform/login_name.h"
#include "platform/qt_copy_settings.h"
#include "platform/qt_file_picker.h"
#include "platform/qt_file_service.h"
#include "platform/qt_instrument_ports.h"
#include "platform/qt_message_service.h"
#include "platform/qt_report_printer.h"
#include "platform/qt_strip_source.h"
#include "platform/spanish_translations.h"
#include "platform/system_clock.h"
#include "platform/window_display.h"
#include "record/database_address.h"
#include "record/record_store.h"
#include "record_cli/command_line.h"
#include "record_cli/invocation.h"
#include "record_cli/program_environment.h"
#include "record_ui/record_window.h"

namespace {

// Its folder is made only with the record, by the first command that writes.
std::string DefaultDatabase() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return QDir(data).filePath(QStringLiteral("registro.sqlite")).toStdString();
}

void NameTheProgram() {
  QCoreApplication::setOrganizationName(QStringLiteral("densilab"));
  QCoreApplication::setApplicationName(QStringLiteral("densilab-registro"));
}

int RunWindow(int argc, char** argv, const densilab::Invocation& invocation) {
  if (!densilab::WindowCanOpen(invocation.arguments)) {
    std::cerr << densilab::NoDisplayLine("densilab-registro", "la ventana del registro",
                                         "sin pantalla use una orden, por ejemplo densilab-registro status "
                                         "(vea densilab-registro --help)")
              << "\n";
    return densilab::kExitUsage;
  }
  QApplication app(argc, argv);
  NameTheProgram();
  densilab::LoadSpanishTranslations(app);
  densilab::QtFileService files;
  densilab::QtStripSource source;
  densilab::QtMessageService messages;
  densilab::QtFilePicker picker;
  densilab::SystemClock clock;
  densilab::RecordStore store;
  std::string openError;
  std::optional<densilab::RecordCreation> creation;
  const densilab::AddressParse address = densilab::ParseDatabaseAddress(invocation.database.value_or(DefaultDatabase()));
  if (!address.address) {
    openError = "No se pudo abrir la base de datos: " + address.error;
  } else {
    densilab::RecordStore::Options options;
    options.clock = &clock;
    options.mayCreate = false;  // the window asks first
    openError = store.Open(*address.address, options);
    if (store.Missing()) {
      options.mayCreate = true;
      options.makeFolder = !invocation.database;
      creation = densilab::RecordCreation{*address.address, options};
      openError.clear();
    }
  }
  densilab::QtInstrumentPorts ports;
  densilab::QtReportPrinter printer;
  densilab::QtCopySettings copySettings;
  densilab::RecordWindow window(
      {store, openError, files, source, messages, picker, ports, clock, densilab::LoginName(), creation,
       densilab::LoadCausesTable(densilab::SiteCausesFile()), &copySettings, &printer, invocation.site});
  messages.SetParent(&window);
  window.show();
  return app.exec();
}

}  // namespace

// densilab-registro: the QC record's window or command line, on the
// platform's files, dialogs and message boxes.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (args.size() == 2 && args[1] == "--version") {
    std::cout << "densilab-registro " DENSILAB_VERSION "\n";
    return 0;
  }
  const densilab::Invocation invocation = densilab::ParseInvocation(args);
  switch (invocation.mode) {
    case densilab::Invocation::Mode::UsageError:
      std::cerr << "densilab-registro: " << invocation.error << "\n";
      return densilab::kExitUsage;
    case densilab::Invocation::Mode::Window: return RunWindow(argc, argv, invocation);
    case densilab::Invocation::Mode::Command:
    case densilab::Invocation::Mode::Report: break;
  }
  densilab::DropQtNotices();
  std::unique_ptr<QCoreApplication> app;
  if (invocation.mode == densilab::Invocation::Mode::Report) {
    // The report paints charts and text with Qt's fonts: an application of
    // the widgets on the platform that needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  NameTheProgram();
  densilab::QtFileService files;
  densilab::QtStripSource source;
  densilab::SystemClock clock;
  // The store is opened by each command, which names --operator or, without
  // it, the login name as who makes the changes.
  densilab::RecordServices services{files, source, std::cout, std::cerr, clock, isatty(STDERR_FILENO) == 1,
                                    DefaultDatabase(), densilab::LoginName(),
                                    densilab::SiteCausesFile().toStdString()};
  return densilab::RunRecordInvocation(invocation, services);
}
