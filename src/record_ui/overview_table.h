#pragma once

#include <QTableWidget>
#include <string>
#include <vector>

#include "control/qc_log.h"

namespace densilab {

// Every processor at a glance, what needs doing first: its name, latest
// strip, status (in its colour), whether today's strip is there; this month's
// strips that need an action (and how many of them have no note), the actions
// written that did not work, the run rules' flags and the working days
// without a strip; the age of the baseline in force; what waits for the
// physicist's review; and how many strips of its whole record need an action
// and have no note, however old (the open actions on hover). Each column as
// wide as its texts, so that none is cut; a click or Enter on a row opens
// that processor.
class OverviewTable : public QTableWidget {
  Q_OBJECT
 public:
  enum Column {
    Name,
    LastStrip,
    Status,
    Today,
    MonthActions,
    NotEffective,
    Flagged,
    MissingDays,
    Baseline,
    Pending,
    WithoutNote,
    kColumns
  };
  explicit OverviewTable(QWidget* parent = nullptr);

  // `sites` holds each processor's site in the same order (empty: no
  // headings, as in a record without sites).
  void Show(const std::vector<ProcessorOverview>& overviews, const std::vector<QString>& sites = {});

 signals:
  void processorChosen(const QString& name);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace densilab
