#pragma once

#include <array>
#include <string>

#include "control/record_types.h"
#include "record/record_writes.h"

namespace densilab {

class FileService;
class RecordStore;

// A strip read today: its readings as they are stored, its time and the
// strip file it is written to (the front-end has asked before replacing one).
struct NewStrip {
  RecordId processorId = 0;
  std::string takenAt;
  std::array<std::string, 21> readings;
  std::string folder;
  std::string name;  // the strip file's, e.g. "2026-12-22.qcw"
  std::string operatorName = {};  // who read it
};

// The strip file (the Densilab window's format, written whole) and the
// record's row, both or neither: the row waits in its transaction until the
// file is whole, and a commit that fails gives the file back its old bytes
// (or removes the new one). Refused when the record has that strip already.
// The change log gets its row "tira nueva" in the same transaction.
WriteOutcome SaveNewStrip(RecordStore& store, FileService& files, const NewStrip& strip);

}  // namespace densilab
