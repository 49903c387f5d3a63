#pragma once

#include <iosfwd>
#include <string>

namespace densilab {

class Clock;
class FileService;
class ReportPainter;
class StripSource;

// What the command line reaches the machine through.
struct RecordServices {
  FileService& files;
  const StripSource& source;
  std::ostream& out;
  std::ostream& err;
  const Clock& clock;               // "now" and "today", for the store and for status
  bool progressOnTerminal = false;  // stderr is a terminal: progress on one line
  std::string defaultDatabase;      // the SQLite file used without --db
  std::string loginName = {};       // who the change log names when --operator is not given
  std::string causesFile = {};      // a site's table of likely causes; empty: the built-in one only
  const ReportPainter* reports = nullptr;  // what `report` paints with; none: it is refused
};

}  // namespace densilab
