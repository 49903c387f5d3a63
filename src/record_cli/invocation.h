#pragma once

#include <optional>
#include <string>
#include <vector>

namespace densilab {

// What a densilab-registro command line asks for, decided after reading all
// of it (options may come in any order, before or after the command).
struct Invocation {
  enum class Mode {
    Window,      // no command: the record's window (at most --db)
    Command,     // a command, or --help: text only, no display
    Report,      // "report": paints a PDF, without a display
    UsageError,  // `error` says why, on one Spanish line
  };
  Mode mode = Mode::Window;
  std::optional<std::string> database;  // --db, when given
  std::string site;                     // --site: the window shows only that site's processors
  std::string command;                  // the first word, empty without one
  bool help = false;                    // --help (of the command, if any)
  std::vector<std::string> arguments;   // the whole line, for the command's own parser
  std::string error;
};

// Reads the line once, with every option the program knows (arguments[0] is
// the program's name): an unknown option, an option without its value, an
// option given twice, or options without a command are usage errors.
Invocation ParseInvocation(const std::vector<std::string>& arguments);

}  // namespace densilab
