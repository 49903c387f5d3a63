/*
 * Gives the commands their common steps: reading options, opening the record and loading from it,
 * each ending in a value or in a Failure that carries its exit code. A RecordSession ties these
 * together for one command. Address and NeedsProcessor work before the record is open; the methods
 * that look up processors, sites, histories and overviews read the store, so Open or OpenWritingTo
 * must have succeeded first. ChosenProcessors is built on ChosenGroups, so both follow --processor
 * and --site in the same way.
 */
#include "record_cli/command_support.h"

#include <QString>
#include <QStringList>
#include <set>

#include "control/record_input.h"
#include "record/history_load.h"
#include "record/overviews_load.h"
#include "record/output_guard.h"
#include "record_cli/command.h"
#include "record_cli/exit_code.h"
#include "record_cli/one_line_text.h"
#include "record_cli/record_services.h"

namespace densilab {

int Fail(std::ostream& err, const Failure& failure) {
  // Folded to one line because the text may hold a name or a database message with line breaks,
  // and a failure is one line on the error stream.
  err << "densilab-registro: " << OneLineText(failure.text) << "\n";
  return failure.code;
}

Failure Unsaved(const WriteOutcome& outcome) {
  // A refusal by the record's rules and a write that failed are told apart for the exit code; any
  // status other than Refused counts as a database failure.
  return {outcome.status == WriteOutcome::Status::Refused ? kExitRefused : kExitDatabase, outcome.reason};
}

IdsParse ParseIds(const std::string& option, const std::string& text) {
  IdsParse result;
  // Empty parts are skipped and blanks trimmed, so "12, 15," gives 12 and 15.
  for (const QString& part : QString::fromStdString(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qlonglong id = part.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) {
      // One bad part discards the whole list, so "12,x" and "," both end in the empty list that is
      // refused below, and no partial choice gets through.
      result.ids.clear();
      break;
    }
    result.ids.push_back(id);
  }
  if (result.ids.empty()) {
    result.failure = Failure{kExitUsage, "--" + option + " necesita números de tira separados por comas"};
    return result;
  }
  // A strip named twice is refused, not merged: "12,15,12" fails on the second 12. The ids are
  // still filled in then, so a caller must look at the failure first.
  std::set<RecordId> seen;
  for (RecordId id : result.ids) {
    if (!seen.insert(id).second) {
      result.failure = Failure{kExitRefused, "la tira " + std::to_string(id) + " está dos veces en --" + option};
      return result;
    }
  }
  return result;
}

namespace {
const std::string kYears =
    "años " + std::to_string(kFirstRecordYear) + " a " + std::to_string(kLastRecordYear);
}

std::variant<std::string, Failure> TimeOption(const CommandInput& input, const std::string& option) {
  if (!input.Has(option)) return Failure{kExitUsage, "falta --" + option + " FECHA"};
  const std::string text = input.Value(option);
  // The parser's text is returned instead of what was typed, so callers work with the form the
  // record uses.
  if (auto parsed = ParseRecordTime(text)) return *parsed;
  return Failure{kExitUsage, "--" + option + ": fecha no válida: " + ShownValue(text) +
                                 " (AAAA-MM-DD o AAAA-MM-DDTHH:MM, " + kYears + ")"};
}

std::variant<std::string, Failure> DayOption(const CommandInput& input, const std::string& option) {
  if (!input.Has(option)) return Failure{kExitUsage, "falta --" + option + " DÍA"};
  const std::string text = input.Value(option);
  if (auto parsed = ParseRecordDay(text)) return *parsed;
  return Failure{kExitUsage, "--" + option + ": día no válido: " + ShownValue(text) + " (AAAA-MM-DD, " + kYears + ")"};
}

// Unlike DayOption, which needs its option, this lets either day be absent: that end stays empty
// and means no limit. A day that is given must still be valid.
std::variant<DayRange, Failure> OptionalDayRange(const CommandInput& input) {
  DayRange range;
  for (auto [option, day] : {std::pair{"from", &range.from}, std::pair{"to", &range.to}}) {
    if (!input.Has(option)) continue;
    auto parsed = DayOption(input, option);
    if (auto* failure = std::get_if<Failure>(&parsed)) return *failure;
    *day = std::get<std::string>(parsed);
  }
  // Days written AAAA-MM-DD with four-digit years sort as text in date order: "2024-09-30" comes
  // before "2024-10-01". Equal days pass and make a range of one day.
  if (!range.from.empty() && !range.to.empty() && range.to < range.from) {
    return Failure{kExitUsage, "--to es anterior a --from"};
  }
  return range;
}

std::string Signed(Thousandths value, int decimals) { return SignedThousandthsText(value, decimals); }

RecordSession::RecordSession(const CommandInput& input, RecordServices& services)
    : input_(input), services_(services) {}

std::variant<DatabaseAddress, Failure> RecordSession::Address() const {
  // Only an absent --db falls back to the default; a given but unusable address is a usage error,
  // not a reason to open another record.
  const std::string where = input_.Database().value_or(services_.defaultDatabase);
  const AddressParse address = ParseDatabaseAddress(where);
  if (!address.address) return Failure{kExitUsage, address.error};
  return *address.address;
}

std::optional<Failure> RecordSession::Open(Creates creates) {
  auto address = Address();
  if (auto* failure = std::get_if<Failure>(&address)) return *failure;
  RecordStore::Options options;
  options.clock = &services_.clock;
  // Unless the caller allows it, a missing record is a failure, so a mistyped --db does not leave
  // a new, empty one behind.
  options.mayCreate = creates == Creates::Yes;
  options.makeFolder = !input_.Database();  // the default record's folder
  if (std::string error = store_.Open(std::get<DatabaseAddress>(address), options); !error.empty()) {
    return Failure{kExitDatabase, error};
  }
  // Told on the error stream, so that standard output holds only what the command prints.
  if (store_.Created()) services_.err << "densilab-registro: registro nuevo: " << store_.Address().Describe() << "\n";
  // Who the change log names: the operator given, else whoever is logged in.
  const std::string given = input_.Has("operator") ? input_.Value("operator") : std::string();
  // Set before the session is handed back, so that every write the command makes already has its
  // name. An empty --operator counts as not given.
  store_.SetActor(given.empty() ? services_.loginName : given);
  return std::nullopt;
}

std::optional<Failure> RecordSession::OpenWritingTo(const std::string& output) {
  auto address = Address();
  if (auto* failure = std::get_if<Failure>(&address)) return *failure;
  if (std::string refusal = OutputOverwritesRecord(output, std::get<DatabaseAddress>(address)); !refusal.empty()) {
    return Failure{kExitRefused, refusal};
  }
  return Open();
}

std::optional<Failure> RecordSession::NeedsProcessor(const CommandInput& input) {
  if (!input.Has("processor")) return Failure{kExitUsage, "falta --processor NOMBRE"};
  return std::nullopt;
}

std::variant<Processor, Failure> RecordSession::NamedProcessor() {
  if (auto failure = NeedsProcessor(input_)) return *failure;
  const std::string name = input_.Value("processor");
  std::optional<Processor> p = store_.Processors().Find(name);
  // The error is looked at before the empty result. In the other order, a failed read would be
  // reported as a processor that does not exist, with kExitRefused in place of kExitDatabase.
  if (!store_.Error().empty()) return Failure{kExitDatabase, store_.Error()};
  if (!p) return Failure{kExitRefused, "no hay ninguna procesadora llamada " + ShownValue(name)};
  return *p;
}

std::variant<SiteRecord, Failure> RecordSession::NamedSite(const std::string& name) {
  // True for an empty name as well as for one of blanks and tabs, so neither is searched for.
  if (name.find_first_not_of(" \t") == std::string::npos) return Failure{kExitRefused, "el nombre del centro está vacío"};
  std::optional<SiteRecord> site = store_.Sites().Find(name);
  if (!store_.Error().empty()) return Failure{kExitDatabase, store_.Error()};
  if (!site) return Failure{kExitRefused, "no hay ningún centro llamado " + ShownValue(name)};
  return *site;
}

// The two filters add up: --processor picks one, --site then drops those of other sites. A
// processor that exists but belongs to another site therefore gives an empty choice, not a
// failure.
std::variant<std::vector<SiteGroup>, Failure> RecordSession::ChosenGroups() {
  std::vector<Processor> chosen;
  if (input_.Has("processor")) {
    auto named = NamedProcessor();
    if (auto* failure = std::get_if<Failure>(&named)) return *failure;
    chosen.push_back(std::get<Processor>(named));
  } else {
    chosen = store_.Processors().All();
    if (!store_.Error().empty()) return Failure{kExitDatabase, store_.Error()};
  }
  // Read even without --site, since the grouping below needs the sites.
  std::vector<SiteRecord> sites = store_.Sites().All();
  if (!store_.Error().empty()) return Failure{kExitDatabase, store_.Error()};
  if (input_.Has("site")) {
    auto site = NamedSite(input_.Value("site"));
    if (auto* failure = std::get_if<Failure>(&site)) return *failure;
    const RecordId id = std::get<SiteRecord>(site).id;
    std::erase_if(chosen, [id](const Processor& p) { return p.siteId != id; });
  }
  return GroupBySite(chosen, sites);
}

std::variant<std::vector<Processor>, Failure> RecordSession::ChosenProcessors() {
  auto groups = ChosenGroups();
  if (auto* failure = std::get_if<Failure>(&groups)) return *failure;
  std::vector<Processor> all;
  for (SiteGroup& group : std::get<std::vector<SiteGroup>>(groups)) {
    // The processors are moved out of the groups, which are local and end with this call; their
    // order is that of the groups.
    for (Processor& p : group.processors) all.push_back(std::move(p));
  }
  return all;
}

std::variant<ProcessorHistory, Failure> RecordSession::History(const Processor& p) {
  HistoryLoad load = LoadHistory(store_, p);
  if (!load.history) return Failure{kExitDatabase, load.error};
  // Moved because load is local and a history holds every strip of the processor.
  return std::move(*load.history);
}

std::variant<ProcessorOverview, Failure> RecordSession::Overview(const Processor& p, const std::string& today) {
  OverviewLoad load = LoadOverview(store_, p, today);
  if (!load.overview) return Failure{kExitDatabase, load.error};
  return std::move(*load.overview);
}

std::variant<std::vector<ProcessorOverview>, Failure> RecordSession::Overviews(
    const std::vector<Processor>& processors, const std::string& today) {
  OverviewsLoad load = LoadOverviews(store_, processors, today);
  // Here the error text alone decides: an empty list of overviews is a valid answer when no
  // processor was chosen.
  if (!load.error.empty()) return Failure{kExitDatabase, load.error};
  return std::move(load.overviews);
}

}  // namespace densilab
