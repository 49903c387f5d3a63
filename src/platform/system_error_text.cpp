/*
 * Turns an errno value into a lower-case Spanish phrase with no full stop, ready to follow a
 * caller's own words. The number comes as an argument because errno itself may be overwritten by
 * later calls.
 */
#include "platform/system_error_text.h"

#include <cerrno>

namespace densilab {

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOSPC: return "no queda espacio en el dispositivo";
    case EDQUOT: return "se ha superado la cuota de disco";
    case EFBIG: return "el archivo supera el tamaño máximo permitido";
    case EACCES:
    case EPERM: return "permiso denegado";
    case EROFS: return "el sistema de archivos es de solo lectura";
    case ENOENT: return "la carpeta o el archivo no existe";
    case ENOTDIR: return "una parte de la ruta no es una carpeta";
    case EISDIR: return "el destino es una carpeta";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case ELOOP: return "la ruta tiene demasiados enlaces";
    case EIO: return "error de entrada y salida del dispositivo";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos";
    case EBUSY:
    case ETXTBSY: return "el archivo está en uso";
    case ENOMEM: return "no queda memoria";
    // On Linux EWOULDBLOCK is this same number, so a case of its own would not compile.
    case EAGAIN: return "el archivo no está disponible ahora";
    case ENXIO:
    case ENODEV: return "el dispositivo no está disponible";
    default: break;
  }
  // Other values stay traceable by number: 32 gives "error del sistema número 32".
  return "error del sistema número " + std::to_string(error);
}

}  // namespace densilab
