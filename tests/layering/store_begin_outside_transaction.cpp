// Must not build: a write transaction is begun only by SqlTransaction, whose
// destructor never leaves one open.
#include "record/record_store.h"

bool BeginsByHand(densilab::RecordStore& store) { return store.Begin(); }
