/*
 * Gathers what the all-processors report prints, and builds the names reports go by. The loading
 * is all or nothing: one failed read ends it.
 */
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
      // Assigning the whole struct drops the histories already gathered, so a partial report
      // cannot be taken for a full one.
      out = {{}, {}, load.error};
      return out;
    }
    out.histories.push_back(std::move(*load.history));
    // The history was moved into the vector, so the review reads it from there.
    ReviewLoad review = LoadReview(store, out.histories.back());
    if (!review.error.empty()) {
      out = {{}, {}, review.error};
      return out;
    }
    out.signatures[p.id] = std::move(review.reviews);
  }
  return out;
}

// One arg call fills all three places at once, so a "%2" within a processor's name stays as it is.
QString ReportName(const ProcessorHistory& history, QDate from, QDate to) {
  return QStringLiteral("%1 %2 a %3")
      .arg(QString::fromStdString(history.processor.name), from.toString(Qt::ISODate), to.toString(Qt::ISODate));
}

QString ReportNameOfAll(QDate from, QDate to) {
  return QStringLiteral("Todas las procesadoras %1 a %2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
}

}  // namespace densilab
