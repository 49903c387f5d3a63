#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <iostream>

#include "platform/qt_file_service.h"
#include "platform/qt_strip_source.h"
#include "record/command_line.h"

// densilab-registro: the QC record's command line, on the platform's files.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("densilab"));
  QCoreApplication::setApplicationName(QStringLiteral("densilab-registro"));
  densilab::QtFileService files;
  densilab::QtStripSource source;
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(data);
  densilab::RecordServices services{files, source, std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                                    QDir(data).filePath(QStringLiteral("registro.sqlite")).toStdString()};
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments()) arguments.push_back(argument.toStdString());
  return densilab::RunRecordCommand(arguments, services);
}
