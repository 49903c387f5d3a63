#include "record_cli/program_environment.h"

#include <QtGlobal>

namespace densilab {

std::string WindowDisplayMissing() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return {};
  }
  return "densilab-registro: la ventana del registro necesita una pantalla (DISPLAY o WAYLAND_DISPLAY); "
         "sin pantalla use una orden, por ejemplo densilab-registro status (vea densilab-registro --help)";
}

namespace {
QtMessageHandler previous = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  if (previous) previous(type, context, message);
}
}  // namespace

void DropQtNotices() { previous = qInstallMessageHandler(Filter); }

}  // namespace densilab
