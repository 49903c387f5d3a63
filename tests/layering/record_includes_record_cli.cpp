// Must not build: the store may not reach the command line above it.
#include "record_cli/command_line.h"
