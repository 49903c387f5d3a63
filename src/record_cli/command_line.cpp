#include "record_cli/command_line.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <variant>

#include "control/csv_export.h"
#include "control/processor_history.h"
#include "control/record_input.h"
#include "record/history_load.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_import.h"
#include "strip/file_service.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// One failure, one line.
struct Failure {
  int code;
  std::string text;
};

Failure Unsaved(const WriteOutcome& outcome) {
  return {outcome.status == WriteOutcome::Status::Refused ? kExitRefused : kExitDatabase, outcome.reason};
}

struct CommandOption {
  const char* name;
  const char* valueName;  // nullptr: a flag
  const char* help;
};
constexpr CommandOption kOptions[] = {
    {"db", "ARCHIVO|DIRECCIÓN", "la base de datos"},
    {"processor", "NOMBRE", "la procesadora"},
    {"date", "FECHA", "fecha y hora de las tiras"},
    {"keep-going", nullptr, "saltar los archivos rechazados"},
    {"strips", "IDS", "tiras por número, separadas por comas"},
    {"from", "FECHA", "desde ese día"},
    {"to", "FECHA", "hasta ese día"},
    {"suggested", nullptr, "las tiras sugeridas"},
    {"csv", "ARCHIVO", "el archivo CSV"},
    {"excel-es", nullptr, "CSV para hojas de cálculo en español"},
    {"pdf", "ARCHIVO", "el informe en PDF"},
    {"kind", "TIPO", "el tipo de suceso"},
    {"text", "TEXTO", "el texto del suceso"},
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
    {"help", nullptr, "esta ayuda"},
};

// Which options each command takes, besides --db and --help.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"import", {"processor", "date", "keep-going"}},
    {"baseline", {"processor", "strips", "from", "to", "suggested"}},
    {"status", {"processor"}},
    {"export", {"csv", "excel-es", "processor"}},
    {"events", {"processor", "kind", "date", "text", "old", "new"}},
    {"strips", {"processor"}},
    {"report", {"processor", "from", "to", "pdf"}},
    {"processors",
     {"location", "film", "chemistry", "notes", "speed-target", "high-target", "low-target",
      "warning-limit", "action-limit", "fog-limit"}},
};

std::string Signed(Thousandths value, int decimals = 2) { return SignedThousandthsText(value, decimals); }

