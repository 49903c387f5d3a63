#include "record_ui/record_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "control/clock.h"
#include "control/csv_export.h"
#include "control/qc_log.h"
#include "record/history_load.h"
#include "record/output_guard.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_edits.h"
#include "record/strip_import.h"
#include "record/strip_source.h"
#include "record_ui/baseline_dialog.h"
#include "record_ui/change_log_dialog.h"
#include "record_report/chart_rendering.h"
#include "record_report/control_charts.h"
#include "record_ui/day_range_proxy.h"
#include "record_ui/dialog_parts.h"
#include "record_ui/events_dialog.h"
#include "record_ui/file_picker.h"
#include "record_ui/import_dialog.h"
#include "record_ui/new_strip_dialog.h"
#include "record_ui/overview_table.h"
#include "record_ui/period_dialog.h"
#include "record_report/pdf_report.h"
#include "record_ui/processor_dialog.h"
#include "record_report/status_colors.h"
#include "record_ui/strip_detail.h"
#include "record_ui/strips_model.h"
#include "record_ui/typed_date_edit.h"
#include "record_report/shown_time.h"
#include "strip/file_service.h"
#include "strip/message_service.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A long import's progress in a dialog that can cancel it: a cancel stores
// nothing.
class DialogProgress : public ImportProgress {
 public:
  explicit DialogProgress(QWidget* parent)
      : dialog_(QStringLiteral("Importando tiras…"), QStringLiteral("Cancelar"), 0, 1, parent) {
    dialog_.setObjectName(QStringLiteral("progreso"));
    dialog_.setWindowTitle(QStringLiteral("Importar tiras"));
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(400);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
  }
  void Started(int total) override { dialog_.setMaximum(std::max(total, 1)); }
  void Advanced(int done, int total) override {
    dialog_.setValue(done);
    dialog_.setLabelText(QStringLiteral("Importando tiras: %1 de %2").arg(done).arg(total));
    QCoreApplication::processEvents();
  }
  bool Cancelled() override { return dialog_.wasCanceled(); }

 private:
  QProgressDialog dialog_;
};

// The processors list's first entry: the overview.
const QString kOverviewEntry = QStringLiteral("Resumen");
constexpr int kNameRole = Qt::UserRole;  // a processor's name; empty for the overview

constexpr const char* kRangeNames[] = {"Último mes", "Tres meses", "Un año", "Todo", "Entre fechas"};

// The user's own settings of the window: where the window was left.
QSettings Settings() { return QSettings(QStringLiteral("Densilab"), QStringLiteral("densilab-registro")); }

}  // namespace

RecordWindow::RecordWindow(RecordWindowServices services) : services_(std::move(services)) {
  setObjectName(QStringLiteral("RecordWindow"));
  setWindowTitle(QStringLiteral("Densilab Registro"));
  setWindowIcon(QIcon(QStringLiteral(":/densilab-registro.png")));
  setAcceptDrops(true);
  resize(1340, 720);
  charts_ = new ControlCharts(this);
  model_ = new StripsModel(this);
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
  LoadProcessors(QString());
}

