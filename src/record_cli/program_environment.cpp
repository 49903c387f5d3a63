/*
 * Installs a Qt message handler that swallows debug, info and warning messages and passes critical
 * and fatal ones to the handler it replaced.
 */
#include "record_cli/program_environment.h"

#include <QtGlobal>

namespace densilab {

namespace {
QtMessageHandler previous = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  if (previous) previous(type, context, message);
}
}  // namespace

void DropQtNotices() { previous = qInstallMessageHandler(Filter); }

}  // namespace densilab
