/*
 * Keeps the one table of options and explains what went wrong when a line does not parse. Commands
 * give only names; OptionNamed finds the entry and AddOptions turns it into a Qt option, so
 * spelling, value and help come from a single place. The other functions work on a parser that has
 * already read the line: one finds repeated options, and two word a failed parse, the unknown
 * option being asked for first and the missing value when there is none.
 */
#include "record_cli/command_options.h"

#include <QCommandLineParser>
#include <QStringList>
#include <set>
#include <stdexcept>

#include "record_cli/one_line_text.h"

namespace densilab {

// Built once and kept, so the references that OptionNamed returns stay valid. The order of the
// entries does not set the order of a command's help, which follows the command's own list.
const std::vector<CommandOption>& AllCommandOptions() {
  static const std::vector<CommandOption> options = {
      {"db", "ARCHIVO|DIRECCIÓN", "la base de datos"},
      {"processor", "NOMBRE", "la procesadora"},
      {"site", "CENTRO", "el centro"},
      {"user", "USUARIO", "el usuario de PostgreSQL"},
      {"role", "PAPEL", "el papel: tecnico, revisor o administrador"},
      {"date", "FECHA", "fecha y hora de las tiras"},
      {"keep-going", "", "saltar los archivos rechazados"},
      {"strips", "IDS", "tiras por número, separadas por comas"},
      {"from", "DÍA", "desde ese día"},
      {"to", "DÍA", "hasta ese día"},
      {"suggested", "", "las tiras sugeridas"},
      {"csv", "ARCHIVO", "el archivo CSV"},
      {"excel-es", "", "CSV para hojas de cálculo en español"},
      {"pdf", "ARCHIVO", "el informe en PDF"},
      {"all", "", "todas las procesadoras"},
      {"kind", "TIPO", "el tipo de suceso"},
      {"text", "TEXTO", "el texto: del suceso, la nota o el operador"},
      {"strip", "NÚMERO", "la tira, por su número"},
      {"reason", "MOTIVO", "el motivo"},
      {"operator", "NOMBRE", "quién lo hace (por omisión, el usuario del sistema)"},
      {"rules", "REGLAS", "las reglas de tendencia en vigor: 1 a 4, p. ej. 123"},
      {"working-days", "DÍAS", "los días que trabaja: 1 lunes ... 7 domingo, p. ej. 12345"},
      {"old", "IDS", "las tiras del lote antiguo"},
      {"new", "IDS", "las tiras del lote nuevo"},
      {"location", "TEXTO", "ubicación"},
      {"film", "TEXTO", "película"},
      {"chemistry", "TEXTO", "química"},
      {"notes", "TEXTO", "notas"},
      {"speed-target", "D", "densidad del paso de velocidad"},
      {"high-target", "D", "densidad del paso alto"},
      {"low-target", "D", "densidad del paso bajo"},
      {"warning-limit", "D", "límite de atención"},
      {"action-limit", "D", "límite de fuera de control"},
      {"fog-limit", "D", "límite de base+velo"},
      {"json", "", "la salida en JSON"},
      {"as", "NOMBRE", "el nombre de quien firma, como ha de leerse"},
      {"meaning", "SENTIDO", "lo que dice la firma: revisado o aprobado"},
      {"comment", "TEXTO", "el comentario de la firma"},
      {"attention", "", "solo lo que necesita atención"},
      {"needs-action", "", "las que piden una acción correctora"},
      {"without-note", "", "las que no tienen nota"},
      {"flagged", "", "las que marca una regla de tendencia"},
      {"set-aside", "", "las apartadas"},
      {"read-by", "NOMBRE", "las que leyó ese operador"},
      {"note-has", "TEXTO", "ese texto en su nota, mayúsculas y acentos aparte"},
      {"help", "", "esta ayuda"},
  };
  return options;
}

const CommandOption& OptionNamed(const std::string& name) {
  for (const CommandOption& o : AllCommandOptions()) {
    if (o.name == name) return o;
  }
  // A command's constructor does not look its names up, so a mistyped name there shows only when
  // its help is built or its parser is filled.
  throw std::logic_error("no option --" + name);
}

void AddOptions(QCommandLineParser& parser, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const CommandOption& o = OptionNamed(name);
    QStringList spellings{QString::fromStdString(o.name)};
    if (o.name == "help") spellings << QStringLiteral("h");
    // The name of the value decides the kind of option: with none, Qt takes it as a flag; with
    // one, it demands a value, and a line that ends without it fails to parse.
    parser.addOption(o.valueName.empty()
                         ? QCommandLineOption(spellings, QString::fromStdString(o.help))
                         : QCommandLineOption(spellings, QString::fromStdString(o.help),
                                              QString::fromStdString(o.valueName)));
  }
}

// Qt lists an option once for each time it was given, under the spelling used. Since -h and --help
// are two spellings of one option, the first is renamed before it is inserted, and "-h --help"
// counts as a repetition.
std::string RepeatedOption(const QCommandLineParser& parser) {
  std::set<QString> seen;
  for (QString name : parser.optionNames()) {
    if (name == QLatin1String("h")) name = QStringLiteral("help");
    if (!seen.insert(name).second) return name.toStdString();
  }
  return {};
}

std::string UnknownOptionTyped(const QCommandLineParser& parser, const QStringList& args) {
  const QStringList unknown = parser.unknownOptionNames();
  if (unknown.isEmpty()) return {};
  // Qt gives unknown names without their dashes, so the arguments are searched for the one it came
  // from. The search starts at 1 to pass over the program's name.
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--")) break;  // the rest are words
    // Cuts off an attached value: "--procesor=Norte" is typed as "--procesor", and without its
    // dashes it is "procesor", the form Qt reports.
    const QString typed = args[i].section(QLatin1Char('='), 0, 0);
    QString name = typed;
    while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
    // The dash is required so that a plain word or a value spelled like the unknown option is not
    // taken for it.
    if (typed.startsWith(QLatin1Char('-')) && name == unknown.first()) return ShownValue(typed.toStdString());
  }
  // No argument matched, so the name is shown in its long form.
  return ShownValue("--" + unknown.first().toStdString());
}

// Qt takes whatever follows an option as its value, so only the last
// argument can lack one.
std::string MissingValueText(const QStringList& args) {
  // The size is tested because the first argument is the program's name. If the last argument has
  // no dash there is nothing to name, and the general text is used.
  if (args.size() > 1 && args.back().startsWith(QLatin1Char('-'))) {
    return "falta el valor de " + ShownValue(args.back().toStdString());
  }
  return "falta el valor de una opción";
}

}  // namespace densilab
