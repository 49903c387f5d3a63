/*
 * Carries one command from its arguments to its exit code. Run parses the line with the command's
 * own options, answers --help, refuses words beyond those WordsTaken allows, and then calls the
 * Execute of the derived class. Execute sees the line through a CommandInput, which refers to the
 * parser on Run's stack and so must not outlive that call.
 */
#include "record_cli/command.h"

#include <QStringList>
#include <algorithm>
#include <ostream>

#include "record_cli/command_options.h"
#include "record_cli/command_support.h"
#include "record_cli/one_line_text.h"
#include "record_cli/exit_code.h"
#include "record_cli/invocation.h"
#include "record_cli/text_table.h"

namespace densilab {

CommandInput::CommandInput(const QCommandLineParser& parser, std::optional<std::string> database,
                           std::vector<std::string> known)
    : parser_(parser), database_(std::move(database)), known_(std::move(known)) {
  // The first positional argument is the command's name, so the words start at 1: "baseline set"
  // leaves only "set".
  const QStringList positional = parser.positionalArguments();
  for (qsizetype i = 1; i < positional.size(); ++i) words_.push_back(positional[i].toStdString());
}

// Qt warns of an option it was not given to parse: only the known are asked.
bool CommandInput::Has(const std::string& option) const {
  return std::find(known_.begin(), known_.end(), option) != known_.end() &&
         parser_.isSet(QString::fromStdString(option));
}

std::string CommandInput::Value(const std::string& option) const {
  return Has(option) ? parser_.value(QString::fromStdString(option)).toStdString() : std::string();
}

std::string CommandInput::Word(std::size_t i) const { return i < words_.size() ? words_[i] : std::string(); }

Command::Command(std::string name, std::string usage, std::vector<std::string> options)
    : name_(std::move(name)), usage_(std::move(usage)), options_(std::move(options)) {
  // Added to every command's list, so its parser accepts both and its help shows them last. The
  // value of --db reaches the command through the invocation, not through this parser.
  options_.push_back("db");
  options_.push_back("help");
}

std::string Command::Help() const {
  std::string help = "Uso: densilab-registro [--db ARCHIVO|DIRECCIÓN] " + name_ + " ...\n\n" + usage_ +
                     "\nOpciones:\n";
  std::size_t width = 0;
  const auto spelled = [](const CommandOption& o) {
    return "--" + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
  };
  const auto columns = DisplayWidth;  // letters, not UTF-8 bytes
  // The first pass finds the widest spelling and the second pads to it plus two spaces. With "--db
  // ARCHIVO|DIRECCIÓN" as the widest, 22 columns, "--to DÍA" takes 8 and gets 16 spaces; counted
  // in bytes, the accents would shift the column.
  for (const std::string& name : options_) width = std::max(width, columns(spelled(OptionNamed(name))));
  for (const std::string& name : options_) {
    const CommandOption& o = OptionNamed(name);
    const std::string left = spelled(o);
    help += "  " + left + std::string(width - columns(left) + 2, ' ') + o.help + "\n";
  }
  help += "\nLos códigos de salida y la base de datos: densilab-registro --help\n";
  return help;
}

int Command::Run(const Invocation& invocation, RecordServices& services) const {
  QStringList args;
  for (const std::string& a : invocation.arguments) args << QString::fromStdString(a);
  QCommandLineParser parser;
  // Makes "-processor" mean --processor; by default Qt would read it as a run of one-letter
  // options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  AddOptions(parser, options_);
  if (!parser.parse(args)) {
    // The line was read whole before with every option: what this parser
    // does not know belongs to another command.
    const std::string unknown = UnknownOptionTyped(parser, args);
    return Fail(services.err,
                {kExitUsage, unknown.empty() ? MissingValueText(args) : "la orden " + name_ + " no admite " + unknown});
  }
  // Tested after the parse, so an unknown option wins over --help, and before the words are
  // counted, so extra words do not prevent the help.
  if (parser.isSet(QStringLiteral("help"))) {
    services.out << Help();
    return kExitInControl;
  }
  const CommandInput input(parser, invocation.database, options_);
  // The number of words taken is also the index of the first one too many: "check foo" takes 0 and
  // names foo.
  if (const std::size_t taken = WordsTaken(input.Words()); input.Words().size() > taken) {
    return Fail(services.err, {kExitUsage, name_ + " no admite «" + ShownValue(input.Words()[taken]) +
                                               "» (las opciones empiezan por --; vea densilab-registro " + name_ +
                                               " --help)"});
  }
  return Execute(input, services);
}

std::size_t Command::WordsTaken(const std::vector<std::string>&) const { return 0; }

}  // namespace densilab
