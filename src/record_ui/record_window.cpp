#include "record_ui/record_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "control/clock.h"
#include "control/qc_log.h"
#include "record/history_load.h"
#include "record/overviews_load.h"
#include "record/record_store.h"
#include "record/site_groups_load.h"
#include "record/strip_edits.h"
#include "record_report/control_charts.h"
#include "record_report/shown_time.h"
#include "record_report/status_colors.h"
#include "record_ui/auto_copies.h"
#include "record_ui/day_range_proxy.h"
#include "record_ui/overview_table.h"
#include "record_ui/processor_list_widget.h"
#include "record_ui/processor_page.h"
#include "record_ui/strip_detail.h"
#include "record_ui/strips_model.h"
#include "strip/message_service.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The user's own settings of the window: where the window was left.
QSettings Settings() { return QSettings(QStringLiteral("Densilab"), QStringLiteral("densilab-registro")); }

}  // namespace

RecordWindow::RecordWindow(RecordWindowServices services) : services_(std::move(services)) {
  setObjectName(QStringLiteral("RecordWindow"));
  setWindowTitle(QStringLiteral("Densilab Registro"));
  setWindowIcon(QIcon(QStringLiteral(":/densilab-registro.png")));
  setAcceptDrops(true);
  resize(1340, 720);
  // The overviews are begun first, on threads of their own, and taken once
  // the widgets are built: most of a start on a record of many years.
  std::unique_ptr<OverviewsLoading> begun;
  if (!services_.creation && services_.openError.empty()) {
    SiteGroupsLoad loaded = LoadSiteGroups(services_.store, services_.site);
    std::vector<Processor> processors;
    for (const SiteGroup& group : loaded.groups) {
      processors.insert(processors.end(), group.processors.begin(), group.processors.end());
    }
    if (loaded.error.empty()) {
      // The list's first processor's history is kept: one chosen before the
      // window runs is shown without being read again; a bound on memory.
      std::vector<RecordId> keep;
      if (!processors.empty()) keep.push_back(processors.front().id);
      begun = std::make_unique<OverviewsLoading>(services_.store, std::move(processors), services_.clock.Today(),
                                                 std::move(keep));
    }
  }
  charts_ = new ControlCharts(this);
  model_ = new StripsModel(this);
  copies_ = new AutoCopies(services_.store, services_.copySettings, services_.clock, this);
  services_.store.SetCommitted([this] {
    loaded_.clear();  // no longer what the record holds
    copies_->Written();
  });
  CreateWidgets();
  CreateActions();
  if (services_.creation) {
    // Asked once the window shows; empty until the record is there.
    services_.openError = "no existe el registro " + services_.creation->address.Describe();
    QTimer::singleShot(0, this, &RecordWindow::OfferCreation);
  } else if (!services_.openError.empty()) {
    // Said once, after the window shows; the window stays usable, empty.
    QTimer::singleShot(0, this, [this] { Fail(services_.openError, "Base de datos"); });
  } else {
    services_.store.SetActor(services_.actor);
  }
  // The range first, so that the overview's load fills the charts once.
  RestoreSettings();
  // Opens on the overview of every processor.
  LoadProcessors(QString(), begun.get());
  // Kept for a processor chosen before the window runs; afterwards read afresh.
  QTimer::singleShot(0, this, [this] { loaded_.clear(); });
}

RecordWindow::~RecordWindow() { services_.store.SetCommitted({}); }

void RecordWindow::OfferCreation() {
  const RecordCreation creation = *services_.creation;
  services_.creation.reset();
  const std::string where = creation.address.Describe();
  const Message ask{"No existe el registro " + where + ". ¿Quiere crearlo?", "Registro nuevo", MessageIcon::Question};
  if (services_.messages.Show(ask) != MessageAnswer::Yes) return;  // stays empty: nothing written
  services_.openError = services_.store.Open(creation.address, creation.options);
  if (!services_.openError.empty()) return Fail(services_.openError, "Base de datos");
  services_.store.SetActor(services_.actor);
  LoadProcessors(QString());
}

