#include "record/strip_import.h"

#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "record/strip_source.h"
#include "strip/file_service.h"
#include "strip/strip_file.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

  std::optional<Processor> processor = store.FindProcessor(request.processor);
  if (!store.Error().empty()) return abandon(store.Error());
  if (!processor) {
    Processor created;
    created.name = request.processor;
    if (!store.AddProcessor(created)) return abandon(store.Error());
    processor = created;
    report.newProcessor = true;
  }

  int done = 0;
  for (const std::string& path : paths) {
    if (progress && progress->Cancelled()) {
      transaction.Rollback();
      report = ImportReport{};
      report.cancelled = true;
      return report;
    }
    const FileService::ReadResult read = files.ReadStart(path, StripFile::kMaxStripBytes);
    std::string refusal;
    StripParse parse;
    std::optional<std::string> takenAt = request.takenAt;
    if (const auto corrected = request.takenAtByFile.find(path); corrected != request.takenAtByFile.end()) {
      takenAt = corrected->second;
    }
    if (!read.ok) {
      refusal = "no se pudo leer: " + read.error;
    } else if (parse = ParseStrip(read.bytes, read.wholeFile); parse.error != StripParseError::None) {
      refusal = DescribeParseError(parse);
    } else if (!takenAt && !(takenAt = source.ModifiedAt(path))) {
      refusal = "no se pudo leer su fecha";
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
      StripRecord strip;
      strip.processorId = processor->id;
      strip.takenAt = *takenAt;
      strip.readings = parse.readings;
      strip.sourceFile = FileNameOf(path);
      const std::optional<bool> added = store.AddStripIfNew(strip);
      if (!added) return abandon(store.Error());
      ++(*added ? report.imported : report.skipped);
    }
    ++done;
    if (progress) progress->Advanced(done, total);
  }
  if (!transaction.Commit()) return abandon(store.Error());
  report.stored = true;
  return report;
}

}  // namespace densilab
