#include "record/strip_import.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "record/write_refusal.h"
#include "record/strip_source.h"
#include "record/text_limit.h"
#include "strip/file_service.h"
#include "strip/strip_file.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What the record refuses of a file the strip reader takes: the window shows
// an empty box or drops what follows the 21st field, but a stored strip with
// an empty reading, or one read shifted from a file with decimal commas,
// would control as if it were real.
std::string RecordRefusal(const StripParse& parse, std::string_view bytes, bool wholeFile) {
  for (std::size_t i = 0; i < parse.readings.size(); ++i) {
    const std::string& reading = parse.readings[i];
    if (std::all_of(reading.begin(), reading.end(), IsBlankOrLineEnd)) {
      return "la lectura " + std::to_string(i + 1) + " está vacía";
    }
  }
  const std::string_view rest = bytes.substr(std::min(parse.end, bytes.size()));
  if (!std::all_of(rest.begin(), rest.end(), IsBlankOrLineEnd)) {
    return "la tira tiene más de 21 lecturas; ¿decimales con coma?";
  }
  if (!wholeFile) return "no es una tira: ocupa más de 64 KB";
  return {};
}

}  // namespace

std::vector<std::string> ExpandImportPaths(const StripSource& source,
                                           const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    if (!source.IsFolder(path)) {
      files.push_back(path);
      continue;
    }
    for (const std::string& name : source.StripFilesIn(path)) files.push_back(JoinPath(path, name));
  }
  return files;
}

namespace {

// The time a strip of `path` is recorded at: the one corrected for the file,
// else the request's, else (none here) the file's own.
std::optional<std::string> RequestedTime(const ImportRequest& request, const std::string& path) {
  if (const auto corrected = request.takenAtByFile.find(path); corrected != request.takenAtByFile.end()) {
    return corrected->second;
  }
  return request.takenAt;
}

// The strip a file holds, with the time it was taken; or why the record
// refuses it.
struct ReadStrip {
  std::string refusal;
  std::array<std::string, 21> readings;
  std::string takenAt;
};

ReadStrip ReadOne(FileService::ReadResult read, const StripSource& source, const std::string& path,
                  std::optional<std::string> takenAt) {
  ReadStrip out;
  if (!read.ok) {
    out.refusal = "no se pudo leer: " + read.error;
    return out;
  }
  StripParse parse = read.strip ? std::move(*read.strip) : ParseStrip(read.bytes, read.wholeFile);
  out.refusal = parse.error != StripParseError::None ? DescribeParseError(parse)
                                                     : RecordRefusal(parse, read.bytes, read.wholeFile);
  if (!out.refusal.empty()) return out;
  if (!takenAt) {
    // The time the read's own opening saw, when it brings one: no second
    // look at the file.
    takenAt = read.modifiedAt ? source.LocalTimeOf(*read.modifiedAt) : source.ModifiedAt(path);
    if (!takenAt) {
      out.refusal = "no se pudo leer su fecha";
      return out;
    }
  }
  out.readings = std::move(parse.readings);
  out.takenAt = std::move(*takenAt);
  return out;
}

ChangeRecord ImportChange(RecordId processorId, const ImportReport& report, const std::vector<std::string>& paths) {
  ChangeRecord change;
  change.processorId = processorId;
  change.subject = "importación";
  change.field = "importación";
  change.newValue = "importadas " + std::to_string(report.imported) + "; ya estaban " + std::to_string(report.skipped) +
                    "; rechazadas " + std::to_string(report.refused.size()) + "; de ";
  for (std::size_t i = 0; i < paths.size(); ++i) change.newValue += (i == 0 ? "" : ", ") + paths[i];
  return change;
}

}  // namespace

// Any return before the commit rolls the transaction back (its destructor),
// and with it every strip written.
ImportReport ImportStrips(RecordStore& store, const FileService& files, const StripSource& source,
                          const ImportRequest& request, ImportProgress* progress) {
  ImportReport report;
  const std::vector<std::string> paths = ExpandImportPaths(source, request.paths);
  const int total = static_cast<int>(paths.size());
  if (progress) progress->Started(total);
  if (std::string refusal = TextLimitRefusal(store, {{"el nombre de la procesadora", &request.processor},
                                                     {"el operador", &request.operatorName}});
      !refusal.empty()) {
    report.refusal = refusal;
    return report;
  }
  // A database failure stores nothing, so nothing counts as imported.
  SqlTransaction transaction(store);
  const auto failed = [&store, &report, &transaction, &request] {
    ImportReport failure = report;
    failure.imported = 0;
    failure.newProcessor = false;
    const WriteOutcome outcome =
        WriteFailure(store, transaction, [&] { return "importar tiras en " + request.processor; });
    (outcome.status == WriteOutcome::Status::Refused ? failure.refusal : failure.error) = outcome.reason;
    return failure;
  };
  if (!transaction) return failed();
  const std::optional<Processor> processor = store.Processors().FindOrAdd(request.processor, report.newProcessor);
  if (!processor) return failed();

  StripWriter& writer = store.Strips().Writer();
  // The service may read a few files ahead of the one being stored, and
  // split them into their fields where it reads them.
  const std::unique_ptr<FileService::Reading> reading = files.ReadInTurn(paths, StripFile::kMaxStripBytes, true);
  int done = 0;
  for (const std::string& path : paths) {
    if (progress && progress->Cancelled()) {
      ImportReport cancelled;
      cancelled.cancelled = true;
      return cancelled;
    }
    ReadStrip read = ReadOne(reading->Next(), source, path, RequestedTime(request, path));
    if (!read.refusal.empty()) {
      report.refused.emplace_back(path, read.refusal);
      if (!request.keepGoing) return report;
    } else {
      StripRecord strip;
      strip.processorId = processor->id;
      strip.takenAt = std::move(read.takenAt);
      strip.readings = std::move(read.readings);
      strip.sourceFile = FileNameOf(path);
      strip.operatorName = request.operatorName;
      if (!writer.Add(std::move(strip))) return failed();
    }
    ++done;
    if (progress) progress->Advanced(done, total);
  }
  const std::optional<StripWriter::Counts> written = writer.Finish();
  if (!written) return failed();
  report.imported = static_cast<int>(written->stored);
  report.skipped = static_cast<int>(written->alreadyThere);
  ChangeRecord change = ImportChange(processor->id, report, request.paths);
  if (!store.ChangeLog().Add(change) || !transaction.Commit()) return failed();
  report.stored = true;
  return report;
}

}  // namespace densilab