void RecordWindow::CreateWidgets() {
  processors_ = new ProcessorListWidget(this);
  processors_->SetLeaveCheck([this] { return Detail()->SaveEdits(); });
  connect(processors_, &ProcessorListWidget::processorChosen, this, &RecordWindow::LoadProcessor);
  overview_ = new OverviewTable(this);
  connect(overview_, &OverviewTable::processorChosen, this, &RecordWindow::SelectProcessor);
  rangeBar_ = new RangeBar(this);
  connect(rangeBar_, &RangeBar::changed, this, &RecordWindow::RangeChanged);
  page_ = new ProcessorPage(*charts_, *model_, rangeBar_, this);
  page_->Detail()->SetSaver([this](const StripRecord& strip, const std::string& note, const std::string& who) {
    return SaveStripEdits(strip, note, who);
  });
  page_->SetStripShower([this](std::size_t strip) { ShowInDetail(strip); });
  connect(page_->Detail(), &StripDetail::excludeRequested, this, &RecordWindow::SetStripAside);
  connect(page_->Detail(), &StripDetail::restoreRequested, this, &RecordWindow::BringStripBack);

  auto* main = new QSplitter(Qt::Horizontal, this);
  main->setObjectName(QStringLiteral("divisionPrincipal"));
  // The overview of all, or one processor's charts, table and strip.
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("paginas"));
  overviewPage_ = new QWidget(this);
  auto* overviewLayout = new QVBoxLayout(overviewPage_);
  overviewLayout->setContentsMargins(0, 0, 0, 0);
  overviewLayout->addWidget(copies_->Warning());
  overviewLayout->addWidget(overview_, 1);
  pages_->addWidget(overviewPage_);
  pages_->addWidget(page_);
  main->addWidget(processors_);
  main->addWidget(pages_);
  main->setStretchFactor(1, 1);
  main->setSizes({90, 1280});
  splitters_ = {main};
  for (QSplitter* splitter : page_->Splitters()) splitters_.push_back(splitter);
  setCentralWidget(main);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("estado"));
  statusBar()->addWidget(status_, 1);
  signatureChanges_ = new QLabel(this);
  signatureChanges_->setObjectName(QStringLiteral("firmaModificada"));
  signatureChanges_->setStyleSheet(QStringLiteral("color: #aa0000; font-weight: bold"));
  signatureChanges_->hide();
  statusBar()->addPermanentWidget(signatureChanges_);
  statusBar()->addPermanentWidget(copies_->StatusLine());
  ShowCausesWarning();
}

void RecordWindow::Fail(const std::string& text, const char* title) {
  services_.messages.Show({text, title, MessageIcon::Exclamation});
}

// Every processor's history afresh, the list rebuilt, and `select` shown:
// a processor, or the overview when empty or not found.
void RecordWindow::LoadProcessors(const QString& select, OverviewsLoading* begun) {
  all_.clear();
  std::vector<SiteGroup> groups;
  if (services_.openError.empty()) {
    SiteGroupsLoad loaded = LoadSiteGroups(services_.store, services_.site);
    if (!loaded.error.empty()) Fail(loaded.error, "Base de datos");
    groups = std::move(loaded.groups);
  }
  const std::string today = services_.clock.Today();
  std::vector<Processor> processors;
  std::vector<QString> sites;
  for (const SiteGroup& group : groups) {
    for (const Processor& p : group.processors) {
      processors.push_back(p);
      sites.push_back(Q(group.site));
    }
  }
  std::vector<OverviewLoad> loads;
  if (begun != nullptr) {
    // Those begun, by id; one not among them (added since) read here.
    std::vector<OverviewLoad> taken = begun->Take();
    loaded_ = begun->TakeHistories();
    const std::vector<Processor>& had = begun->Processors();
    for (const Processor& p : processors) {
      const auto at = std::find_if(had.begin(), had.end(), [&p](const Processor& h) { return h.id == p.id; });
      loads.push_back(at != had.end() ? std::move(taken[std::size_t(at - had.begin())])
                                      : LoadOverview(services_.store, p, today));
    }
  } else {
    std::vector<RecordId> keep;
    for (const Processor& p : processors) {
      if (Q(p.name) == select) keep.push_back(p.id);
    }
    OverviewsLoading loading(services_.store, processors, today, std::move(keep));
    loads = loading.Take();
    loaded_ = loading.TakeHistories();
  }
  for (std::size_t i = 0; i < processors.size(); ++i) {
    if (!loads[i].overview) {
      Fail(loads[i].error, "Base de datos");
      continue;
    }
    all_.push_back({processors[i], std::move(*loads[i].overview), sites[i]});
  }
  std::vector<ProcessorOverview> overviews;
  std::vector<QString> shownSites;
  for (const Listed& listed : all_) {
    overviews.push_back(listed.overview);
    shownSites.push_back(listed.site);
  }
  LoadProcessor(processors_->Fill(overviews, select, shownSites));
  if (begun == nullptr) loaded_.clear();
}

