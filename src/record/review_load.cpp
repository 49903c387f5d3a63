#include "record/review_load.h"

#include "record/record_store.h"

namespace densilab {

ReviewLoad LoadReview(RecordStore& store, const ProcessorHistory& history) {
  ReviewLoad out;
  out.signatures = store.Signatures().Of(history.processor.id);
  if (!store.Error().empty()) {
    out.error = store.Error();
    return out;
  }
  // Without a signature nothing can have changed one: the log is not read.
  if (out.signatures.empty()) return out;
  out.changes = store.ChangeLog().Of(history.processor.id, "", "");
  if (!store.Error().empty()) {
    out.error = store.Error();
    return out;
  }
  out.reviews = ReviewSignatures(history, out.signatures, out.changes);
  return out;
}

}  // namespace densilab
