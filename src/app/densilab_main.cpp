#include <QApplication>

#include "platform/mounted_volumes.h"
#include "platform/qt_file_service.h"
#include "platform/qt_graph_output.h"
#include "platform/qt_message_service.h"
#include "platform/spanish_translations.h"
#include "ui/form1.h"

// Densilab: the platform's services, handed to the one window.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Densilab"));
  densilab::LoadSpanishTranslations(app);
  densilab::QtMessageService messages;
  densilab::QtFileService files;
  densilab::QtGraphOutput graph;
  densilab::MountedVolumes volumes;
  densilab::Form1 window({&messages, &files, &graph, &volumes, {}});
  messages.SetParent(&window);
  window.show();
  return app.exec();
}
