// Must not build: the record's rules may not reach its store.
#include "record/record_store.h"
