/*
 * Turns a QSqlError into one Spanish line. PostgreSQL errors are matched first, by SQLSTATE or by
 * message text; numeric SQLite codes come next, reduced to their primary code; whatever is left
 * gets a general sentence around the database's own words. The permission text is one shared
 * constant, because IsPermissionRefusal later recognises a reason by finding that text in it.
 */
#include "record/sql_error_text.h"

#include <QSqlError>
#include <QStringList>

namespace densilab {
namespace {

constexpr const char* kPermissionRefused = "el usuario de la base de datos no tiene permiso para cambiar el registro";

bool HasAny(const QString& text, const QStringList& parts) {
  for (const QString& part : parts) {
    if (text.contains(part, Qt::CaseInsensitive)) return true;
  }
  return false;
}

// A PostgreSQL failure by its SQLSTATE or, for a connection that never
// started (libpq gives no SQLSTATE then), by libpq's own words; empty when
// it is none of the common ones.
std::string PostgresCause(const QString& code, const QString& text, bool connecting) {
  // A lock that could not be had and a deadlock both read as busy: in either case the same write
  // may succeed later.
  if (code == QLatin1String("55P03") || code == QLatin1String("40P01")) return "la base de datos está ocupada";
  if (code == QLatin1String("25006")) return "la base de datos es de solo lectura";
  if (code == QLatin1String("42501")) return kPermissionRefused;
  if (code == QLatin1String("53100")) return "no queda espacio en el servidor";
  // Without a SQLSTATE both fragments must be there, since "does not exist" alone also ends the
  // message about a missing role, which is matched further down.
  if (code == QLatin1String("3D000") ||
      (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))) {
    return "la base de datos no existe en el servidor";
  }
  // The whole class 28 is matched by its prefix. A refused connection has no code and goes by its
  // words: role "ana" does not exist counts as a refused user.
  if (code.startsWith(QLatin1String("28")) ||
      HasAny(text, {QStringLiteral("authentication failed"), QStringLiteral("no password supplied"),
                    QStringLiteral("password authentication"), QStringLiteral("no pg_hba.conf entry")}) ||
      (text.contains(QLatin1String("role \"")) && text.contains(QLatin1String("does not exist")))) {
    return "el servidor no aceptó el usuario o la contraseña";
  }
  // Prefixes again: 57P01 matches "57P", while 57014, a cancelled statement, does not and is not
  // taken for a lost connection.
  if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")) ||
      HasAny(text, {QStringLiteral("server closed the connection"), QStringLiteral("terminating connection"),
                    QStringLiteral("no connection to the server"), QStringLiteral("connection to server was lost")})) {
    return "se perdió la conexión con el servidor";
  }
  // An encrypted connection (sslmode) refused by libpq itself.
  if (text.contains(QLatin1String("does not match host name"))) {
    return "el certificado del servidor es de otro nombre que el servidor de la dirección: la conexión cifrada "
           "se rechazó";
  }
  if (HasAny(text, {QStringLiteral("certificate verify failed"), QStringLiteral("certificate is not yet valid"),
                    QStringLiteral("certificate has expired")})) {
    return "no se pudo comprobar el certificado del servidor con el certificado raíz dado (sslrootcert): "
           "la conexión cifrada se rechazó";
  }
  if (text.contains(QLatin1String("root certificate file"))) {
    return "no se puede leer el certificado raíz (sslrootcert) con el que comprobar el servidor";
  }
  if (text.contains(QLatin1String("server does not support SSL"))) {
    return "el servidor no ofrece conexión cifrada, y la dirección la exige (sslmode)";
  }
  // Tested after the certificate file, because a message about that file can also hold "No such
  // file or directory", which here stands for a server that is not listening.
  if (HasAny(text, {QStringLiteral("Connection refused"), QStringLiteral("No such file or directory"),
                    QStringLiteral("timeout expired"), QStringLiteral("could not translate host name"),
                    QStringLiteral("Is the server running"), QStringLiteral("No route to host"),
                    QStringLiteral("Network is unreachable")})) {
    return "el servidor no responde";
  }
  // The last resort while connecting. For a statement the empty result sends SqlErrorText on to
  // its general sentence.
  if (connecting) return "no se pudo conectar con el servidor";
  return {};
}

}  // namespace

std::string SqlErrorText(const QSqlError& error) {
  const QString code = error.nativeErrorCode();
  // The driver's and the server's own words, on one line.
  const QString own = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).simplified();
  // A five-character code is taken for a SQLSTATE even when the driver text lacks its usual
  // prefix. If no cause is found, control falls through to the code below.
  if (error.driverText().startsWith(QLatin1String("QPSQL")) || code.size() == 5) {
    const std::string cause =
        PostgresCause(code, own, error.type() == QSqlError::ConnectionError);
    if (!cause.empty()) return cause + (own.isEmpty() ? "" : " (texto del servidor: " + own.toStdString() + ")");
  }
  // SQLite reports its result code, the primary one in the low byte.
  const int primary = code.toInt() & 0xff;
  // Keeps SQLSTATEs out of the switch: 22021 is a number too, and its low byte is 5, so without
  // the length test a PostgreSQL text error would be reported as a busy database.
  if (!code.isEmpty() && code.size() < 5 && code.at(0).isDigit()) {
    switch (primary) {
      case 5:  // SQLITE_BUSY
      case 6:  // SQLITE_LOCKED
        return "la base de datos está ocupada";
      case 8: return "la base de datos es de solo lectura";
      case 10: return "error de entrada y salida del dispositivo";
      case 11: return "la base de datos está dañada";
      case 13: return "no queda espacio en el dispositivo";
      case 14: return "no se puede abrir el archivo de la base de datos";
      case 26: return "el archivo no es una base de datos";
      default: break;
    }
  }
  // The server's or SQLite's words, without the driver's English ("QPSQL:
  // Unable to create query").
  return "error de la base de datos (" + own.toStdString() + ")";
}

std::string PermissionRefusedReason() { return kPermissionRefused; }

// Searches instead of comparing, since SqlErrorText appends the server's text in brackets and
// callers may put their own words in front.
bool IsPermissionRefusal(const std::string& reason) { return reason.find(kPermissionRefused) != std::string::npos; }

}  // namespace densilab
