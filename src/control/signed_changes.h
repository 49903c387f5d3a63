#pragma once

#include <string>
#include <vector>

#include "control/processor_history.h"

namespace densilab {

// The rows of the change log written after a signature (after its own row)
// that change what its period holds or how its strips are judged: a note,
// operator or exclusion of one of its strips; a new or imported strip dated
// inside it; a baseline or a film batch crossover whose reach takes in any of
// its days; a target, limit, run rule or working days of the processor.
// `changes` are the processor's rows, in the order written; `history` is the
// processor's as it is now. An import names no days: one after the signature
// counts when the period now holds strips the signature did not count and no
// "tira nueva" row accounts for them.
std::vector<ChangeRecord> ChangesAfterSignature(const ProcessorHistory& history, const SignatureRecord& signature,
                                                const std::vector<ChangeRecord>& changes);

// A signature with the rows that changed its period since: "modificado
// después de la firma" when there are any.
struct SignatureReview {
  SignatureRecord signature;
  std::vector<ChangeRecord> changes;
  bool Changed() const { return !changes.empty(); }
};
std::vector<SignatureReview> ReviewSignatures(const ProcessorHistory& history,
                                              const std::vector<SignatureRecord>& signatures,
                                              const std::vector<ChangeRecord>& changes);

// Of `reviews` (one processor's, in the order signed), those changed after
// their signature whose period has not been signed again since: "modificado
// después de la firma" shows until later signatures, of either meaning, take
// in every day of it. Each stays in the history with its rows.
std::vector<SignatureReview> StandingChanges(const std::vector<SignatureReview>& reviews);

inline constexpr const char* kChangedAfterSigning = "modificado después de la firma";

}  // namespace densilab