RecordWindow::~RecordWindow() = default;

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
  processors_ = new QListWidget(this);
  processors_->setObjectName(QStringLiteral("procesadoras"));
  connect(processors_, &QListWidget::currentItemChanged, this, &RecordWindow::ProcessorChosen);
  overview_ = new OverviewTable(this);
  connect(overview_, &OverviewTable::processorChosen, this, &RecordWindow::SelectProcessor);

  auto* rangeBar = new QHBoxLayout;
  range_ = new QComboBox(this);
  range_->setObjectName(QStringLiteral("rango"));
  for (const char* name : kRangeNames) range_->addItem(QString::fromUtf8(name));
  from_ = new TypedDateEdit(this);
  from_->setObjectName(QStringLiteral("desde"));
  to_ = new TypedDateEdit(this);
  to_->setObjectName(QStringLiteral("hasta"));
  rangeError_ = new QLabel(this);
  rangeError_->setObjectName(QStringLiteral("errorFecha"));
  rangeError_->setStyleSheet(QStringLiteral("color: #b00000"));
  for (TypedDateEdit* edit : {from_, to_}) {
    // Always open to typing: a date typed or picked is the range between.
    connect(edit, &QDateEdit::dateChanged, this, &RecordWindow::TypedDate);
    connect(edit, &TypedDateEdit::refused, this, [this](const QString& typed) {
      rangeError_->setText(QStringLiteral("«%1» no es una fecha: escriba día/mes/año, por ejemplo 05/11/2026.")
                               .arg(typed));
    });
  }
  rangeBar->addWidget(new QLabel(QStringLiteral("Mostrar:"), this));
  rangeBar->addWidget(range_);
  rangeBar->addWidget(new QLabel(QStringLiteral("desde"), this));
  rangeBar->addWidget(from_);
  rangeBar->addWidget(new QLabel(QStringLiteral("hasta"), this));
  rangeBar->addWidget(to_);
  rangeBar->addWidget(rangeError_, 1);
  range_->setCurrentIndex(static_cast<int>(Range::ThreeMonths));
  connect(range_, &QComboBox::currentIndexChanged, this, [this] {
    rangeError_->clear();
    RangeChanged();
  });

  auto* chartsBox = new QWidget(this);
  auto* chartsLayout = new QVBoxLayout(chartsBox);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  chartsLayout->addLayout(rangeBar);
  for (int i = 0; i < ControlCharts::kCount; ++i) {
    auto* view = new QChartView(charts_->Chart(static_cast<ControlCharts::Index>(i)), chartsBox);
    view->setObjectName(QStringLiteral("grafica%1").arg(i + 1));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(150);
    chartsLayout->addWidget(view, 1);
    views_.push_back(view);
  }
  // The events and baselines of the charts' tags, in full: a long one wraps
  // to the width, read without scrolling sideways; a few lines high, so
  // that many do not squeeze the charts.
  notes_ = new QListWidget(chartsBox);
  notes_->setObjectName(QStringLiteral("notas"));
  notes_->setWordWrap(true);
  notes_->setTextElideMode(Qt::ElideNone);
  notes_->setResizeMode(QListView::Adjust);
  notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  notes_->setMaximumHeight(notes_->fontMetrics().height() * 4 + 8);
  chartsLayout->addWidget(notes_);
  connect(charts_, &ControlCharts::stripHovered, this,
          [](int, const QString& text) { QToolTip::showText(QCursor::pos(), text); });
  connect(charts_, &ControlCharts::noteHovered, this,
          [](const QString& text) { QToolTip::showText(QCursor::pos(), text); });
  connect(charts_, &ControlCharts::stripClicked, this, &RecordWindow::ShowStrip);

  sorted_ = new DayRangeProxy(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(Qt::UserRole);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("tiras"));
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(StripsModel::Date, Qt::DescendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RecordWindow::StripChosen);

  detail_ = new StripDetail(this);
  detail_->setObjectName(QStringLiteral("detalle"));
  detail_->SetSaver([this](const StripRecord& strip, const std::string& note, const std::string& who) {
    return SaveStripEdits(strip, note, who);
  });
  connect(detail_, &StripDetail::excludeRequested, this, &RecordWindow::SetStripAside);
  connect(detail_, &StripDetail::restoreRequested, this, &RecordWindow::BringStripBack);
  auto* detailScroll = new QScrollArea(this);
  detailScroll->setWidget(detail_);
  detailScroll->setWidgetResizable(true);

  // The charts over the table in the middle; the chosen strip, its readings,
  // results and curve, in a column of its own.
  auto* middle = new QSplitter(Qt::Vertical, this);
  middle->setObjectName(QStringLiteral("divisionGraficas"));
  middle->addWidget(chartsBox);
  middle->addWidget(table_);
  middle->setStretchFactor(0, 3);
  middle->setStretchFactor(1, 1);
  middle->setSizes({480, 200});
  auto* main = new QSplitter(Qt::Horizontal, this);
  main->setObjectName(QStringLiteral("divisionPrincipal"));
  auto* processor = new QSplitter(Qt::Horizontal, this);
  processor->setObjectName(QStringLiteral("divisionProcesadora"));
  processor->addWidget(middle);
  processor->addWidget(detailScroll);
  processor->setStretchFactor(0, 1);
  processor->setSizes({660, 620});
  // The overview of all, or one processor's charts, table and strip.
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("paginas"));
  pages_->addWidget(overview_);
  pages_->addWidget(processor);
  main->addWidget(processors_);
  main->addWidget(pages_);
  main->setStretchFactor(1, 1);
  main->setSizes({90, 1280});
  splitters_ = {main, processor, middle};
  setCentralWidget(main);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("estado"));
  statusBar()->addWidget(status_, 1);
  ShowCausesWarning();
}

