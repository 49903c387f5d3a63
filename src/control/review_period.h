#pragma once

#include <string>

#include "control/processor_history.h"

namespace densilab {

// What a processor's period holds, as its signature keeps it and the review
// shows it: every strip of its days (set-aside ones too), those that asked for
// a corrective action and, of them, those with none written, and the working
// days without a counted strip up to `today` (later days are not yet due).
struct PeriodContents {
  int strips = 0;
  int needingAction = 0;
  int withoutAction = 0;
  int missingDays = 0;
};
PeriodContents ContentsOf(const ProcessorHistory& history, const std::string& fromDay, const std::string& toDay,
                          const std::string& today);

// "01/12/2026" for "2026-12-01": how a refusal names a day.
std::string ShownDay(const std::string& day);

// The part of SigningRefusal that is the same for every processor: the
// signer's name and a period that has ended by `today`.
std::string SignerRefusal(const SignatureRecord& signature, const std::string& today);

// Why `signature` (its period, name, meaning and comment) cannot be stored
// for this history on `today`; empty when it can. A signer must give a name;
// the period must have ended by today and hold strips of the record. A period
// whose strips need an action and have none may be signed "revisado", but
// "aprobado" only with a comment saying why.
std::string SigningRefusal(const ProcessorHistory& history, const SignatureRecord& signature,
                           const PeriodContents& contents, const std::string& today);

}  // namespace densilab
