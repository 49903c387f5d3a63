// Must not build: the methods may not draw.
#include "plot/curve.h"
