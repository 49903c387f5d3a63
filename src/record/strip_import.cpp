#include "record/strip_import.h"

#include <algorithm>
#include <deque>
#include <string_view>

#include "record/record_store.h"
#include "record/sql_transaction.h"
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
  SqlTransaction transaction(store);
  if (!transaction) {
    report.error = store.Error();
    return report;
  }
  const auto abandon = [&](std::string error) {
    transaction.Rollback();
    report.error = std::move(error);
    report.imported = 0;
    return report;
  };

  const std::optional<Processor> processor = store.FindOrAddProcessor(request.processor, report.newProcessor);
  if (!processor) {
    report.newProcessor = false;
    return abandon(store.Error());
  }

  // The strips go to the store a batch at a time, one statement each; the
  // database stores a batch while the next one's files are read, and that
  // one is sent before the first one's answer is awaited, so the server has
  // the next batch when it ends one.
  constexpr std::size_t kBatch = 500;
  constexpr std::size_t kBatchesOnTheirWay = 2;
  std::vector<StripRecord> pending;
  pending.reserve(std::min(paths.size(), kBatch));
  // Only the counts come back: which strips were stored, and their ids, the
  // import does not need. The size of each batch on its way, oldest first:
  std::deque<std::size_t> sent;
  const auto receive = [&] {
    const std::optional<std::size_t> stored = store.ReceiveStripCount();
    const std::size_t size = sent.front();
    sent.pop_front();
    if (!stored) return false;
    report.imported += static_cast<int>(*stored);
    report.skipped += static_cast<int>(size - *stored);
    return true;
  };
  const auto store_pending = [&] {
    const std::size_t size = pending.size();
    if (!store.SendStrips(std::move(pending), true)) return false;
    sent.push_back(size);
    pending.clear();
    pending.reserve(kBatch);
    return sent.size() < kBatchesOnTheirWay || receive();
  };
  const auto receive_all = [&] {
    while (!sent.empty()) {
      if (!receive()) return false;
    }
    return true;
  };
  // The service may read a few files ahead of the one being stored.
  const std::unique_ptr<FileService::Reading> reading = files.ReadInTurn(paths, StripFile::kMaxStripBytes);
  int done = 0;
  for (const std::string& path : paths) {
    if (progress && progress->Cancelled()) {
      transaction.Rollback();
      report = ImportReport{};
      report.cancelled = true;
      return report;
    }
    const FileService::ReadResult read = reading->Next();
    std::string refusal;
    StripParse parse;
    std::optional<std::string> takenAt = request.takenAt;
    if (const auto corrected = request.takenAtByFile.find(path); corrected != request.takenAtByFile.end()) {
      takenAt = corrected->second;
    }
    if (!read.ok) {
      refusal = "no se pudo leer: " + read.error;
    } else {
      parse = ParseStrip(read.bytes, read.wholeFile);
      refusal = parse.error != StripParseError::None ? DescribeParseError(parse)
                                                     : RecordRefusal(parse, read.bytes, read.wholeFile);
      if (refusal.empty() && !takenAt) {
        // The time the read's own opening saw, when it brings one: no second
        // look at the file.
        takenAt = read.modifiedAt ? source.LocalTimeOf(*read.modifiedAt) : source.ModifiedAt(path);
        if (!takenAt) refusal = "no se pudo leer su fecha";
      }
    }
    if (!refusal.empty()) {
      report.refused.emplace_back(path, refusal);
      if (!request.keepGoing) {
        transaction.Rollback();
        report.imported = 0;
        report.skipped = 0;
        return report;
      }
    } else {
      StripRecord& strip = pending.emplace_back();
      strip.processorId = processor->id;
      strip.takenAt = std::move(*takenAt);
      strip.readings = std::move(parse.readings);
      strip.sourceFile = FileNameOf(path);
      strip.operatorName = request.operatorName;
      if (pending.size() == kBatch && !store_pending()) return abandon(store.Error());
    }
    ++done;
    if (progress) progress->Advanced(done, total);
  }
  if (!store_pending() || !receive_all()) return abandon(store.Error());
  ChangeRecord change;
  change.processorId = processor->id;
  change.subject = "importación";
  change.field = "importación";
  change.newValue = "importadas " + std::to_string(report.imported) + "; ya estaban " + std::to_string(report.skipped) +
                    "; rechazadas " + std::to_string(report.refused.size()) + "; de ";
  for (std::size_t i = 0; i < request.paths.size(); ++i) change.newValue += (i == 0 ? "" : ", ") + request.paths[i];
  if (!store.AddChange(change) || !transaction.Commit()) return abandon(store.Error());
  report.stored = true;
  return report;
}

}  // namespace densilab
