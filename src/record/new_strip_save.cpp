/*
 * Saves one strip to its file and to the record inside one transaction. The file already at that
 * path is read into memory first, then the strip's row and its change log row are added, then the
 * file is written, and the commit comes last. That order keeps the file untouched until the record
 * has accepted both rows, and leaves just a failed commit for the code to undo by hand.
 */
#include "record/new_strip_save.h"

#include <optional>

#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "record/write_refusal.h"
#include "record/text_limit.h"
#include "strip/file_service.h"
#include "strip/strip_file.h"
#include "strip/strip_format.h"

namespace densilab {

WriteOutcome SaveNewStrip(RecordStore& store, FileService& files, const NewStrip& strip) {
  if (std::string refusal = TextLimitRefusal(store, {{"el operador", &strip.operatorName}}); !refusal.empty()) {
    return WriteOutcome::Refused(refusal);
  }
  const std::string path = JoinPath(strip.folder, strip.name);
  std::optional<std::string> previous;
  if (files.IsOrdinaryFile(path)) {
    // Reading stops at kMaxStripBytes. A longer file is refused, since its missing tail could not
    // be put back after a failed commit.
    const FileService::ReadResult old = files.ReadStart(path, StripFile::kMaxStripBytes);
    if (!old.ok || !old.wholeFile) {
      return WriteOutcome::Refused("no se pudo leer el archivo que se reemplazaría, " + path + ": " +
                                   (old.ok ? std::string("es demasiado grande") : old.error));
    }
    previous = old.bytes;
  }
  StripRecord row;
  row.processorId = strip.processorId;
  row.takenAt = strip.takenAt;
  row.readings = strip.readings;
  row.sourceFile = strip.name;
  row.operatorName = strip.operatorName;

  SqlTransaction transaction(store);
  if (!transaction) return WriteOutcome::Failed("no se pudo guardar la tira: " + store.Error());
  // A refusal from WriteFailure passes through as worded; any other failure gets the strip's
  // context put before its reason.
  const auto refused = [&] {
    const WriteOutcome outcome =
        WriteFailure(store, transaction, [&] { return "añadir tiras a " + ProcessorNameOf(store, strip.processorId); });
    return outcome.status == WriteOutcome::Status::Refused ? outcome
                                                           : WriteOutcome::Failed("no se pudo guardar la tira: " + outcome.reason);
  };
  const std::optional<bool> added = store.Strips().AddIfNew(row);
  // No value means the database failed; false means the record already holds this strip.
  if (!added) return refused();
  if (!*added) return WriteOutcome::Refused("esa tira (la misma hora y las mismas lecturas) ya está en el registro");
  ChangeRecord change;
  change.processorId = strip.processorId;
  // Quotes row.id, so it has to follow AddIfNew.
  change.subject = "tira " + std::to_string(row.id);
  change.field = "tira nueva";
  change.newValue = strip.takenAt + ", " + strip.name +
                    (strip.operatorName.empty() ? std::string() : ", operador " + strip.operatorName);
  if (!store.ChangeLog().Add(change)) return refused();
  if (const std::string error = files.WriteWhole(path, EncodeStrip(strip.readings)); !error.empty()) {
    return WriteOutcome::Failed("no se pudo grabar el archivo " + path + ": " + error +
                                ". No se ha guardado nada");
  }
  if (!transaction.Commit()) {
    const std::string error = store.Error();
    // An existing file of zero bytes still sets previous, so it is rewritten empty, not removed.
    const std::string undo = previous ? files.WriteWhole(path, *previous) : files.Remove(path);
    return WriteOutcome::Failed("no se pudo guardar la tira en el registro: " + error +
                                (undo.empty() ? ". El archivo queda como estaba"
                                              : ". Además, el archivo no se pudo devolver a como estaba: " + undo));
  }
  return {};
}

}  // namespace densilab
