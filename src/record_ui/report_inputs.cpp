#include "record_ui/report_inputs.h"

#include "record/history_load.h"
#include "record/record_store.h"
#include "record/review_load.h"

namespace densilab {

AllReportInputs LoadAllReportInputs(RecordStore& store) {
  AllReportInputs out;
  const std::vector<Processor> processors = store.Processors().All();
  if (!store.Error().empty()) {
    out.error = store.Error();
    return out;
  }
  for (const Processor& p : processors) {
    HistoryLoad load = LoadHistory(store, p);
    if (!load.history) {
      out = {{}, {}, load.error};
      return out;
    }
    out.histories.push_back(std::move(*load.history));
    ReviewLoad review = LoadReview(store, out.histories.back());
    if (!review.error.empty()) {
      out = {{}, {}, review.error};
      return out;
    }
    out.signatures[p.id] = std::move(review.reviews);
  }
  return out;
}

}  // namespace densilab
