/*
 * Starts the desktop program: answers help and version requests on the console, refuses to start
 * without a display, and otherwise builds the platform services, gives them to the main window and
 * runs Qt's event loop. The order matters, because the text options must work without a display
 * and the display check must come before QApplication.
 */
#include <QApplication>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/mounted_volumes.h"
#include "platform/qt_file_service.h"
#include "platform/qt_graph_output.h"
#include "platform/qt_message_service.h"
#include "platform/spanish_translations.h"
#include "platform/window_display.h"
#include "ui/form1.h"

namespace {

constexpr int kExitNoDisplay = 4;  // as densilab-registro's window without a display

const char* const kUsage = R"(Uso: densilab [-h | --help | --version] [-platform NOMBRE]

Abre la ventana de Densilab: se teclean o se cargan las 21 lecturas de
densidad de una tira sensitométrica, y calcula el punto de velocidad y el
índice de contraste por cinco métodos, el gradiente medio, y dibuja la curva
característica. La ventana necesita una pantalla (DISPLAY o WAYLAND_DISPLAY);
sin ella, con Xvfb: xvfb-run -a densilab

Opciones:
  -h, --help          esta ayuda
  --version           la versión del programa
  -platform NOMBRE    la plataforma de Qt, p. ej. offscreen (sin pantalla)

Códigos de salida:
  0  la ventana se cerró
  4  no hay pantalla

El registro de control de calidad de las procesadoras: densilab-registro --help
)";

bool Given(const std::vector<std::string>& args, std::initializer_list<const char*> spellings) {
  // Guards the begin() + 1 below, which skips the program name and would be invalid on an empty
  // list.
  if (args.empty()) return false;
  return std::any_of(args.begin() + 1, args.end(), [&](const std::string& a) {
    return std::find(spellings.begin(), spellings.end(), a) != spellings.end();
  });
}

}  // namespace

// Densilab: the platform's services, handed to the one window.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (Given(args, {"-h", "--help"})) {
    std::cout << kUsage;
    return 0;
  }
  if (Given(args, {"--version"})) {
    // The literals are joined at compile time, so DENSILAB_VERSION must be defined as a quoted
    // string.
    std::cout << "densilab " DENSILAB_VERSION "\n";
    return 0;
  }
  // Checked first because QApplication aborts the process when it can't load a platform; this way
  // the user gets one line and exit code 4.
  if (!densilab::WindowCanOpen(args)) {
    std::cerr << densilab::NoDisplayLine("densilab", "la ventana",
                                         "sin pantalla, con Xvfb: xvfb-run -a densilab (vea densilab --help)")
              << "\n";
    return kExitNoDisplay;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Densilab"));
  densilab::LoadSpanishTranslations(app);
  densilab::QtMessageService messages;
  densilab::QtFileService files;
  densilab::QtGraphOutput graph;
  densilab::MountedVolumes volumes;
  // The window receives the addresses of the services, so they are declared before it and
  // destroyed after it.
  densilab::Form1 window({&messages, &files, &graph, &volumes, {}});
  // Set only now because each needs the other: the window is constructed with messages, whose
  // parent is the window.
  messages.SetParent(&window);
  window.show();
  return app.exec();
}