void RecordWindow::SelectProcessor(const QString& name) { processors_->Choose(name); }

void RecordWindow::ShowOverview() {
  if (!Detail()->SaveEdits()) return;
  LoadProcessors(QString());  // afresh: another program may have written to the record
}

bool RecordWindow::ShowingOverview() const { return pages_->currentWidget() == overviewPage_; }

const ProcessorHistory* RecordWindow::Reload() {
  LoadProcessor(history_ ? Q(history_->processor.name) : QString());
  return History();
}

void RecordWindow::LoadProcessor(const QString& name) {
  // A reload of the same processor keeps the chosen strip and the scroll,
  // and what was typed in the strip's note and not yet stored.
  const bool same = history_ && Q(history_->processor.name) == name;
  const RecordId chosen = same ? SelectedStripId() : 0;
  const int scrolled = Table()->verticalScrollBar()->value();
  Detail()->SaveEdits();
  charts_->ReleaseHistory();  // filled below, once, whatever the load gives
  model_->SetHistory(nullptr);
  history_.reset();
  page_->SetHistory(nullptr);
  if (!same) Detail()->Show(nullptr);
  bool fromLoad = false;  // its listed overview is then of this very history
  if (!name.isEmpty()) {
    const std::optional<Processor> p = services_.store.Processors().Find(name.toStdString());
    if (!services_.store.Error().empty()) {
      Fail(services_.store.Error(), "Base de datos");
    } else if (p) {
      const auto kept = std::find_if(loaded_.begin(), loaded_.end(),
                                     [&p](const ProcessorHistory& h) { return h.processor.id == p->id; });
      HistoryLoad load;
      if (kept != loaded_.end()) {
        load.history = std::move(*kept);
        loaded_.erase(kept);
        fromLoad = true;
      } else {
        load = LoadHistory(services_.store, *p);
      }
      if (load.history) {
        history_ = std::move(load.history);
        page_->SetHistory(&*history_);
      } else {
        Fail(load.error, "Base de datos");
      }
    }
  }
  if (!fromLoad) RefreshListed();
  const bool overview = name.isEmpty();
  if (overview) {
    std::vector<ProcessorOverview> overviews;
    std::vector<QString> sites;
    for (const Listed& listed : all_) {
      overviews.push_back(listed.overview);
      sites.push_back(listed.site);
    }
    overview_->Show(overviews, sites);
  }
  // The range first: the table's rows and the charts then take the history
  // once, over the range it shows.
  const auto [from, to] = ChosenRange();
  page_->SetDays(from, to);
  model_->SetHistory(History());
  charts_->SetHistory(History(), from, to);
  page_->ShowNotes();
  // Shown once filled: charts shown first would be laid out for the axes
  // they had, and again for the range's.
  pages_->setCurrentWidget(overview ? overviewPage_ : page_);
  if (history_) {
    // The strip chosen before, while the range holds it; else the range's newest.
    const int found = StripIndex(chosen);
    const int strip = page_->StripInRange(found);
    ShowStripOrNone(strip);
    if (strip >= 0 && strip == found) Table()->verticalScrollBar()->setValue(scrolled);
  }
  UpdateStatus();
  ShowSignatureChanges();
  copies_->Refresh();  // the copies' folder looked at again: a drive may have gone
}

