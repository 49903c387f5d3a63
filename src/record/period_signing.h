#pragma once

#include <string>
#include <vector>

#include "control/record_types.h"
#include "record/record_writes.h"

namespace densilab {

class RecordStore;

struct SigningRequest {
  std::vector<RecordId> processors;  // empty: every processor of the record
  std::string fromDay;               // "2026-12-01", both days included
  std::string toDay;
  std::string name;   // the signer's printed name
  std::string login;  // the login name of who runs the program
  SignatureMeaning meaning = SignatureMeaning::Reviewed;
  std::string comment;
  std::string today;  // a period must have ended by then
};

struct SigningOutcome {
  WriteOutcome write;
  std::vector<SignatureRecord> stored;  // with their ids, counts and time
  // Signing every processor: those left out, with no strip in the period.
  std::vector<std::string> withoutStrips;
  // Earlier signatures of the same meaning whose period overlaps a new one:
  // both are kept, the later supersedes.
  std::vector<SignatureRecord> overlapped;
};

// Signs one period of one processor or of every one in one transaction:
// each signature with what its period holds and its row of the change log,
// all of them or none. Checked by the review's rules (SigningRefusal); signing
// every processor leaves out those without a strip in the period, and is
// refused when none has one.
SigningOutcome SignPeriod(RecordStore& store, const SigningRequest& request);

}  // namespace densilab
