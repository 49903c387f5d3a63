#pragma once

#include <functional>
#include <string>

#include "control/record_types.h"
#include "record/record_writes.h"

namespace densilab {

class RecordStore;
class SqlTransaction;

// What a write whose step failed comes to. When PostgreSQL refused it to
// this user (its GRANTs, its row-level security), a refusal on one line that
// says what and why: "su usuario (tecnico de Centro Norte) no puede cambiar
// la referencia de Sala 2"; the transaction is rolled back first, so `what`
// may read the record. Any other failure stays a failure.
WriteOutcome WriteFailure(RecordStore& store, SqlTransaction& transaction, const std::function<std::string()>& what);

// The processor's name for such a line; "la procesadora número N" when it
// cannot be read.
std::string ProcessorNameOf(RecordStore& store, RecordId processorId);

}  // namespace densilab
