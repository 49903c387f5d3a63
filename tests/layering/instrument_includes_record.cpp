// Must not build: the instrument's lines know nothing of the record.
#include "record/record_store.h"
