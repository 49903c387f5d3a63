#pragma once

namespace densilab {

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

}  // namespace densilab
