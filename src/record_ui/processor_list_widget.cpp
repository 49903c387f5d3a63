#include "record_ui/processor_list_widget.h"

#include <QEvent>
#include <algorithm>
#include <QScrollBar>
#include <QStyle>

#include "control/qc_log.h"
#include "control/site_groups.h"
#include "record_report/status_colors.h"

namespace densilab {
namespace {

// The list's first entry: the overview.
const QString kOverviewEntry = QStringLiteral("Resumen");
// The mark of a processor whose strip of today is missing, before its name.
const QString kMissingMark = QStringLiteral("⚠ ");
constexpr int kNameRole = Qt::UserRole;  // a processor's name; empty for the overview
constexpr int kWidestName = 24;          // letters of an entry, its mark included, the list makes room for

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
  FitNames();
  return chosen == 0 ? QString() : select;
}

void ProcessorListWidget::AddSiteHeading(const QString& site) {
  auto* heading = new QListWidgetItem(Q(SiteHeading(site.toStdString())), this);
  heading->setData(kNameRole, QString());
  heading->setFlags(Qt::NoItemFlags);  // a heading, never a choice
  QFont italic = heading->font();
  italic.setItalic(true);
  heading->setFont(italic);
}

// The name in the colour of the latest status, and a mark when today's
// strip is missing.
void ProcessorListWidget::ShowLook(const ProcessorOverview& o) {
  QListWidgetItem* entry = nullptr;
  for (int row = 1; row < count() && entry == nullptr; ++row) {
    if ((item(row)->flags() & Qt::ItemIsEnabled) && item(row)->data(kNameRole).toString() == Q(o.name)) entry = item(row);
  }
  if (entry == nullptr) return;
  // The mark first, so that a narrow list still shows it.
  entry->setText(o.todaysStripMissing ? kMissingMark + Q(o.name) : Q(o.name));
  entry->setBackground(StatusColor(o.lastControl).lighter(170));
  entry->setForeground(StatusColor(o.lastControl).darker(150));
  entry->setToolTip(QStringLiteral("%1: %2%3").arg(Q(o.name), Q(StatusText(o.lastControl)),
                                                   o.todaysStripMissing ? QStringLiteral("; sin tira de hoy")
                                                                        : QString()));
}

void ProcessorListWidget::FitNames() {
  ensurePolished();
  // Each entry as if marked, so that a mark coming or going never cuts a
  // name nor moves the division; room for the item's margins each side and
  // for the scroll bar a long list shows.
  int widest = 0;
  for (int row = 0; row < count(); ++row) {
    const QListWidgetItem* entry = item(row);
    const QString name = entry->data(kNameRole).toString();
    const QString text = name.isEmpty() ? entry->text() : kMissingMark + name;
    const QFont drawn = entry->data(Qt::FontRole).isValid() ? entry->font() : font();
    widest = std::max(widest, QFontMetrics(drawn, this).horizontalAdvance(text));
  }
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
  // A name may be long (a record's texts hold up to 2,000 characters): past
  // some twenty letters it is cut, whole on hover, so the page beside keeps
  // its room.
  widest = std::min(widest, fontMetrics().averageCharWidth() * kWidestName);
  setMinimumWidth(widest + margins + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
}

void ProcessorListWidget::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitNames();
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
