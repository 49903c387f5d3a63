// Must build: an include down the layers.
#include "strip/reading_table.h"

int ReadingRows() { return densilab::ReadingTable::kRows; }
