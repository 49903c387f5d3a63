/*
 * Decides from the arguments how the program runs and returns its exit code. Usage errors end
 * here, the window and the report go to the GUI part, and a command runs directly on a
 * QCoreApplication with the services built at the end of main.
 */
#include <QCoreApplication>
#include <iostream>

#include "gui_part.h"
#include "platform/qt_file_service.h"
#include "platform/qt_strip_source.h"
#include "platform/system_clock.h"
#include "platform/window_display.h"
#include "record_cli/command_line.h"
#include "record_cli/invocation.h"
#include "record_cli/program_environment.h"
#include "registro_program.h"

// densilab-registro: the QC record's command line on the platform's files;
// the window and the report from the part that holds Qt's GUI (gui_part.h).
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  // Answered before parsing, and only as the sole argument; with others beside it, the whole line
  // goes to ParseInvocation.
  if (args.size() == 2 && args[1] == "--version") {
    std::cout << "densilab-registro " DENSILAB_VERSION "\n";
    return 0;
  }
  const densilab::Invocation invocation = densilab::ParseInvocation(args);
  switch (invocation.mode) {
    case densilab::Invocation::Mode::UsageError:
      std::cerr << "densilab-registro: " << invocation.error << "\n";
      return densilab::kExitUsage;
    case densilab::Invocation::Mode::Window:
      // Asked before the GUI part is entered, because QApplication aborts the process when it can
      // reach no display.
      if (!densilab::WindowCanOpen(invocation.arguments)) {
        std::cerr << densilab::NoDisplayLine("densilab-registro", "la ventana del registro",
                                             "sin pantalla use una orden, por ejemplo densilab-registro status "
                                             "(vea densilab-registro --help)")
                  << "\n";
        return densilab::kExitUsage;
      }
      return densilab::registro::RunGuiPart(argc, argv);
    // Needs no display check, as RunReport selects Qt's offscreen platform.
    case densilab::Invocation::Mode::Report: return densilab::registro::RunGuiPart(argc, argv);
    case densilab::Invocation::Mode::Command: break;
  }
  densilab::DropQtNotices();
  QCoreApplication app(argc, argv);
  // Has to precede CommandServices, whose default database path is built from these names.
  densilab::registro::NameTheProgram();
  densilab::QtFileService files;
  densilab::QtStripSource source;
  densilab::SystemClock clock;
  densilab::RecordServices services = densilab::registro::CommandServices(files, source, clock);
  return densilab::RunRecordInvocation(invocation, services);
}