void RecordWindow::CreateActions() {
  QToolBar* bar = addToolBar(QStringLiteral("Órdenes"));
  bar->setObjectName(QStringLiteral("ordenes"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Every command starts from the record as the user sees it: the strip's
  // note and operator typed and not yet stored are stored first (a toolbar
  // button takes no focus, so leaving the field would not store them), and
  // when they cannot be the command does not run and the reason shows.
  const auto add = [&](const QString& text, const char* name, auto slot) {
    QAction* action = bar->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, slot] {
      if (detail_->SaveEdits()) slot();
    });
    return action;
  };
  add(QStringLiteral("Nueva procesadora…"), "nuevaProcesadora", [this] { NewProcessor(); });
  add(QStringLiteral("Ajustes…"), "ajustes", [this] { EditProcessor(); });
  bar->addSeparator();
  add(QStringLiteral("Importar tiras…"), "importarTiras",
      [this] { ImportFiles(services_.picker.StripFiles(this)); });
  add(QStringLiteral("Importar carpeta…"), "importarCarpeta", [this] {
    if (const auto folder = services_.picker.Folder(this, QStringLiteral("Importar una carpeta de tiras"))) ImportFiles({*folder});
  });
  add(QStringLiteral("Nueva tira…"), "nuevaTira", [this] { NewStrip(); });
  add(QStringLiteral("Referencia…"), "referencia", [this] { ChooseBaseline(); });
  add(QStringLiteral("Sucesos…"), "sucesos", [this] { EditEvents(); });
  bar->addSeparator();
  add(QStringLiteral("Informe PDF…"), "informe", [this] { SaveReport(); });
  add(QStringLiteral("Informe de todas las procesadoras…"), "informeTodas", [this] { SaveReportOfAll(); });
  add(QStringLiteral("Gráficas PNG…"), "graficasPng", [this] { SaveChartsImage(); });
  add(QStringLiteral("Exportar CSV…"), "csv", [this] { SaveCsv(); });
  bar->addSeparator();
  add(QStringLiteral("Historial de cambios…"), "historial", [this] { ShowChangeLog(); });
  // Who this session's changes are by, when not the one logged in.
  bar->addSeparator();
  bar->addWidget(new QLabel(QStringLiteral(" Operador: "), this));
  sessionOperator_ = new QLineEdit(this);
  sessionOperator_->setObjectName(QStringLiteral("operadorSesion"));
  sessionOperator_->setPlaceholderText(QString::fromStdString(services_.actor));
  sessionOperator_->setMaximumWidth(sessionOperator_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16);
  sessionOperator_->setToolTip(QStringLiteral("Quién hace los cambios de esta sesión, en el historial"));
  bar->addWidget(sessionOperator_);
  connect(sessionOperator_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string who = text.trimmed().toStdString();
    services_.store.SetActor(who.empty() ? services_.actor : who);
  });
  QAction* quit = new QAction(QStringLiteral("Salir"), this);
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);
}

void RecordWindow::Fail(const std::string& text, const char* title) {
  services_.messages.Show({text, title, MessageIcon::Exclamation});
}

// Every processor's history afresh, the list rebuilt, and `select` shown:
// a processor, or the overview when empty or not found.
void RecordWindow::LoadProcessors(const QString& select) {
  all_.clear();
  std::vector<Processor> processors;
  if (services_.openError.empty()) {
    processors = services_.store.Processors().All();
    if (!services_.store.Error().empty()) Fail(services_.store.Error(), "Base de datos");
  }
  const std::string today = services_.clock.Today();
  for (const Processor& p : processors) {
    OverviewLoad load = LoadOverview(services_.store, p, today);
    if (!load.overview) {
      Fail(load.error, "Base de datos");
      continue;
    }
    all_.push_back({p, std::move(*load.overview)});
  }
  int chosen = 0;
  {
    // The list's own signal would load the chosen processor a first time;
    // it is loaded once, below.
    QSignalBlocker block(processors_);
    processors_->clear();
    auto* overview = new QListWidgetItem(kOverviewEntry, processors_);
    overview->setData(kNameRole, QString());
    QFont bold = overview->font();
    bold.setBold(true);
    overview->setFont(bold);
    for (const Listed& listed : all_) {
      auto* item = new QListWidgetItem(processors_);
      item->setData(kNameRole, Q(listed.processor.name));
      if (Q(listed.processor.name) == select) chosen = processors_->count() - 1;
      ShowProcessorLook(processors_->count() - 1);
    }
    processors_->setCurrentRow(chosen);
  }
  if (chosen == 0) {
    LoadProcessor(QString());
  } else {
    LoadProcessor(select);
  }
}

