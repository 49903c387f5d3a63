#pragma once

// What both parts of densilab-registro share: the command line's program
// (this file's includer links no GUI library) and its window and report
// part, loaded only for them (gui_part.h).
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <iostream>
#include <string>

#include "platform/login_name.h"
#include "record/causes_table_load.h"
#include "record_cli/record_services.h"

namespace densilab::registro {

// Its folder is made only with the record, by the first command that writes.
inline std::string DefaultDatabase() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return QDir(data).filePath(QStringLiteral("registro.sqlite")).toStdString();
}

inline void NameTheProgram() {
  QCoreApplication::setOrganizationName(QStringLiteral("densilab"));
  QCoreApplication::setApplicationName(QStringLiteral("densilab-registro"));
}

// The command line's services on the process's own streams; the store is
// opened by each command, which names --operator or, without it, the login
// name as who makes the changes.
inline RecordServices CommandServices(FileService& files, const StripSource& source, const Clock& clock) {
  return RecordServices{files,
                        source,
                        std::cout,
                        std::cerr,
                        clock,
                        isatty(STDERR_FILENO) == 1,
                        DefaultDatabase(),
                        LoginName(),
                        SiteCausesFile().toStdString()};
}

}  // namespace densilab::registro
