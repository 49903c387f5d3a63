/*
 * Starts the two graphical modes of densilab-registro behind one exported entry point: the record
 * window, and the report, which paints without a display. Each run builds its Qt-backed services
 * as locals and hands them to the window or to the invocation runner. What is handed over is
 * declared before its user, so it is destroyed after it. The application object and the program's
 * name come before the default database path is worked out, since Qt derives that folder from the
 * name.
 */
#include <QApplication>
#include <iostream>
#include <memory>

#include "gui_part.h"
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
#include "record/causes_table_load.h"
#include "record/database_address.h"
#include "record/record_store.h"
#include "record_cli/command_line.h"
#include "record_cli/invocation.h"
#include "record_cli/program_environment.h"
#include "record_cli/report_painter.h"
#include "record_ui/record_window.h"
#include "registro_program.h"

namespace {

int RunWindow(int argc, char** argv, const densilab::Invocation& invocation) {
  QApplication app(argc, argv);
  densilab::registro::NameTheProgram();
  densilab::LoadSpanishTranslations(app);
  densilab::QtFileService files;
  densilab::QtStripSource source;
  densilab::QtMessageService messages;
  densilab::QtFilePicker picker;
  densilab::SystemClock clock;
  densilab::RecordStore store;
  std::string openError;
  std::optional<densilab::RecordCreation> creation;
  const densilab::AddressParse address =
      densilab::ParseDatabaseAddress(invocation.database.value_or(densilab::registro::DefaultDatabase()));
  if (!address.address) {
    // A bad address does not end the program: the window still opens, with this text and a store
    // that was never opened.
    openError = "No se pudo abrir la base de datos: " + address.error;
  } else {
    densilab::RecordStore::Options options;
    options.clock = &clock;
    options.mayCreate = false;  // the window asks first
    openError = store.Open(*address.address, options);
    if (store.Missing()) {
      options.mayCreate = true;
      // Set only for the default path; for a database named in the arguments no folder is asked
      // for.
      options.makeFolder = !invocation.database;
      creation = densilab::RecordCreation{*address.address, options};
      // A missing record is a question for the window, carried in creation, so it must not also
      // show as a failure to open.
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

// The report paints charts and text with Qt's fonts: an application of the
// widgets on the platform that needs no display.
int RunReport(int argc, char** argv, const densilab::Invocation& invocation) {
  densilab::DropQtNotices();
  // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
  // the next line.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  densilab::registro::NameTheProgram();
  densilab::QtFileService files;
  densilab::QtStripSource source;
  densilab::SystemClock clock;
  const densilab::PdfReportPainter painter;
  densilab::RecordServices services = densilab::registro::CommandServices(files, source, clock);
  services.reports = &painter;
  return densilab::RunRecordInvocation(invocation, services);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int DensilabRegistroGui(int argc, char** argv) {
  const densilab::Invocation invocation = densilab::ParseInvocation(std::vector<std::string>(argv, argv + argc));
  // Every mode but Report opens the window, so the caller has to deal with commands and usage
  // errors first, as main does.
  return invocation.mode == densilab::Invocation::Mode::Report ? RunReport(argc, argv, invocation)
                                                               : RunWindow(argc, argv, invocation);
}