// The processor's entry: its name in the colour of its latest status, and
// a mark when today's strip is missing.
void RecordWindow::ShowProcessorLook(int row) {
  QListWidgetItem* item = processors_->item(row);
  if (item == nullptr || row < 1 || static_cast<std::size_t>(row - 1) >= all_.size()) return;
  const ProcessorOverview& o = all_[static_cast<std::size_t>(row - 1)].overview;
  // The mark first, so that a narrow list still shows it.
  item->setText(o.todaysStripMissing ? QStringLiteral("⚠ ") + Q(o.name) : Q(o.name));
  item->setBackground(StatusColor(o.lastControl).lighter(170));
  item->setForeground(StatusColor(o.lastControl).darker(150));
  item->setToolTip(QStringLiteral("%1: %2%3").arg(Q(o.name), Q(StatusText(o.lastControl)),
                                                  o.todaysStripMissing ? QStringLiteral("; sin tira de hoy")
                                                                       : QString()));
}

void RecordWindow::ProcessorChosen(QListWidgetItem* current, QListWidgetItem* previous) {
  if (current == nullptr || revertingChoice_) return;
  // Edits of the strip shown are stored first; when they cannot be, the
  // choice is undone and they stay, with the reason.
  if (!detail_->SaveEdits()) {
    revertingChoice_ = true;
    processors_->setCurrentItem(previous);
    revertingChoice_ = false;
    return;
  }
  LoadProcessor(current->data(kNameRole).toString());
}

void RecordWindow::SelectProcessor(const QString& name) {
  for (int row = 0; row < processors_->count(); ++row) {
    if (processors_->item(row)->data(kNameRole).toString() == name) return processors_->setCurrentRow(row);
  }
}

void RecordWindow::ShowOverview() {
  if (!detail_->SaveEdits()) return;
  LoadProcessors(QString());  // afresh: another program may have written to the record
}

bool RecordWindow::ShowingOverview() const { return pages_->currentWidget() == overview_; }

const ProcessorHistory* RecordWindow::Reload() {
  LoadProcessor(history_ ? Q(history_->processor.name) : QString());
  return History();
}

void RecordWindow::LoadProcessor(const QString& name) {
  // A reload of the same processor keeps the chosen strip and the scroll,
  // and what was typed in the strip's note and not yet stored.
  const bool same = history_ && Q(history_->processor.name) == name;
  const RecordId chosen = same ? SelectedStripId() : 0;
  const int scrolled = table_->verticalScrollBar()->value();
  detail_->SaveEdits();
  charts_->ReleaseHistory();  // filled below, once, whatever the load gives
  model_->SetHistory(nullptr);
  history_.reset();
  if (!same) detail_->Show(nullptr);
  if (!name.isEmpty()) {
    const std::optional<Processor> p = services_.store.Processors().Find(name.toStdString());
    if (!services_.store.Error().empty()) {
      Fail(services_.store.Error(), "Base de datos");
    } else if (p) {
      HistoryLoad load = LoadHistory(services_.store, *p);
      if (load.history) {
        history_ = std::move(load.history);
      } else {
        Fail(load.error, "Base de datos");
      }
    }
  }
  RefreshListed();
  const bool overview = name.isEmpty();
  if (overview) {
    std::vector<ProcessorOverview> overviews;
    for (const Listed& listed : all_) overviews.push_back(listed.overview);
    overview_->Show(overviews);
  }
  // The range first: the table's rows and the charts then take the history
  // once, over the range it shows.
  const auto [from, to] = ChosenRange();
  sorted_->SetDays(from, to);
  model_->SetHistory(History());
  charts_->SetHistory(History(), from, to);
  ShowNotes();
  // Shown once filled: charts shown first would be laid out for the axes
  // they had, and again for the range's.
  pages_->setCurrentWidget(overview ? static_cast<QWidget*>(overview_) : pages_->widget(1));
  if (history_ && !history_->strips.empty()) {
    int strip = static_cast<int>(history_->strips.size()) - 1;
    bool found = false;
    for (std::size_t s = 0; chosen != 0 && s < history_->strips.size(); ++s) {
      if (history_->strips[s].id == chosen) {
        strip = static_cast<int>(s);
        found = true;
        break;
      }
    }
    ShowStrip(strip);
    if (found) table_->verticalScrollBar()->setValue(scrolled);
  }
  UpdateStatus();
}

