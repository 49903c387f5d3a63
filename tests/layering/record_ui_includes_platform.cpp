// Must not build: the record window reaches the platform only through interfaces.
#include "platform/qt_instrument_ports.h"
