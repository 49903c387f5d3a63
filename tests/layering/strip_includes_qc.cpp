// Must not build: the strip data may not use the methods above it.
#include "qc/quality_methods.h"
