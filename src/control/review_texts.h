#pragma once

#include <string>
#include <vector>

#include "control/review_pending.h"
#include "control/signed_changes.h"

namespace densilab {

// How the review writes a signature and what waits, the same in the command
// line (each line escaped for a terminal) and the window.

// "05/01/2027 10:30" for "2027-01-05T10:30:00"; a day alone as ShownDay; any
// other text as it is.
std::string DayAndMinute(const std::string& at);

// "revisado por Dra. Ruiz (jlopez), 05/01/2027 10:30, del 01/12/2026 al
// 31/12/2026: tiras 23, necesitan acción 2, sin acción 1, días sin tira 0;
// comentario: ...".
std::string SignatureLine(const SignatureRecord& signature);
// What the period held when signed: "tiras 23, necesitan acción 2, sin
// acción 1, días sin tira 0".
std::string SignatureCountsText(const SignatureRecord& signature);
// One row of the change log, as `log` writes it, without the processor.
std::string ChangeLine(const ChangeRecord& change);
// "modificado después de la firma (revisado del 01/12/2026 al 31/12/2026):
// 2 cambios": a signature whose period changed after it, in a word.
std::string ChangedSignatureText(const SignatureReview& review);

// What signing said, a line each: "Firmado: Sala 1, revisado por ...";
// an earlier signature of the same meaning whose period overlaps the new one
// (both kept); a processor left out of "all" for having no strip in it.
std::string SignedLine(const std::string& processor, const SignatureRecord& signature);
std::string OverlapLine(const std::string& processor, const SignatureRecord& earlier);
std::string WithoutStripsLine(const std::string& processor);

// One line of a listing, under the one it belongs to by `depth` (0 the
// outermost).
struct ReviewLine {
  int depth = 0;
  std::string text;
};
// A signature and, when its period changed after it, "modificado después de
// la firma" and the rows that did it, one level deeper each.
std::vector<ReviewLine> SignatureReviewLines(const SignatureReview& review);
// "Sala 1: pendiente de revisión: 23 tiras, 2 sin acción (del 01/12/2026 al
// 05/01/2027)", or "Sala 1: nada pendiente de revisión".
std::string PendingHeadLine(const ProcessorHistory& history, const PendingReview& pending);
// What waits, one item a line at depth 1 (the rows that changed a signed
// period at depth 2): the strips that need an action with their verdict, the
// run-rule flags, the strips set aside with their reasons, the working days
// without a strip, the new baselines, the crossovers, the signed periods
// changed since.
std::vector<ReviewLine> PendingLines(const ProcessorHistory& history, const PendingReview& pending);

}  // namespace densilab
