#pragma once

#include <string>
#include <vector>

#include "record_cli/exit_code.h"
#include "record_cli/record_services.h"

namespace densilab {

// The Spanish help text: every command, the database and the exit codes.
std::string RecordUsage();

// Runs one command line (arguments[0] is the program's name) and returns its
// exit code; every failure also writes one line on `err`. "COMMAND --help"
// prints that command's own usage.
int RunRecordCommand(const std::vector<std::string>& arguments, RecordServices& services);

// The same, for a line already read by ParseInvocation (the program reads it
// once, to choose its mode).
struct Invocation;
int RunRecordInvocation(const Invocation& invocation, RecordServices& services);

}  // namespace densilab