// The shown processor's entry in the list, afresh from its history.
void RecordWindow::RefreshListed() {
  for (std::size_t i = 0; history_ && i < all_.size(); ++i) {
    if (all_[i].processor.id != history_->processor.id) continue;
    all_[i] = {history_->processor, OverviewOf(*history_, services_.clock.Today())};
    ShowProcessorLook(static_cast<int>(i) + 1);
  }
}

const QAbstractItemModel* RecordWindow::Rows() const { return sorted_; }
QDateEdit* RecordWindow::FromEdit() const { return from_; }
QDateEdit* RecordWindow::ToEdit() const { return to_; }

RecordId RecordWindow::SelectedStripId() const {
  const QModelIndex current = table_->currentIndex();
  return current.isValid() ? current.data(StripsModel::IdRole).toLongLong() : 0;
}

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

void RecordWindow::SetRange(Range range) { range_->setCurrentIndex(static_cast<int>(range)); }

void RecordWindow::RangeChanged() {
  // Stored before the table's rows change under the strip shown; when they
  // cannot be, they stay in the detail with the reason.
  detail_->SaveEdits();
  const auto [from, to] = ChosenRange();
  charts_->SetRange(from, to);
  sorted_->SetDays(from, to);
  ShowNotes();
  UpdateStatus();  // its count of strips without an action is the range's
}

std::pair<QDate, QDate> RecordWindow::ChosenRange() {
  const auto range = static_cast<Range>(range_->currentIndex());
  QDate from, to;
  if (range == Range::Between) {
    from = from_->date();
    to = to_->date();
  } else {
    const QDate today = QDate::fromString(Q(services_.clock.Today()), Qt::ISODate);
    const auto [first, last] = history_ && !history_->strips.empty() ? HistoryDays(*history_) : std::pair{today, today};
    to = last;
    from = range == Range::LastMonth     ? last.addMonths(-1).addDays(1)
           : range == Range::ThreeMonths ? last.addMonths(-3).addDays(1)
           : range == Range::Year        ? last.addYears(-1).addDays(1)
                                         : first;
    QSignalBlocker a(from_), b(to_);
    from_->setDate(from);
    to_->setDate(to);
  }
  if (to < from) std::swap(from, to);
  return {from, to};
}

// A date typed or picked in "desde" or "hasta": the range between them.
void RecordWindow::TypedDate() {
  if (!from_->Refused() && !to_->Refused()) rangeError_->clear();
  if (range_->currentIndex() != static_cast<int>(Range::Between)) {
    QSignalBlocker block(range_);
    range_->setCurrentIndex(static_cast<int>(Range::Between));
  }
  RangeChanged();
}

void RecordWindow::ShowNotes() {
  notes_->clear();
  for (const ControlCharts::GuideNote& note : charts_->Notes()) notes_->addItem(note.text);
  notes_->setVisible(notes_->count() > 0);
}

void RecordWindow::RestoreSettings() {
  const QSettings settings = Settings();
  if (settings.contains(QStringLiteral("desde"))) {
    QSignalBlocker a(from_), b(to_);
    from_->setDate(settings.value(QStringLiteral("desde")).toDate());
    to_->setDate(settings.value(QStringLiteral("hasta")).toDate());
  }
  const int range = settings.value(QStringLiteral("rango"), static_cast<int>(Range::ThreeMonths)).toInt();
  if (range >= 0 && range < range_->count()) {
    QSignalBlocker block(range_);  // shown by the load that follows
    range_->setCurrentIndex(range);
  }
  restoreGeometry(settings.value(QStringLiteral("ventana")).toByteArray());
  for (QSplitter* splitter : splitters_) {
    splitter->restoreState(settings.value(QStringLiteral("division/") + splitter->objectName()).toByteArray());
  }
}

