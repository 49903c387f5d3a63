#pragma once

#include <iosfwd>
#include <string>

namespace densilab {

class FileService;
class StripSource;

// What the command line reaches the machine through.
struct RecordServices {
  FileService& files;
  const StripSource& source;
  std::ostream& out;
  std::ostream& err;
  bool progressOnTerminal = false;  // stderr is a terminal: progress on one line
  std::string defaultDatabase;      // the SQLite file used without --db
};

}  // namespace densilab
