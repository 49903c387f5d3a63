#pragma once

#include <QTableWidget>
#include <string>
#include <vector>

#include "control/qc_log.h"

namespace densilab {

// Every processor at a glance: its name, latest strip, status (in its
// colour), whether today's strip is there, and how many of its strips need
// an action and have no note, however old (the open actions on hover). A click or Enter on a row opens that processor.
class OverviewTable : public QTableWidget {
  Q_OBJECT
 public:
  enum Column { Name, LastStrip, Status, Today, WithoutNote, kColumns };
  explicit OverviewTable(QWidget* parent = nullptr);

  void Show(const std::vector<ProcessorOverview>& overviews);

 signals:
  void processorChosen(const QString& name);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace densilab
