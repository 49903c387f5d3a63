#include "record/sql_error_text.h"

#include <QSqlError>

namespace densilab {

std::string SqlErrorText(const QSqlError& error) {
  const QString code = error.nativeErrorCode();
  // PostgreSQL reports a five-character SQLSTATE.
  if (code.size() == 5) {
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01")) {
      return "la base de datos está ocupada";
    }
    if (code == QLatin1String("25006")) return "la base de datos es de solo lectura";
    if (code == QLatin1String("53100")) return "no queda espacio en el servidor";
    if (code.startsWith(QLatin1String("28"))) return "el servidor no aceptó el usuario o la contraseña";
    if (code == QLatin1String("3D000")) return "la base de datos no existe en el servidor";
  }
  // SQLite reports its result code, the primary one in the low byte.
  const int primary = code.toInt() & 0xff;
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
  const QString text = error.text().trimmed();
  return "error de la base de datos (" + text.toStdString() + ")";
}

}  // namespace densilab
