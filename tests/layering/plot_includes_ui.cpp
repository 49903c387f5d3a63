// Must not build: the plot may not reach the window.
#include "ui/form1.h"
