/*
 * Examines a whole record and gathers what is wrong with it as lines of text. A failed read ends
 * the check with `error`, while a fault found in the data becomes a problem and the check goes on,
 * so one run can report many. Processors are read early because their names are used in the later
 * messages. The last step compares the strips already read with the change log, to find those that
 * no import or creation accounts for.
 */
#include "record/record_check.h"

#include <QString>
#include <algorithm>
#include <map>

#include "record/history_load.h"
#include "record/record_store.h"
#include "record/strip_columns.h"

namespace densilab {
namespace {

// Falls back to the number, since a strip may point to a processor that was not read.
std::string Named(const std::map<RecordId, std::string>& names, RecordId processorId) {
  const auto found = names.find(processorId);
  return found == names.end() ? "la procesadora " + std::to_string(processorId) : "«" + found->second + "»";
}

// "importadas 12; ya estaban 3; ...": the strips an import stored.
long long ImportedBy(const ChangeRecord& change) {
  const std::string prefix = "importadas ";
  if (change.subject != "importación" || change.newValue.rfind(prefix, 0) != 0) return 0;
  // For "importadas 12; ya estaban 3" the text after the prefix is "12; ya estaban 3", its first
  // part up to the semicolon is "12", and the result is 12. Text that is not a number gives 0, so
  // that entry accounts for no strips.
  return QString::fromStdString(change.newValue.substr(prefix.size())).section(QLatin1Char(';'), 0, 0).toLongLong();
}

// A strip made in the window ("Nueva tira…") is logged by its number.
RecordId CreatedStrip(const ChangeRecord& change) {
  const std::string prefix = "tira ";
  if (change.field != "tira nueva" || change.subject.rfind(prefix, 0) != 0) return 0;
  return QString::fromStdString(change.subject.substr(prefix.size())).toLongLong();
}

// Imports do not name their strips, only how many they stored, and each is
// one transaction: a processor's strips, by id, less those created one by
// one, must be no more than its imports stored. The strips beyond are named
// from the newest down, the ones a write outside the program most likely added.
void CheckLogged(const std::vector<WholeRecord::StoredStrip>& strips, const std::vector<ChangeRecord>& log,
                 const std::map<RecordId, std::string>& names, std::vector<std::string>& problems) {
  std::map<RecordId, long long> imported;
  std::vector<RecordId> created;
  for (const ChangeRecord& change : log) {
    // Entries that are not imports add 0.
    imported[change.processorId] += ImportedBy(change);
    if (const RecordId id = CreatedStrip(change)) created.push_back(id);
  }
  // binary_search below needs the ids in order, and the log need not give them so.
  std::sort(created.begin(), created.end());
  std::map<RecordId, std::vector<RecordId>> imports;  // by processor, ids ascending
  for (const WholeRecord::StoredStrip& strip : strips) {
    // Appends in the order of `strips`, so the ids are ascending only if the strips came that way;
    // the naming from the newest down depends on it.
    if (!std::binary_search(created.begin(), created.end(), strip.id)) imports[strip.processorId].push_back(strip.id);
  }
  for (const auto& [processorId, ids] : imports) {
    // A processor with no entry in the log gets 0 here, so all its strips that were not created
    // one by one are reported.
    const long long logged = imported[processorId];
    if (static_cast<long long>(ids.size()) <= logged) continue;
    std::string named;
    // With ids 4, 7, 9 and 12 and 3 strips logged, the first three are taken as imported, 12 is
    // named and `missing` is 1. The test above guarantees that `logged` is less than the number of
    // ids, which keeps the start inside the list.
    for (auto id = ids.begin() + logged; id != ids.end(); ++id) {
      named += (named.empty() ? "" : ", ") + std::to_string(*id);
    }
    const std::size_t missing = ids.size() - static_cast<std::size_t>(logged);
    problems.push_back("procesadora " + Named(names, processorId) + ": " + std::to_string(missing) +
                       (missing == 1 ? " tira" : " tiras") +
                       " sin su importación ni su alta en el historial de cambios (tiras " + named + ")");
  }
}

}  // namespace

RecordCheckReport CheckRecord(RecordStore& store) {
  RecordCheckReport report;
  // Returns a copy of the report with the problems found so far, so a report with an error may
  // still hold some.
  const auto failed = [&store, &report] {
    report.error = store.Error();
    return report;
  };
  const auto database = store.Whole().DatabaseProblems();
  if (!database) return failed();
  report.problems = *database;

  const auto versions = store.Whole().SchemaVersions();
  if (!versions) return failed();
  // The count is tested first because front() needs a row.
  if (versions->size() != 1) {
    report.problems.push_back("la tabla schema_version tiene " + std::to_string(versions->size()) +
                              " filas y debe tener una");
  } else if (versions->front() != CurrentSchemaVersion()) {
    report.problems.push_back("revisión del esquema desconocida: " + std::to_string(versions->front()) +
                              " (este programa conoce hasta la " + std::to_string(CurrentSchemaVersion()) + ")");
  }

  const std::vector<Processor> processors = store.Processors().All();
  // All() returns an empty list on failure, so only the error tells that from a record without
  // processors.
  if (!store.Error().empty()) return failed();
  std::map<RecordId, std::string> names;
  for (const Processor& p : processors) names[p.id] = p.name;
  report.processors = processors.size();

  const auto strips = store.Whole().StripsWithKeys();
  if (!strips) return failed();
  report.strips = strips->size();
  for (const WholeRecord::StoredStrip& strip : *strips) {
    // The key is computed again from the stored readings, so a change to either one alone shows up
    // as a mismatch.
    if (strip_columns::ReadingsKeyHex(strip.readings) != strip.readingsKey) {
      report.problems.push_back("tira " + std::to_string(strip.id) + " de la procesadora " +
                                Named(names, strip.processorId) +
                                ": sus lecturas no corresponden a su clave guardada");
    }
  }

  for (const Processor& p : processors) {
    const HistoryLoad load = LoadHistory(store, p);
    // One processor whose history cannot be computed does not end the check; the others are still
    // examined.
    if (!load.history) {
      report.problems.push_back("procesadora «" + p.name + "»: su historial no se pudo calcular: " + load.error);
      continue;
    }
    for (const std::string& problem : load.history->problems) {
      report.problems.push_back("procesadora «" + p.name + "»: " + problem);
    }
  }

  const std::vector<ChangeRecord> log = store.ChangeLog().Of(0, "", "");
  if (!store.Error().empty()) return failed();
  CheckLogged(*strips, log, names, report.problems);
  return report;
}

}  // namespace densilab