std::optional<std::vector<RecordId>> ParseIds(const std::string& text) {
  std::vector<RecordId> ids;
  for (const QString& part : Q(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qlonglong id = part.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) return std::nullopt;
    ids.push_back(id);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

class Command {
 public:
  Command(RecordServices& services, QCommandLineParser& parser, QStringList positional)
      : s_(services), parser_(parser), positional_(std::move(positional)) {}

  int Run() {
    const std::string name = S(positional_.value(0));
    if (name == "import") return Import();
    if (name == "baseline") return Baseline();
    if (name == "status") return Status();
    if (name == "export") return Export();
    if (name == "events") return Events();
    if (name == "strips") return Strips();
    if (name == "report") return Report();
    if (name == "processors") return Processors();
    return Fail({kExitUsage, "orden desconocida: " + name + " (vea densilab-registro --help)"});
  }

 private:
  int Fail(const Failure& failure) {
    s_.err << "densilab-registro: " << failure.text << "\n";
    return failure.code;
  }
  std::string Value(const char* option) const { return S(parser_.value(QString::fromLatin1(option))); }
  bool Has(const char* option) const { return parser_.isSet(QString::fromLatin1(option)); }

  std::optional<Failure> OpenStore() {
    const std::string where = Has("db") ? Value("db") : s_.defaultDatabase;
    const AddressParse address = ParseDatabaseAddress(where);
    if (!address.address) return Failure{kExitUsage, address.error};
    if (std::string error = store_.Open(*address.address); !error.empty()) {
      return Failure{kExitDatabase, error};
    }
    return std::nullopt;
  }

  // The processor named by --processor, which must exist.
  std::variant<Processor, Failure> NamedProcessor() {
    if (!Has("processor")) return Failure{kExitUsage, "falta --processor NOMBRE"};
    const std::string name = Value("processor");
    std::optional<Processor> p = store_.FindProcessor(name);
    if (!store_.Error().empty()) return Failure{kExitDatabase, store_.Error()};
    if (!p) return Failure{kExitRefused, "no hay ninguna procesadora llamada " + name};
    return *p;
  }

  // The processor named by --processor, or every one.
  std::variant<std::vector<Processor>, Failure> ChosenProcessors() {
    if (Has("processor")) {
      auto named = NamedProcessor();
      if (auto* failure = std::get_if<Failure>(&named)) return *failure;
      return std::vector<Processor>{std::get<Processor>(named)};
    }
    std::vector<Processor> all = store_.Processors();
    if (!store_.Error().empty()) return Failure{kExitDatabase, store_.Error()};
    return all;
  }

  std::variant<ProcessorHistory, Failure> History(const Processor& p) {
    HistoryLoad load = LoadHistory(store_, p);
    if (!load.history) return Failure{kExitDatabase, load.error};
    return std::move(*load.history);
  }

  int Import();
  int Baseline();
  int Status();
  int Export();
  int Events();
  int Strips();
  int Report();
  int Processors();
  void PrintBaseline(const densilab::Baseline& b);

  RecordServices& s_;
  QCommandLineParser& parser_;
  QStringList positional_;
  RecordStore store_;
};

// Progress of a long import: one line rewritten on a terminal, else a line
// every thousand files.
class TerminalProgress : public ImportProgress {
 public:
  TerminalProgress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
  void Advanced(int done, int total) override {
    if (total < 200) return;
    if (terminal_ && (done % 100 == 0 || done == total)) {
      err_ << "\rImportando: " << done << " de " << total << std::flush;
      wrote_ = true;
    } else if (!terminal_ && done % 1000 == 0) {
      err_ << "Importando: " << done << " de " << total << "\n" << std::flush;
    }
  }
  ~TerminalProgress() override {
    if (wrote_) err_ << "\n";
  }

 private:
  std::ostream& err_;
  bool terminal_;
  bool wrote_ = false;
};

int Command::Import() {
  if (!Has("processor")) return Fail({kExitUsage, "falta --processor NOMBRE"});
  ImportRequest request;
  request.processor = Value("processor");
  if (request.processor.empty()) return Fail({kExitUsage, "el nombre de la procesadora está vacío"});
  for (qsizetype i = 1; i < positional_.size(); ++i) request.paths.push_back(S(positional_[i]));
  if (request.paths.empty()) return Fail({kExitUsage, "falta algún archivo o carpeta que importar"});
  if (Has("date")) {
    request.takenAt = ParseRecordTime(Value("date"));
    if (!request.takenAt) return Fail({kExitUsage, "fecha no válida: " + Value("date") + " (AAAA-MM-DD o AAAA-MM-DDTHH:MM)"});
  }
  request.keepGoing = Has("keep-going");
  if (auto failure = OpenStore()) return Fail(*failure);
  ImportReport report;
  {
    TerminalProgress progress(s_.err, s_.progressOnTerminal);
    report = ImportStrips(store_, s_.files, s_.source, request, &progress);
  }
  if (!report.error.empty()) return Fail({kExitDatabase, report.error + ". No se ha guardado nada."});
  if (!report.stored) {
    const auto& [file, reason] = report.refused.front();
    return Fail({kExitRefused, "el archivo " + file + " " + reason +
                                   ". No se ha guardado nada (con --keep-going se saltan los "
                                   "archivos rechazados)."});
  }
  for (const auto& [file, reason] : report.refused) s_.out << "Rechazado: " << file << ": " << reason << "\n";
  if (report.newProcessor) s_.out << "Procesadora nueva: " << request.processor << "\n";
  s_.out << "Importadas: " << report.imported << "; ya estaban: " << report.skipped
         << "; rechazadas: " << report.refused.size() << "\n";
  return report.refused.empty() ? kExitInControl : kExitRefused;
}

void Command::PrintBaseline(const densilab::Baseline& b) {
  s_.out << "  pasos: velocidad " << b.steps.speed << ", alto " << b.steps.high << ", bajo "
         << b.steps.low << "\n"
         << "  valores de referencia: base+velo " << ThousandthsToText(b.reference.fog, 3)
         << ", IV " << ThousandthsToText(b.reference.speed, 3) << ", IC "
         << ThousandthsToText(b.reference.contrast, 3) << "\n";
}

int Command::Baseline() {
  const std::string action = S(positional_.value(1));
  if (action != "suggest" && action != "set" && action != "show") {
    return Fail({kExitUsage, "baseline necesita suggest, set o show"});
  }
  if (auto failure = OpenStore()) return Fail(*failure);
  auto named = NamedProcessor();
  if (auto* failure = std::get_if<Failure>(&named)) return Fail(*failure);
  const Processor p = std::get<Processor>(named);
  auto loaded = History(p);
  if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(*failure);
  const ProcessorHistory& h = std::get<ProcessorHistory>(loaded);

  if (action == "show") {
    if (h.periods.empty()) s_.out << p.name << ": sin referencia\n";
    for (std::size_t i = 0; i < h.periods.size(); ++i) {
      const BaselinePeriod& period = h.periods[i];
      s_.out << "Referencia " << period.record.id << " desde " << period.baseline.firstDay;
      if (i + 1 < h.periods.size()) s_.out << " hasta la víspera del " << h.periods[i + 1].baseline.firstDay;
      s_.out << " (" << period.record.stripIds.size() << " tiras)\n";
      PrintBaseline(period.baseline);
      for (const ControlPeriod::Shift& shift : period.shifts) {
        s_.out << "  cruce de lote del " << shift.day << ": base+velo " << Signed(shift.by.fog, 3)
               << ", IV " << Signed(shift.by.speed, 3) << ", IC "
               << Signed(shift.by.contrast, 3) << "\n";
      }
    }
    for (const std::string& problem : h.problems) s_.out << "Aviso: " << problem << "\n";
    return kExitInControl;
  }

  std::vector<RecordId> ids;
  const int choices = int(Has("strips")) + int(Has("suggested")) + int(Has("from") || Has("to"));
  if (action == "suggest" || Has("suggested")) {
    ids = SuggestBaselineStrips(h.strips, h.events);
  } else if (choices != 1) {
    return Fail({kExitUsage, "elija las tiras con --strips, --from y --to, o --suggested"});
  } else if (Has("strips")) {
    const auto parsed = ParseIds(Value("strips"));
    if (!parsed) return Fail({kExitUsage, "--strips necesita números de tira separados por comas"});
    ids = *parsed;
  } else {
    const auto from = ParseRecordDay(Value("from"));
    const auto to = ParseRecordDay(Value("to"));
    if (!from || !to) return Fail({kExitUsage, "--from y --to necesitan días AAAA-MM-DD"});
    for (const StripRecord& s : h.strips) {
      if (s.Day() >= *from && s.Day() <= *to) ids.push_back(s.id);
    }
  }
  std::vector<StripRecord> chosen;
  for (RecordId id : ids) {
    const auto found = std::find_if(h.strips.begin(), h.strips.end(),
                                    [id](const StripRecord& s) { return s.id == id; });
    if (found == h.strips.end()) {
      return Fail({kExitRefused, "la tira " + std::to_string(id) + " no es de " + p.name});
    }
    chosen.push_back(*found);
  }
  const BaselineOutcome outcome = BaselineFromStrips(chosen, p.settings);
  s_.out << (action == "suggest" ? "Tiras sugeridas:" : "Tiras:");
  for (const StripRecord& s : chosen) s_.out << " " << s.id << " (" << s.Day() << ")";
  s_.out << "\n";
  if (!outcome.baseline) return Fail({kExitRefused, "referencia no válida: " + outcome.refusal});
  PrintBaseline(*outcome.baseline);
  if (action == "suggest") return kExitInControl;

  BaselineRecord record;
  record.processorId = p.id;
  record.stripIds = ids;
  if (const WriteOutcome saved = SaveBaseline(store_, record); !saved) return Fail(Unsaved(saved));
  s_.out << "Referencia " << record.id << " guardada; se aplica desde el "
         << outcome.baseline->firstDay << ".\n";
  return kExitInControl;
}

int Command::Status() {
  if (auto failure = OpenStore()) return Fail(*failure);
  auto chosen = ChosenProcessors();
  if (auto* failure = std::get_if<Failure>(&chosen)) return Fail(*failure);
  const std::vector<Processor> processors = std::get<std::vector<Processor>>(chosen);
  if (processors.empty()) {
    s_.out << "El registro no tiene ninguna procesadora.\n";
    return kExitNoReference;
  }
  // The worst processor decides: out of control, then warning, then no
  // reference, then in control.
  const auto severity = [](int code) {
    switch (code) {
      case kExitOutOfControl: return 3;
      case kExitWarning: return 2;
      case kExitNoReference: return 1;
      default: return 0;
    }
  };
  int worst = kExitInControl;
  for (const Processor& p : processors) {
    auto loaded = History(p);
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(*failure);
    const ProcessorHistory& h = std::get<ProcessorHistory>(loaded);
    int code = kExitNoReference;
    if (h.strips.empty()) {
      s_.out << p.name << ": sin tiras\n";
    } else {
      const StripRecord& last = h.strips.back();
      const std::optional<StripControl>& c = h.control.back();
      s_.out << p.name << ": " << last.takenAt << " (" << last.sourceFile << "): " << StatusText(c) << "\n";
      if (c) {
        const auto line = [&](const char* label, const IndexControl& index) {
          s_.out << "  " << label << " " << ThousandthsToText(index.value, 3) << ", diferencia "
                 << Signed(index.difference) << ": " << LevelText(index.level)
                 << (index.endsTrend ? ", tendencia" : "") << "\n";
        };
        line("base+velo", c->fog);
        line("IV", c->speed);
        line("IC", c->contrast);
        code = c->Worst() == Level::OutOfControl ? kExitOutOfControl
               : c->Worst() == Level::Warning    ? kExitWarning
                                                 : kExitInControl;
      }
    }
    if (severity(code) > severity(worst)) worst = code;
  }
  return worst;
}

int Command::Export() {
  if (!Has("csv")) return Fail({kExitUsage, "falta --csv ARCHIVO"});
  if (auto failure = OpenStore()) return Fail(*failure);
  auto chosen = ChosenProcessors();
  if (auto* failure = std::get_if<Failure>(&chosen)) return Fail(*failure);
  const std::vector<Processor> processors = std::get<std::vector<Processor>>(chosen);
  std::vector<ProcessorHistory> histories;
  std::size_t rows = 0;
  for (const Processor& p : processors) {
    auto loaded = History(p);
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(*failure);
    histories.push_back(std::move(std::get<ProcessorHistory>(loaded)));
    rows += histories.back().strips.size();
  }
  const CsvFormat format = Has("excel-es") ? CsvFormat::SpanishSpreadsheet() : CsvFormat{};
  const std::string path = Value("csv");
  if (std::string error = s_.files.WriteWhole(path, ExportCsv(histories, format)); !error.empty()) {
    return Fail({kExitRefused, "no se pudo grabar " + path + ": " + error});
  }
  s_.out << "Exportadas " << rows << " tiras a " << path << "\n";
  return kExitInControl;
}

int Command::Events() {
  const std::string action = S(positional_.value(1));
  if (action != "add" && action != "list") return Fail({kExitUsage, "events necesita add o list"});
  if (auto failure = OpenStore()) return Fail(*failure);
  auto named = NamedProcessor();
  if (auto* failure = std::get_if<Failure>(&named)) return Fail(*failure);
  const Processor p = std::get<Processor>(named);

  if (action == "list") {
    const std::vector<EventRecord> events = store_.EventsOf(p.id);
    if (!store_.Error().empty()) return Fail({kExitDatabase, store_.Error()});
    for (const EventRecord& e : events) {
      s_.out << e.id << "  " << e.at << "  " << EventKindText(e.kind);
      if (!e.text.empty()) s_.out << ": " << e.text;
      s_.out << "\n";
    }
    return kExitInControl;
  }

  EventRecord event;
  event.processorId = p.id;
  const auto kind = EventKindFromCode(Value("kind"));
  if (!kind) {
    return Fail({kExitUsage,
                 "--kind ha de ser recarga, quimica, pelicula, cruce, mantenimiento u otro"});
  }
  event.kind = *kind;
  const auto at = ParseRecordTime(Value("date"));
  if (!at) return Fail({kExitUsage, "--date necesita una fecha AAAA-MM-DD o AAAA-MM-DDTHH:MM"});
  event.at = *at;
  event.text = Value("text");
  if (event.kind == EventKind::FilmCrossover) {
    const auto oldIds = ParseIds(Value("old"));
    const auto newIds = ParseIds(Value("new"));
    if (!oldIds || !newIds) {
      return Fail({kExitUsage, "un cruce necesita --old y --new con las tiras de cada lote"});
    }
    auto loaded = History(p);
    if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(*failure);
    const std::string day = event.at.substr(0, 10);
    const CrossoverPlan plan = PlanCrossover(std::get<ProcessorHistory>(loaded), day, *oldIds, *newIds);
    if (!plan.refusal.empty()) {
      return Fail({kExitRefused, (plan.shiftRefused ? "cruce no válido: " : "") + plan.refusal});
    }
    event.crossoverPairs = plan.pairs;
    s_.out << "Desplaza la referencia " << plan.period->record.id << " desde el " << day << ": base+velo "
           << Signed(plan.shift.fog, 3) << ", IV " << Signed(plan.shift.speed, 3)
           << ", IC " << Signed(plan.shift.contrast, 3) << "\n";
  }
  if (const WriteOutcome saved = SaveEvent(store_, event); !saved) return Fail(Unsaved(saved));
  s_.out << "Suceso " << event.id << " guardado: " << event.at << " " << EventKindText(event.kind) << "\n";
  return kExitInControl;
}

int Command::Strips() {
  if (auto failure = OpenStore()) return Fail(*failure);
  auto named = NamedProcessor();
  if (auto* failure = std::get_if<Failure>(&named)) return Fail(*failure);
  auto loaded = History(std::get<Processor>(named));
  if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(*failure);
  const ProcessorHistory& h = std::get<ProcessorHistory>(loaded);
  for (std::size_t i = 0; i < h.strips.size(); ++i) {
    const StripRecord& s = h.strips[i];
    s_.out << s.id << "  " << s.takenAt << "  " << s.sourceFile << "  " << StatusText(h.control[i]) << "\n";
  }
  return kExitInControl;
}

int Command::Report() {
  if (!Has("pdf")) return Fail({kExitUsage, "falta --pdf ARCHIVO"});
  const auto from = ParseRecordDay(Value("from"));
  const auto to = ParseRecordDay(Value("to"));
  if (!from || !to) return Fail({kExitUsage, "--from y --to necesitan días AAAA-MM-DD"});
  if (*to < *from) return Fail({kExitUsage, "--to es anterior a --from"});
  if (!s_.writeReport) return Fail({kExitRefused, "este programa no puede escribir informes"});
  if (auto failure = OpenStore()) return Fail(*failure);
  auto named = NamedProcessor();
  if (auto* failure = std::get_if<Failure>(&named)) return Fail(*failure);
  auto loaded = History(std::get<Processor>(named));
  if (auto* failure = std::get_if<Failure>(&loaded)) return Fail(*failure);
  const std::string path = Value("pdf");
  if (std::string error = s_.writeReport(std::get<ProcessorHistory>(loaded), *from, *to, path); !error.empty()) {
    return Fail({kExitRefused, "no se pudo grabar el informe " + path + ": " + error});
  }
  s_.out << "Informe grabado en " << path << "\n";
  return kExitInControl;
}

int Command::Processors() {
  const std::string action = S(positional_.value(1));
  if (action != "list" && action != "add" && action != "set") {
    return Fail({kExitUsage, "processors necesita list, add o set"});
  }
  if (auto failure = OpenStore()) return Fail(*failure);
  if (action == "list") {
    const std::vector<Processor> all = store_.Processors();
    if (!store_.Error().empty()) return Fail({kExitDatabase, store_.Error()});
    for (const Processor& p : all) {
      const ControlSettings& c = p.settings;
      s_.out << p.name << (p.location.empty() ? "" : " (" + p.location + ")") << ": velocidad "
             << ThousandthsToText(c.speedTarget, 3) << ", alto " << ThousandthsToText(c.highTarget, 3)
             << ", bajo " << ThousandthsToText(c.lowTarget, 3) << "; límites "
             << ThousandthsToText(c.warningLimit, 3) << " / " << ThousandthsToText(c.actionLimit, 3)
             << ", base+velo " << ThousandthsToText(c.fogLimit, 3) << "\n";
    }
    return kExitInControl;
  }
  const std::string name = S(positional_.value(2));
  if (name.empty()) return Fail({kExitUsage, "processors " + action + " necesita el nombre"});
  std::optional<Processor> existing = store_.FindProcessor(name);
  if (!store_.Error().empty()) return Fail({kExitDatabase, store_.Error()});
  if (action == "add" && existing) return Fail({kExitRefused, "ya hay una procesadora llamada " + name});
  if (action == "set" && !existing) return Fail({kExitRefused, "no hay ninguna procesadora llamada " + name});
  Processor p = existing.value_or(Processor{});
  p.name = name;
  const std::pair<const char*, std::string*> texts[] = {
      {"location", &p.location}, {"film", &p.film}, {"chemistry", &p.chemistry}, {"notes", &p.notes}};
  for (const auto& [option, field] : texts) {
    if (Has(option)) *field = Value(option);
  }
  const std::pair<const char*, Thousandths*> numbers[] = {
      {"speed-target", &p.settings.speedTarget}, {"high-target", &p.settings.highTarget},
      {"low-target", &p.settings.lowTarget},     {"warning-limit", &p.settings.warningLimit},
      {"action-limit", &p.settings.actionLimit}, {"fog-limit", &p.settings.fogLimit}};
  for (const auto& [option, field] : numbers) {
    if (!Has(option)) continue;
    const auto value = ParseDensitySetting(Value(option));
    if (!value) {
      return Fail({kExitUsage, "--" + std::string(option) + " necesita una densidad de 0.001 a 9.999"});
    }
    *field = *value;
  }
  if (const WriteOutcome saved = SaveProcessor(store_, p); !saved) return Fail(Unsaved(saved));
  s_.out << "Procesadora " << p.name << (action == "add" ? " añadida" : " guardada") << "\n";
  return kExitInControl;
}

}  // namespace

std::string RecordUsage() {
  return R"(Uso: densilab-registro [--db ARCHIVO|DIRECCIÓN] [ORDEN [OPCIONES]]

Sin orden abre la ventana del registro.

El registro de control de calidad de las procesadoras: las tiras de cada día,
las referencias, los límites y las tendencias, calculados como en Densilab.

Órdenes:
  import --processor NOMBRE [--date FECHA] [--keep-going] ARCHIVO|CARPETA...
      Importa tiras .qcw (una carpeta: sus archivos .qcw, por nombre). Todo o
      nada: el primer archivo rechazado detiene la importación y no guarda
      nada, salvo con --keep-going, que lo salta. La fecha de cada tira es la
      de su archivo, o --date (AAAA-MM-DD o AAAA-MM-DDTHH:MM). Una tira ya
      registrada (misma hora y mismas lecturas) se cuenta y no se repite.
      Una procesadora que no existe se crea.
  strips --processor NOMBRE
      Lista las tiras con su número, fecha, archivo y estado.
  baseline suggest --processor NOMBRE
      Muestra las tiras sugeridas para una referencia y lo que daría.
  baseline set --processor NOMBRE (--strips IDS | --from DÍA --to DÍA | --suggested)
      Fija una referencia nueva con al menos 5 tiras de 5 días distintos.
  baseline show --processor NOMBRE
      Muestra las referencias, sus pasos, sus valores y sus cruces.
  status [--processor NOMBRE]
      El estado de la última tira de cada procesadora.
  export --csv ARCHIVO [--processor NOMBRE] [--excel-es]
      Una fila por tira. --excel-es: ";" entre campos, "," decimal y marca
      de orden de bytes UTF-8, como abren el archivo las hojas de cálculo en
      español.
  events add --processor NOMBRE --kind TIPO --date FECHA [--text TEXTO]
             [--old IDS --new IDS]
      TIPO: recarga, quimica, pelicula, cruce, mantenimiento, otro. Un cruce
      de lote de película necesita las tiras del lote antiguo (--old) y del
      nuevo (--new), al menos 5 parejas de 5 días distintos.
  events list --processor NOMBRE
  report --processor NOMBRE --from DÍA --to DÍA --pdf ARCHIVO
      El informe del periodo en PDF: referencia, gráficas de control, tiras,
      sucesos y las líneas de firma. No necesita pantalla.
  processors list
  processors add|set NOMBRE [--location T] [--film T] [--chemistry T]
             [--notes T] [--speed-target D] [--high-target D] [--low-target D]
             [--warning-limit D] [--action-limit D] [--fog-limit D]
      Por omisión: velocidad 1.20, alto 2.20, bajo 0.45; atención más allá
      de 0.10, fuera de control más allá de 0.15, base+velo 0.03 por encima.

Base de datos: por omisión un archivo SQLite en la carpeta de datos del
usuario; --db ARCHIVO otro archivo SQLite; --db postgresql://usuario@servidor:puerto/base
un registro PostgreSQL compartido. La contraseña nunca va en la dirección:
PostgreSQL la toma de PGPASSWORD o de ~/.pgpass.

Códigos de salida:
  0  en control (una tendencia se muestra, pero no cambia el código)
  1  atención
  2  fuera de control
  3  alguna procesadora sin referencia o sin tiras
     (con varias decide la peor: fuera de control, atención, sin referencia)
  4  orden u opciones no válidas
  5  la base de datos no se pudo abrir, leer o escribir
  6  algo se rechazó: un archivo, una referencia, un suceso, un ajuste,
     o un archivo que no se pudo grabar
)";
}

