#include "record_ui/processor_list_widget.h"

#include "control/qc_log.h"
#include "control/site_groups.h"
#include "record_report/status_colors.h"

namespace densilab {
namespace {

// The list's first entry: the overview.
const QString kOverviewEntry = QStringLiteral("Resumen");
constexpr int kNameRole = Qt::UserRole;  // a processor's name; empty for the overview

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ProcessorListWidget::ProcessorListWidget(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("procesadoras"));
  connect(this, &QListWidget::currentItemChanged, this, &ProcessorListWidget::Chosen);
}

QString ProcessorListWidget::Fill(const std::vector<ProcessorOverview>& overviews, const QString& select,
                                  const std::vector<QString>& sites) {
  int chosen = 0;
  // The list's own signal would load the chosen processor a first time; the
  // caller loads it once.
  QSignalBlocker block(this);
  clear();
  auto* overview = new QListWidgetItem(kOverviewEntry, this);
  overview->setData(kNameRole, QString());
  QFont bold = overview->font();
  bold.setBold(true);
  overview->setFont(bold);
  for (std::size_t i = 0; i < overviews.size(); ++i) {
    const ProcessorOverview& o = overviews[i];
    const QString site = i < sites.size() ? sites[i] : QString();
    if (!site.isEmpty() && (i == 0 || sites[i - 1] != site)) AddSiteHeading(site);
    auto* item = new QListWidgetItem(this);
    item->setData(kNameRole, Q(o.name));
    if (Q(o.name) == select) chosen = count() - 1;
    ShowLook(o);
  }
  setCurrentRow(chosen);
  return chosen == 0 ? QString() : select;
}

// The name in the colour of the latest status, and a mark when today's
// strip is missing.
void ProcessorListWidget::AddSiteHeading(const QString& site) {
  auto* heading = new QListWidgetItem(Q(SiteHeading(site.toStdString())), this);
  heading->setData(kNameRole, QString());
  heading->setFlags(Qt::NoItemFlags);  // a heading, never a choice
  QFont italic = heading->font();
  italic.setItalic(true);
  heading->setFont(italic);
}

void ProcessorListWidget::ShowLook(const ProcessorOverview& o) {
  QListWidgetItem* entry = nullptr;
  for (int row = 1; row < count() && entry == nullptr; ++row) {
    if ((item(row)->flags() & Qt::ItemIsEnabled) && item(row)->data(kNameRole).toString() == Q(o.name)) entry = item(row);
  }
  if (entry == nullptr) return;
  // The mark first, so that a narrow list still shows it.
  entry->setText(o.todaysStripMissing ? QStringLiteral("⚠ ") + Q(o.name) : Q(o.name));
  entry->setBackground(StatusColor(o.lastControl).lighter(170));
  entry->setForeground(StatusColor(o.lastControl).darker(150));
  entry->setToolTip(QStringLiteral("%1: %2%3").arg(Q(o.name), Q(StatusText(o.lastControl)),
                                                   o.todaysStripMissing ? QStringLiteral("; sin tira de hoy")
                                                                        : QString()));
}

void ProcessorListWidget::Chosen(QListWidgetItem* current, QListWidgetItem* previous) {
  if (current == nullptr || reverting_) return;
  // Edits of the strip shown are stored first; when they cannot be, the
  // choice is undone and they stay, with the reason.
  if (mayLeave_ && !mayLeave_()) {
    reverting_ = true;
    setCurrentItem(previous);
    reverting_ = false;
    return;
  }
  emit processorChosen(current->data(kNameRole).toString());
}

void ProcessorListWidget::Choose(const QString& name) {
  for (int row = 0; row < count(); ++row) {
    if ((item(row)->flags() & Qt::ItemIsEnabled) && item(row)->data(kNameRole).toString() == name) {
      return setCurrentRow(row);
    }
  }
}

}  // namespace densilab