void RecordWindow::SaveSettings() const {
  QSettings settings = Settings();
  settings.setValue(QStringLiteral("rango"), range_->currentIndex());
  settings.setValue(QStringLiteral("desde"), from_->date());
  settings.setValue(QStringLiteral("hasta"), to_->date());
  settings.setValue(QStringLiteral("ventana"), saveGeometry());
  for (QSplitter* splitter : splitters_) {
    settings.setValue(QStringLiteral("division/") + splitter->objectName(), splitter->saveState());
  }
}

void RecordWindow::FitTableColumns() {
  // Widths of the longest usual texts, so that every column fits beside the
  // charts on a 1366-pixel screen (a longer status or note shows whole on
  // hover, the action's too); sizing to contents would compute every row's
  // gradient. Measured once shown, in the font the table is drawn in.
  const char* const samples[StripsModel::kColumns] = {"2026-11-28 08:00", "0.200 (+0.00)", "0.200 (+0.00)",
                                                      "0.200 (+0.00)", "Grad.", "fuera de control",
                                                      "sin acción", "Nota"};
  for (int c = 0; c < StripsModel::kColumns; ++c) {
    table_->horizontalHeader()->resizeSection(
        c, table_->fontMetrics().horizontalAdvance(QString::fromUtf8(samples[c])) + 6);
  }
}

void RecordWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FitTableColumns();
}

void RecordWindow::closeEvent(QCloseEvent* event) {
  // A note that cannot be stored keeps the window open, the note and its reason shown.
  if (!detail_->SaveEdits()) {
    Fail("La nota de la tira no se ha podido guardar: " + detail_->EditError()->text().toStdString() +
             " Cópiela o corríjala antes de cerrar.",
         "Nota sin guardar");
    event->ignore();
    return;
  }
  SaveSettings();
  QMainWindow::closeEvent(event);
}

void RecordWindow::ShowStrip(int strip) {
  if (!history_ || strip < 0 || static_cast<std::size_t>(strip) >= history_->strips.size()) return;
  const QModelIndex index = sorted_->mapFromSource(model_->index(strip, 0));
  // A move to another row shows the strip through StripChosen; only a row
  // already chosen, or a strip the table's range leaves out, needs showing
  // here (its curve is drawn once, not twice).
  const bool moves = index.isValid() && table_->currentIndex().row() != index.row();
  table_->setCurrentIndex(index);
  if (table_->currentIndex().row() != index.row()) return;  // kept on a strip whose edits could not be stored
  table_->scrollTo(index);
  if (!moves) ShowInDetail(static_cast<std::size_t>(strip));
}

void RecordWindow::StripChosen(const QModelIndex& current, const QModelIndex& previous) {
  if (revertingChoice_ || !history_) return;
  if (!detail_->SaveEdits()) {
    // Never lost: the table goes back to the strip whose edits are shown.
    revertingChoice_ = true;
    table_->setCurrentIndex(previous);
    revertingChoice_ = false;
    return;
  }
  if (current.isValid()) {
    ShowInDetail(static_cast<std::size_t>(sorted_->mapToSource(current).row()));
  }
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
  }
  return {};
}

void RecordWindow::SetStripAside(RecordId strip) {
  if (!history_ || !detail_->SaveEdits()) return;
  QInputDialog ask(this);
  ask.setObjectName(QStringLiteral("motivoApartar"));
  ask.setWindowTitle(QStringLiteral("Apartar la tira %1").arg(strip));
  ask.setLabelText(QStringLiteral("¿Por qué se aparta? La tira se guarda y se ve, pero no cuenta para el control."));
  ask.setTextValue(QStringLiteral("exposición errónea"));
  ask.setOkButtonText(QStringLiteral("Apartar"));
  ask.setCancelButtonText(QStringLiteral("Cancelar"));
  if (ask.exec() != QDialog::Accepted) return;
  const std::string reason = ask.textValue().trimmed().toStdString();
  if (reason.empty()) return Fail("Escriba por qué se aparta la tira: no se ha apartado.", "Apartar la tira");
  if (const WriteOutcome saved = ExcludeStrip(services_.store, history_->processor.id, strip, reason); !saved) {
    return Fail("No se ha apartado la tira " + std::to_string(strip) + ": " + saved.reason + ".", "Apartar la tira");
  }
  Reload();
}