int RunRecordCommand(const std::vector<std::string>& arguments, RecordServices& services) {
  QStringList args;
  for (const std::string& a : arguments) args << Q(a);
  if (args.isEmpty()) args << QStringLiteral("densilab-registro");
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const CommandOption& o : kOptions) {
    QStringList names{QString::fromLatin1(o.name)};
    if (std::string(o.name) == "help") names << QStringLiteral("h");
    parser.addOption(o.valueName ? QCommandLineOption(names, QString::fromUtf8(o.help),
                                                      QString::fromUtf8(o.valueName))
                                 : QCommandLineOption(names, QString::fromUtf8(o.help)));
  }
  if (!parser.parse(args)) {
    const QStringList unknown = parser.unknownOptionNames();
    services.err << "densilab-registro: "
                 << (unknown.isEmpty() ? "falta el valor de una opción (" + S(parser.errorText()) + ")"
                                       : "opción desconocida: " + S(unknown.first()))
                 << "\n";
    return kExitUsage;
  }
  const QStringList positional = parser.positionalArguments();
  if (parser.isSet(QStringLiteral("help"))) {
    services.out << RecordUsage();
    return kExitInControl;
  }
  if (positional.isEmpty()) {
    services.err << RecordUsage();
    return kExitUsage;
  }
  const std::string command = S(positional.first());
  const auto allowed = kAllowed.find(command);
  if (allowed != kAllowed.end()) {
    for (const QString& option : parser.optionNames()) {
      const std::string name = S(option);
      if (name == "db" || name == "help" || name == "h" || allowed->second.count(name)) continue;
      services.err << "densilab-registro: la orden " << command << " no admite --" << name << "\n";
      return kExitUsage;
    }
  }
  return Command(services, parser, positional).Run();
}

}  // namespace densilab