// The shown processor's entry in the list, afresh from its history.
void RecordWindow::RefreshListed() {
  for (std::size_t i = 0; history_ && i < all_.size(); ++i) {
    if (all_[i].processor.id != history_->processor.id) continue;
    // With what waits for review, which a note or an exclusion changes.
    OverviewLoad load = OverviewWithReview(services_.store, *history_, services_.clock.Today());
    if (!load.overview) return Fail(load.error, "Base de datos");
    all_[i] = {history_->processor, std::move(*load.overview), all_[i].site};
    processors_->ShowLook(all_[i].overview);
  }
}

int RecordWindow::StripIndex(RecordId id) const {
  for (std::size_t s = 0; id != 0 && history_ && s < history_->strips.size(); ++s) {
    if (history_->strips[s].id == id) return static_cast<int>(s);
  }
  return -1;
}

void RecordWindow::ShowStripOrNone(int strip) {
  if (strip >= 0) return page_->ShowStrip(strip);
  Table()->setCurrentIndex({});
  Detail()->Show(nullptr);
}

QTableView* RecordWindow::Table() const { return page_->Table(); }
StripDetail* RecordWindow::Detail() const { return page_->Detail(); }
const QAbstractItemModel* RecordWindow::Rows() const { return page_->Rows(); }
RecordId RecordWindow::SelectedStripId() const { return page_->SelectedStripId(); }
QDateEdit* RecordWindow::FromEdit() const { return rangeBar_->FromEdit(); }
QDateEdit* RecordWindow::ToEdit() const { return rangeBar_->ToEdit(); }
QListWidget* RecordWindow::Notes() const { return page_->Notes(); }
QListWidget* RecordWindow::ProcessorList() const { return processors_; }

void RecordWindow::UpdateStatus() {
  status_->setStyleSheet({});
  if (!history_) {
    int missing = 0;
    for (const Listed& listed : all_) missing += listed.overview.todaysStripMissing;
    status_->setText(all_.empty() ? QStringLiteral("El registro no tiene ninguna procesadora: añada una o importe tiras.")
                                  : QStringLiteral("%1 procesadoras; %2 sin la tira de hoy. Elija una para ver sus gráficas.")
                                        .arg(all_.size())
                                        .arg(missing));
    return;
  }
  if (history_->strips.empty()) {
    status_->setText(QStringLiteral("%1: sin tiras").arg(Q(history_->processor.name)));
    return;
  }
  // The latest strip that counts: one set aside says nothing of the processor.
  const ProcessorOverview o = OverviewOf(*history_, services_.clock.Today());
  if (!o.lastStrip) {
    status_->setText(QStringLiteral("%1: todas sus tiras están apartadas").arg(Q(history_->processor.name)));
    return;
  }
  const std::optional<StripControl>& last = o.lastControl;
  // The strips of the range shown that need an action and have none written.
  const auto [from, to] = ChosenRange();
  int unrecorded = 0;
  for (const std::size_t i : StripsNeedingAction(*history_, from.toString(Qt::ISODate).toStdString(),
                                                 to.toString(Qt::ISODate).toStdString())) {
    unrecorded += history_->strips[i].note.empty();
  }
  status_->setText(QStringLiteral("%1: última tira %2, %3%4%5")
                       .arg(Q(history_->processor.name), ShownTime(o.lastStrip->takenAt),
                            Q(StatusText(last)),
                            o.todaysStripMissing ? QStringLiteral("; falta la tira de hoy") : QString(),
                            unrecorded > 0 ? QStringLiteral("; %1 tiras del rango sin acción registrada").arg(unrecorded)
                                           : QString()));
  status_->setStyleSheet(QStringLiteral("color: %1").arg(StatusColor(last).darker(130).name()));
}

