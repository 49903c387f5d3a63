// Must not build: the charts and the report may not reach the window.
#include "record_ui/record_window.h"
