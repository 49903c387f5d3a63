/*
 * Asks the system's account database for the effective user's name and falls back to environment
 * variables when that gives nothing.
 */
#include "platform/login_name.h"

#include <QString>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace densilab {

std::string LoginName() {
#ifdef Q_OS_UNIX
  // The account itself, which a changed USER cannot disguise.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no fixed limit; 16384 bytes then serve.
  std::vector<char> buffer(std::size_t(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when no entry matches, so found is tested too.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name) {
    return found->pw_name;
  }
#endif
  for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
    if (const QString name = qEnvironmentVariable(variable); !name.isEmpty()) return name.toStdString();
  }
  return {};
}

}  // namespace densilab
