#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace densilab {

class FileService;
class StripSource;
struct ProcessorHistory;

// The exit codes of densilab-registro. 0 to 3 are what "status" found, so a
// lab can script its alerts; the others are failures.
enum ExitCode {
  kExitInControl = 0,
  kExitWarning = 1,        // "atención"
  kExitOutOfControl = 2,   // "fuera de control"
  kExitNoReference = 3,    // a processor without a baseline or without a strip
  kExitUsage = 4,          // the command line is wrong
  kExitDatabase = 5,       // the database cannot be opened, read or written
  kExitRefused = 6,        // a strip file, baseline, event or setting was refused
};

// What the command line reaches the machine through.
struct RecordServices {
  FileService& files;
  const StripSource& source;
  std::ostream& out;
  std::ostream& err;
  bool progressOnTerminal = false;  // stderr is a terminal: progress on one line
  std::string defaultDatabase;      // the SQLite file used without --db
  // Writes the PDF report of a processor over two days ("2026-12-01"), to a
  // path; returns a Spanish reason, empty on success. Without it the
  // program cannot write reports.
  std::function<std::string(const ProcessorHistory&, const std::string& from, const std::string& to,
                            const std::string& path)>
      writeReport;
};

// The Spanish help text.
std::string RecordUsage();

// Runs one command line (arguments[0] is the program's name) and returns its
// exit code; every failure also writes one line on `err`.
int RunRecordCommand(const std::vector<std::string>& arguments, RecordServices& services);

}  // namespace densilab
