#pragma once

#include <ostream>
#include <string>

#include "control/review_pending.h"

namespace densilab {

// How the review's commands (and status) write a signature and what waits.

// "revisado por Dra. Ruiz (jlopez), 05/01/2027 10:30, del 01/12/2026 al
// 31/12/2026: 23 tiras, 2 necesitan acción, 1 sin acción, 0 días sin tira;
// comentario: ..." on one line.
std::string SignatureLine(const SignatureRecord& signature);
// One row of the change log, as `log` writes it, without the processor.
std::string ChangeLine(const ChangeRecord& change);
// A signature and, when its period changed after it, "modificado después de
// la firma" and the rows that did it, indented.
void PrintSignatureReview(std::ostream& out, const SignatureReview& review, const std::string& indent);
// The processor's line with the counts, then what waits, one item a line.
void PrintPending(std::ostream& out, const ProcessorHistory& history, const PendingReview& pending);

}  // namespace densilab
