#pragma once

#include <QStringList>
#include <string>
#include <vector>

class QCommandLineParser;

namespace densilab {

// One option of the command line: its name, the name of its value (empty: a
// flag) and what it means, in Spanish.
struct CommandOption {
  std::string name;
  std::string valueName;
  std::string help;
};

// Every option some command takes, --db and --help included: one table, so
// a name means the same to every command.
const std::vector<CommandOption>& AllCommandOptions();

// The option of that name from the table (which has it: a programming error
// otherwise).
const CommandOption& OptionNamed(const std::string& name);

// Adds the options of those names to a parser ("help" also as -h).
void AddOptions(QCommandLineParser& parser, const std::vector<std::string>& names);

// The parser's options as given, "h" as "help": the first one given twice,
// or empty.
std::string RepeatedOption(const QCommandLineParser& parser);

// After a failed parse of `args`: the first unknown option as it was typed,
// dashes included ("--procesor", "-x"), cut as ShownValue cuts; empty when
// none is unknown.
std::string UnknownOptionTyped(const QCommandLineParser& parser, const QStringList& args);

// The same failure in Spanish when no option is unknown: the option given
// last has no value ("falta el valor de --processor").
std::string MissingValueText(const QStringList& args);

}  // namespace densilab