void RecordWindow::BringStripBack(RecordId strip) {
  if (!history_ || !detail_->SaveEdits()) return;
  if (const WriteOutcome saved = RestoreStrip(services_.store, history_->processor.id, strip); !saved) {
    return Fail("No se ha recuperado la tira " + std::to_string(strip) + ": " + saved.reason + ".",
                "Recuperar la tira");
  }
  Reload();
}

void RecordWindow::ShowChangeLog() {
  std::vector<Processor> processors;
  for (const Listed& listed : all_) processors.push_back(listed.processor);
  ChangeLogDialog dialog(services_.store, processors, history_ ? history_->processor.id : 0, this);
  dialog.exec();
}

void RecordWindow::ImportFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  if (!history_) {
    return Fail("Elija una procesadora (o añada una) antes de importar tiras.", "Importar tiras");
  }
  std::vector<ImportDialog::File> files;
  for (const std::string& path : ExpandImportPaths(services_.source, paths)) {
    files.push_back({path, services_.source.ModifiedAt(path).value_or("")});
  }
  if (files.empty()) return Fail("No hay ninguna tira .qcw que importar.", "Importar tiras");
  ImportDialog dates(Q(history_->processor.name), files, this);
  if (dates.exec() != QDialog::Accepted) return;

  ImportRequest request;
  request.processor = history_->processor.name;
  for (const ImportDialog::File& f : files) request.paths.push_back(f.path);
  request.takenAtByFile = dates.Times();
  request.keepGoing = true;  // the summary lists every refused file
  ImportReport report;
  {
    DialogProgress progress(this);
    report = ImportStrips(services_.store, services_.files, services_.source, request, &progress);
  }
  if (report.cancelled) {
    services_.messages.Show({"Importación cancelada: no se ha guardado ninguna tira.", "Importar tiras",
                             MessageIcon::Exclamation});
    return;
  }
  if (!report.refusal.empty()) return Fail(report.refusal + ". No se ha guardado nada.", "Importar tiras");
  if (!report.error.empty()) return Fail(report.error + ". No se ha guardado nada.", "Importar tiras");
  std::string summary = "Importadas: " + std::to_string(report.imported) +
                        "; ya estaban: " + std::to_string(report.skipped) +
                        "; rechazadas: " + std::to_string(report.refused.size()) + ".";
  for (const auto& [file, reason] : report.refused) summary += "\n" + file + ": " + reason;
  services_.messages.Show({summary, "Importar tiras", MessageIcon::Exclamation});
  Reload();
}

void RecordWindow::NewStrip() {
  if (!history_) return Fail("Elija una procesadora (o añada una) antes de leer una tira.", "Nueva tira");
  NewStripDialog dialog(*history_, {services_.store, services_.files, services_.messages, services_.picker,
                                    services_.ports, services_.clock, services_.causes.table},
                        this);
  if (dialog.exec() == QDialog::Accepted) Reload();
}

void RecordWindow::ChooseBaseline() {
  if (!history_) return;
  BaselineDialog dialog(*history_, this);
  while (dialog.exec() == QDialog::Accepted) {
    BaselineRecord b;
    b.processorId = history_->processor.id;
    b.stripIds = dialog.Chosen();
    b.reason = dialog.Reason();
    const WriteOutcome saved = densilab::SaveBaseline(services_.store, b);
    if (saved) {
      Reload();
      return;
    }
    Fail("No se pudo guardar la referencia: " + saved.reason, "Base de datos");
  }
}

void RecordWindow::EditEvents() {
  if (!history_) return;
  EventsDialog dialog(services_.store, services_.messages, [this] { return Reload(); }, this);
  dialog.exec();
}

void RecordWindow::NewProcessor() { SaveProcessor(Processor{}); }

void RecordWindow::EditProcessor() {
  if (history_) SaveProcessor(history_->processor);
}

