// Must not build: the window reaches the platform only through interfaces.
#include "platform/qt_file_service.h"