void RecordWindow::SetRange(Range range) { rangeBar_->SetRange(range); }

void RecordWindow::RangeChanged() {
  // Stored before the table's rows change under the strip shown; when they
  // cannot be, they stay in the detail with the reason, and that strip stays.
  const bool stored = Detail()->SaveEdits();
  const int chosen = StripIndex(SelectedStripId());
  const auto [from, to] = ChosenRange();
  charts_->SetRange(from, to);
  page_->SetDays(from, to);
  // The detail never shows a strip the range leaves out: the chosen one
  // while the range holds it, else the range's newest, scrolled to.
  if (stored && history_) ShowStripOrNone(page_->StripInRange(chosen));
  page_->ShowNotes();
  UpdateStatus();  // its count of strips without an action is the range's
}

std::pair<QDate, QDate> RecordWindow::ChosenRange() {
  const QDate today = QDate::fromString(Q(services_.clock.Today()), Qt::ISODate);
  const auto [first, last] = history_ && !history_->strips.empty() ? HistoryDays(*history_) : std::pair{today, today};
  return rangeBar_->Days(first, last);
}

void RecordWindow::RestoreSettings() {
  const QSettings settings = Settings();
  rangeBar_->Restore(settings);
  restoreGeometry(settings.value(QStringLiteral("ventana")).toByteArray());
  for (QSplitter* splitter : splitters_) {
    splitter->restoreState(settings.value(QStringLiteral("division/") + splitter->objectName()).toByteArray());
  }
}

void RecordWindow::SaveSettings() const {
  QSettings settings = Settings();
  rangeBar_->Save(settings);
  settings.setValue(QStringLiteral("ventana"), saveGeometry());
  for (QSplitter* splitter : splitters_) {
    settings.setValue(QStringLiteral("division/") + splitter->objectName(), splitter->saveState());
  }
}

void RecordWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) page_->FitTableColumns();
}

void RecordWindow::closeEvent(QCloseEvent* event) {
  // A note that cannot be stored keeps the window open, the note and its reason shown.
  if (!Detail()->SaveEdits()) {
    Fail("La nota de la tira no se ha podido guardar: " + Detail()->EditError()->text().toStdString() +
             " Cópiela o corríjala antes de cerrar.",
         "Nota sin guardar");
    event->ignore();
    return;
  }
  SaveSettings();
  QMainWindow::closeEvent(event);
}

std::string RecordWindow::SaveStripEdits(const StripRecord& strip, const std::string& note, const std::string& who) {
  if (note != strip.note) {
    if (const WriteOutcome saved = SetStripNote(services_.store, strip.processorId, strip.id, note); !saved) {
      return saved.reason;
    }
  }
  if (who != strip.operatorName) {
    if (const WriteOutcome saved = SetStripOperator(services_.store, strip.processorId, strip.id, who); !saved) {
      return saved.reason;
    }
  }
  // As stored; the note changes no result, only whether an action is written down.
  if (history_) {
    for (std::size_t s = 0; s < history_->strips.size(); ++s) {
      if (history_->strips[s].id != strip.id) continue;
      history_->strips[s].note = note;
      history_->strips[s].operatorName = who;
      model_->StripChanged(static_cast<int>(s));
      RefreshListed();
      UpdateStatus();  // one strip fewer, or more, without its action written
    }
    ShowSignatureChanges();  // a note or operator inside a signed period
  }
  return {};
}

void RecordWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void RecordWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  event->acceptProposedAction();
  // After the drop returns, so the dragging program is not held.
  QTimer::singleShot(0, this, [this, paths] {
    RunCommand([this, paths] { ImportFiles(paths); });
  });
}

}  // namespace densilab
