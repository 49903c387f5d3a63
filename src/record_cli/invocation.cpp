#include "record_cli/invocation.h"

#include <QCommandLineParser>
#include <QStringList>

#include "record_cli/command_options.h"

namespace densilab {

Invocation ParseInvocation(const std::vector<std::string>& arguments) {
  Invocation result;
  result.arguments = arguments;
  if (result.arguments.empty()) result.arguments.push_back("densilab-registro");
  const auto usageError = [&result](std::string why) {
    result.mode = Invocation::Mode::UsageError;
    result.error = std::move(why);
    return result;
  };

  QStringList args;
  for (const std::string& a : result.arguments) args << QString::fromStdString(a);
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  std::vector<std::string> names;
  for (const CommandOption& o : AllCommandOptions()) names.push_back(o.name);
  AddOptions(parser, names);
  if (!parser.parse(args)) {
    const QStringList unknown = parser.unknownOptionNames();
    return usageError(unknown.isEmpty() ? "falta el valor de una opción (" + parser.errorText().toStdString() + ")"
                                        : "opción desconocida: " + unknown.first().toStdString());
  }
  if (const std::string twice = RepeatedOption(parser); !twice.empty()) {
    return usageError("la opción --" + twice + " se ha dado más de una vez");
  }
  if (parser.isSet(QStringLiteral("db"))) result.database = parser.value(QStringLiteral("db")).toStdString();
  result.help = parser.isSet(QStringLiteral("help"));
  const QStringList positional = parser.positionalArguments();
  if (!positional.isEmpty()) result.command = positional.first().toStdString();

  if (result.command.empty() && !result.help) {
    for (const QString& option : parser.optionNames()) {
      if (option != QLatin1String("db")) {
        return usageError("--" + option.toStdString() +
                          " necesita una orden (vea densilab-registro --help)");
      }
    }
    result.mode = Invocation::Mode::Window;
    return result;
  }
  result.mode = result.command == "report" && !result.help ? Invocation::Mode::Report
                                                           : Invocation::Mode::Command;
  return result;
}

}  // namespace densilab