void RecordWindow::SaveProcessor(const Processor& processor) {
  ProcessorDialog dialog(processor, services_.picker, this);
  // A refused save (a name already taken, the database) keeps the dialog
  // open with everything typed.
  while (dialog.exec() == QDialog::Accepted) {
    Processor p = dialog.Result();
    const WriteOutcome saved = densilab::SaveProcessor(services_.store, p);
    if (saved) {
      LoadProcessors(Q(p.name));
      return;
    }
    dialog.ShowError(Sentence(saved.reason));
  }
}

bool RecordWindow::Write(const std::string& path, const QByteArray& bytes, const char* what) {
  // Checked before anything is written: the record itself is never a file to save over.
  if (const std::string refusal = OutputOverwritesRecord(path, services_.store.Address()); !refusal.empty()) {
    Fail("No se ha grabado " + std::string(what) + ": " + refusal + ". Elija otro nombre.", "Error al grabar");
    return false;
  }
  const std::string error = services_.files.WriteWhole(path, bytes.toStdString());
  if (error.empty()) return true;
  Fail("No se pudo grabar " + std::string(what) + " " + path + ": " + error, "Error al grabar");
  return false;
}

void RecordWindow::SaveReport() {
  if (!history_) return;
  const QString name = QStringLiteral("%1 %2 a %3.pdf")
                           .arg(Q(history_->processor.name), charts_->From().toString(Qt::ISODate),
                                charts_->To().toString(Qt::ISODate));
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Informe PDF"), QStringLiteral("PDF (*.pdf)"), name);
  if (path) Write(*path,
                  ReportPdf(*history_, charts_->From(), charts_->To(),
                            QDate::fromString(Q(services_.clock.Today()), Qt::ISODate), services_.causes.table),
                  "el informe");
}

void RecordWindow::SaveReportOfAll() {
  const QDate today = QDate::fromString(Q(services_.clock.Today()), Qt::ISODate);
  const auto [first, last] = MonthBefore(today);
  PeriodDialog period(QStringLiteral("Informe de todas las procesadoras"), first, last, this);
  if (period.exec() != QDialog::Accepted) return;
  // Afresh: another program may have written to the record since the list was read.
  std::vector<ProcessorHistory> histories;
  const std::vector<Processor> processors = services_.store.Processors().All();
  if (!services_.store.Error().empty()) return Fail(services_.store.Error(), "Base de datos");
  for (const Processor& p : processors) {
    HistoryLoad load = LoadHistory(services_.store, p);
    if (!load.history) return Fail("No se ha hecho el informe: " + load.error, "Base de datos");
    histories.push_back(std::move(*load.history));
  }
  if (histories.empty()) return Fail("El registro no tiene ninguna procesadora: no hay informe que hacer.", "Informe");
  const QString name = QStringLiteral("Todas las procesadoras %1 a %2.pdf")
                           .arg(period.From().toString(Qt::ISODate), period.To().toString(Qt::ISODate));
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Informe PDF de todas las procesadoras"),
                                              QStringLiteral("PDF (*.pdf)"), name);
  if (path) Write(*path, ReportPdfAll(histories, period.From(), period.To(), today, services_.causes.table), "el informe");
}

void RecordWindow::SaveChartsImage() {
  if (!history_) return;
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Gráficas PNG"), QStringLiteral("PNG (*.png)"),
                                              Q(history_->processor.name) + QStringLiteral(".png"));
  if (!path) return;
  ControlCharts charts;  // a copy for the image: the window's stay in their views
  charts.SetHistory(History(), charts_->From(), charts_->To());
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(ChartsImage(charts, 1200, 1040));
  Write(*path, bytes, "las gráficas");
}

void RecordWindow::SaveCsv() {
  if (!history_) return;
  const auto path = services_.picker.SaveFile(this, QStringLiteral("Exportar CSV"), QStringLiteral("CSV (*.csv)"),
                                              Q(history_->processor.name) + QStringLiteral(".csv"));
  if (path) Write(*path, QByteArray::fromStdString(ExportCsv({*history_}, CsvFormat::SpanishSpreadsheet())), "el CSV");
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
    if (detail_->SaveEdits()) ImportFiles(paths);
  });
}

}  // namespace densilab
