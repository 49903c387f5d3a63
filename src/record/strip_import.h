#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace densilab {

class FileService;
class RecordStore;
class StripSource;

struct ImportRequest {
  std::string processor;           // created when the record has none of that name
  std::vector<std::string> paths;  // strip files and folders of strip files
  std::optional<std::string> takenAt;  // else each file's modification time
  bool keepGoing = false;  // skip refused files instead of stopping at the first
  std::map<std::string, std::string> takenAtByFile = {};  // corrected times, by path
  std::string operatorName = {};  // who read the strips, kept with each
};

struct ImportReport {
  int imported = 0;
  int skipped = 0;  // already recorded: same time and readings
  std::vector<std::pair<std::string, std::string>> refused;  // file, reason
  bool newProcessor = false;
  bool stored = false;  // the transaction committed
  bool cancelled = false;
  std::string error;  // a database failure: nothing stored
  std::string refusal;  // the request itself refused (a text too long): nothing stored
};

// Told how far a long import has come; may ask to stop, and then nothing is
// stored.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void Started(int total) { (void)total; }
  virtual void Advanced(int done, int total) = 0;
  virtual bool Cancelled() { return false; }
};

// Every file through the strip reader, all in one transaction: a refusal
// (unless keepGoing), a failure or a cancel stores nothing at all.
// What it stored is one row of the change log, "importación", with its
// counts and the paths it was given.
ImportReport ImportStrips(RecordStore& store, const FileService& files, const StripSource& source,
                          const ImportRequest& request, ImportProgress* progress = nullptr);

// The files a request names, folders expanded, in the order they import.
std::vector<std::string> ExpandImportPaths(const StripSource& source,
                                           const std::vector<std::string>& paths);

}  // namespace densilab
