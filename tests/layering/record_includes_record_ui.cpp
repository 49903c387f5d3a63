// Must not build: the record's core may not reach its window.
#include "record_ui/record_window.h"
