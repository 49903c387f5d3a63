/*
 * Reads the whole command line once and decides how the program has to run, before any command
 * does its own parsing. The raw bytes are checked first, then Qt parses the line with every known
 * option, and the mode follows from the command word and --help. Any problem on the way returns at
 * once with the UsageError mode and its text.
 */
#include "record_cli/invocation.h"

#include <QCommandLineParser>
#include <QStringList>

#include "control/record_input.h"
#include "record_cli/command_options.h"
#include "record_cli/one_line_text.h"

namespace densilab {

namespace {

// "--text", "-text": an option that takes the argument after it.
bool TakesValue(std::string typed) {
  if (!typed.starts_with("-")) return false;
  // Removes all leading dashes, so "--text" and "-text" both become "text". "--text=abc" becomes
  // "text=abc" and matches no option, which is right: it carries its value already and does not
  // take the next argument.
  typed.erase(0, typed.find_first_not_of('-'));
  for (const CommandOption& o : AllCommandOptions()) {
    if (o.name == typed) return !o.valueName.empty();
  }
  return false;
}

}  // namespace

Invocation ParseInvocation(const std::vector<std::string>& arguments) {
  Invocation result;
  result.arguments = arguments;
  // Index 0 is taken as the program's name by the loop below and by Qt, so an empty line is given
  // one.
  if (result.arguments.empty()) result.arguments.push_back("densilab-registro");
  const auto usageError = [&result](std::string why) {
    result.mode = Invocation::Mode::UsageError;
    result.error = std::move(why);
    return result;
  };

  // Qt would put U+FFFD in place of a byte that is not UTF-8, and the text
  // would be stored so: such an argument is refused, named by its option.
  for (std::size_t i = 1; i < result.arguments.size(); ++i) {
    const std::string& a = result.arguments[i];
    if (const std::string problem = Utf8Problem(a); !problem.empty()) {
      const std::string& before = result.arguments[i - 1];
      // Bad bytes in "--text=..." are reported under "--text"; in the argument after "--text",
      // under that option too; in a third argument standing alone, as "el argumento 3". The i > 1
      // test keeps the program's name from being taken for an option.
      const std::string option = a.starts_with("-")               ? a.substr(0, a.find('='))
                                 : i > 1 && TakesValue(before) ? before
                                                               : "el argumento " + std::to_string(i);
      // The bad bytes may be in the option's own name, which then cannot be shown and becomes "una
      // opción".
      return usageError(ShownValue(Utf8Problem(option).empty() ? option : "una opción") + ": " + problem +
                        " (escríbalo en UTF-8)");
    }
  }

  QStringList args;
  for (const std::string& a : result.arguments) args << QString::fromStdString(a);
  QCommandLineParser parser;
  // Makes Qt read "-text" as "--text" and not as the letters t, e, x, t, in agreement with
  // TakesValue.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  std::vector<std::string> names;
  for (const CommandOption& o : AllCommandOptions()) names.push_back(o.name);
  AddOptions(parser, names);
  // Parsing fails on an unknown option or a missing value; when no unknown one is found, the
  // missing value is reported.
  if (!parser.parse(args)) {
    const std::string unknown = UnknownOptionTyped(parser, args);
    return usageError(unknown.empty() ? MissingValueText(args) : "opción desconocida: " + unknown);
  }
  // Has to precede the reads below, since value() gives just the last of several values and would
  // silently drop the others.
  if (const std::string twice = RepeatedOption(parser); !twice.empty()) {
    return usageError("la opción --" + twice + " se ha dado más de una vez");
  }
  if (parser.isSet(QStringLiteral("db"))) result.database = parser.value(QStringLiteral("db")).toStdString();
  if (parser.isSet(QStringLiteral("site"))) result.site = parser.value(QStringLiteral("site")).toStdString();
  result.help = parser.isSet(QStringLiteral("help"));
  const QStringList positional = parser.positionalArguments();
  if (!positional.isEmpty()) result.command = positional.first().toStdString();

  if (result.command.empty() && !result.help) {
    // Without a command only --db and --site make sense, as they serve the window; "--processor X"
    // alone is refused by name.
    for (const QString& option : parser.optionNames()) {
      if (option != QLatin1String("db") && option != QLatin1String("site")) {
        return usageError("--" + option.toStdString() +
                          " necesita una orden (vea densilab-registro --help)");
      }
    }
    result.mode = Invocation::Mode::Window;
    return result;
  }
  // "report --help" only prints text, so it runs as Command; so does --help alone, with an empty
  // command.
  result.mode = result.command == "report" && !result.help ? Invocation::Mode::Report
                                                           : Invocation::Mode::Command;
  return result;
}

}  // namespace densilab
