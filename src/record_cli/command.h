#pragma once

#include <QCommandLineParser>
#include <optional>
#include <string>
#include <vector>

#include "record_cli/record_services.h"

namespace densilab {

struct Invocation;

// What one command was given: its options and the words after its name.
class CommandInput {
 public:
  // `known`: the options the command takes; any other is never given.
  CommandInput(const QCommandLineParser& parser, std::optional<std::string> database,
               std::vector<std::string> known);
  bool Has(const std::string& option) const;
  std::string Value(const std::string& option) const;
  // The i-th word after the command's name ("set" in "baseline set"), empty
  // when there is none.
  std::string Word(std::size_t i) const;
  const std::vector<std::string>& Words() const { return words_; }
  const std::optional<std::string>& Database() const { return database_; }

 private:
  const QCommandLineParser& parser_;
  std::optional<std::string> database_;
  std::vector<std::string> known_;
  std::vector<std::string> words_;
};

// One command of densilab-registro: its name, its lines of the help, and
// the options it takes besides --db and --help. It reads the line with a
// parser of its own options, so an option of another command is named as
// such, and "COMMAND --help" prints its own usage.
class Command {
 public:
  Command(std::string name, std::string usage, std::vector<std::string> options);
  virtual ~Command() = default;

  const std::string& Name() const { return name_; }
  // Its lines of RecordUsage(), each ending in a line break.
  const std::string& Usage() const { return usage_; }
  // Its own help: its usage and its options.
  std::string Help() const;
  // Runs the command of an invocation that names it; returns the exit code.
  int Run(const Invocation& invocation, RecordServices& services) const;

 protected:
  virtual int Execute(const CommandInput& input, RecordServices& services) const = 0;
  // How many of the words after its name it takes (`words` holds them all):
  // none unless it says so; a word beyond them is a usage error naming it.
  virtual std::size_t WordsTaken(const std::vector<std::string>& words) const;

 private:
  std::string name_;
  std::string usage_;
  std::vector<std::string> options_;
};

}  // namespace densilab
