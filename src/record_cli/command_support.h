#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "control/processor_history.h"
#include "control/qc_log.h"
#include "control/record_types.h"
#include "control/site_groups.h"
#include "record/database_address.h"
#include "record/record_store.h"
#include "record/record_writes.h"

namespace densilab {

class CommandInput;
struct RecordServices;

// One failure, one line.
struct Failure {
  int code;
  std::string text;
};

// Writes the failure on its one line ("densilab-registro: ..."), control
// characters escaped, and gives its code.
int Fail(std::ostream& err, const Failure& failure);

// A write that was not stored: refused (6) or failed (5).
Failure Unsaved(const WriteOutcome& outcome);

// "1,2,3": strip numbers; a number given twice is refused, naming it.
struct IdsParse {
  std::vector<RecordId> ids;
  std::optional<Failure> failure;
};
IdsParse ParseIds(const std::string& option, const std::string& text);

// The option's time (--date) or day (--from, --to): missing or not valid is a
// usage error naming the option.
std::variant<std::string, Failure> TimeOption(const CommandInput& input, const std::string& option);
std::variant<std::string, Failure> DayOption(const CommandInput& input, const std::string& option);

// The days of an optional --from and --to, each empty when not given; a
// --to before the --from is a usage error.
struct DayRange {
  std::string from;
  std::string to;
};
std::variant<DayRange, Failure> OptionalDayRange(const CommandInput& input);

// +0.03, -0.19, 0.00.
std::string Signed(Thousandths value, int decimals = 2);

// The record a command works on: the store opened at --db (or the default
// file), and the reads every command needs, each failure with its code.
class RecordSession {
 public:
  RecordSession(const CommandInput& input, RecordServices& services);

  // The database address from --db or the default, without opening it.
  std::variant<DatabaseAddress, Failure> Address() const;
  // Opens the record; one that does not exist yet is refused ("no existe el
  // registro"), unless the command writes one (`creates`): then it is made
  // and said once on stderr.
  enum class Creates { No, Yes };
  std::optional<Failure> Open(Creates creates = Creates::No);
  // Opens the record for a command that writes `output`, refused before
  // anything is written when that path is the record's own file.
  std::optional<Failure> OpenWritingTo(const std::string& output);
  // A usage error when --processor is missing: checked before the record is opened.
  static std::optional<Failure> NeedsProcessor(const CommandInput& input);
  // The processor named by --processor, which must exist.
  std::variant<Processor, Failure> NamedProcessor();
  // The processor named by --processor, or those of --site, or every one,
  // in the order of their sites' groups.
  std::variant<std::vector<Processor>, Failure> ChosenProcessors();
  // The same under their sites: one group without a name when the record
  // has no sites.
  std::variant<std::vector<SiteGroup>, Failure> ChosenGroups();
  // The site of that name, which must exist (and be readable).
  std::variant<SiteRecord, Failure> NamedSite(const std::string& name);
  std::variant<ProcessorHistory, Failure> History(const Processor& p);
  // Its overview on `today`, read without the whole history when it can be.
  std::variant<ProcessorOverview, Failure> Overview(const Processor& p, const std::string& today);
  // Theirs, in the same order, read on a few connections at once.
  std::variant<std::vector<ProcessorOverview>, Failure> Overviews(const std::vector<Processor>& processors,
                                                                  const std::string& today);
  RecordStore& Store() { return store_; }

 private:
  const CommandInput& input_;
  RecordServices& services_;
  RecordStore store_;
};

}  // namespace densilab
