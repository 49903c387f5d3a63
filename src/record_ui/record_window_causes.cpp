// The record window's part of the likely causes: what it hands the strip
// detail, and the warning of a site's table it could not use.
#include <QLabel>
#include <QStatusBar>

#include "control/strip_causes.h"
#include "record_ui/record_window.h"
#include "record_ui/strip_detail.h"

namespace densilab {

// The causes of the chosen strip's pattern in its processor's history, from
// the table read at the start.
void RecordWindow::ShowInDetail(std::size_t strip) {
  Detail()->Show(&history_->strips[strip], CausesOf(*history_, strip, services_.causes.table));
}

// Said once, in the status bar; the built-in table is in force.
void RecordWindow::ShowCausesWarning() {
  if (services_.causes.warning.empty()) return;
  auto* warning = new QLabel(QStringLiteral("Aviso: %1").arg(QString::fromStdString(services_.causes.warning)), this);
  warning->setObjectName(QStringLiteral("avisoCausas"));
  warning->setStyleSheet(QStringLiteral("color: #b00000"));
  // One line that never widens the window; the whole text on hovering it.
  warning->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  warning->setToolTip(warning->text());
  statusBar()->addWidget(warning, 1);
}

}  // namespace densilab
