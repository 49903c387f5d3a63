/*
 * Shows what a period holds for one processor or all, beside the control charts, and signs it.
 * Load reads the record into loaded_; Refresh rebuilds the list and charts from that copy whenever
 * the processor or a date changes. The list items and charted_ are positions in loaded_, and the
 * charts point into it, so Load releases the charts before emptying it and a Refresh has to
 * follow. Sign repeats its dialog until the signature is stored or the user cancels, and a stored
 * one leads to a new Load and Refresh.
 */
#include "record_ui/review_dialog.h"

#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolTip>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "control/clock.h"
#include "control/review_pending.h"
#include "control/review_texts.h"
#include "record/history_load.h"
#include "record/period_signing.h"
#include "record/record_store.h"
#include "record_report/control_charts.h"
#include "record_report/report_dates.h"
#include "record_report/report_signatures.h"
#include "record_ui/dialog_parts.h"
#include "record_ui/period_dialog.h"
#include "record_ui/sign_dialog.h"
#include "record_ui/typed_date_edit.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string Iso(QDate day) { return day.toString(Qt::ISODate).toStdString(); }

// Under this role an item keeps its processor's position in loaded_, not its record id; the
// position holds until the next Load.
constexpr int kProcessorRole = Qt::UserRole;

}  // namespace

ReviewDialog::ReviewDialog(Services services, RecordId processorId, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("revision"));
  setWindowTitle(QStringLiteral("Revisión"));
  charts_ = new ControlCharts(this);
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  processor_ = new QComboBox(this);
  processor_->setObjectName(QStringLiteral("procesadora"));
  from_ = new TypedDateEdit(this);
  from_->setObjectName(QStringLiteral("desde"));
  to_ = new TypedDateEdit(this);
  to_->setObjectName(QStringLiteral("hasta"));
  // The buddy makes the label's Alt shortcut move the focus to the field beside it.
  const auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  bar->addWidget(label(QStringLiteral("&Procesadora:"), processor_));
  bar->addWidget(processor_);
  bar->addSpacing(12);
  bar->addWidget(label(QStringLiteral("&Desde:"), from_));
  bar->addWidget(from_);
  bar->addWidget(label(QStringLiteral("&Hasta:"), to_));
  bar->addWidget(to_);
  bar->addStretch();
  layout->addLayout(bar);

  // The charts of the processor whose line is chosen, beside what the period holds.
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("divisionRevision"));
  auto* chartsBox = new QWidget(split);
  auto* chartsLayout = new QVBoxLayout(chartsBox);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  chartsTitle_ = new QLabel(chartsBox);
  chartsTitle_->setObjectName(QStringLiteral("graficasDe"));
  chartsLayout->addWidget(chartsTitle_);
  for (int i = 0; i < ControlCharts::kCount; ++i) {
    auto* view = new QChartView(charts_->Chart(static_cast<ControlCharts::Index>(i)), chartsBox);
    view->setObjectName(QStringLiteral("grafica%1").arg(i + 1));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(150);  // as on the processor's page: room for the axis' labels
    chartsLayout->addWidget(view, 1);
  }
  connect(charts_, &ControlCharts::stripHovered, this,
          [](int, const QString& text) { QToolTip::showText(QCursor::pos(), text); });
  connect(charts_, &ControlCharts::noteHovered, this,
          [](const QString& text) { QToolTip::showText(QCursor::pos(), text); });
  items_ = new QListWidget(split);
  items_->setObjectName(QStringLiteral("pendiente"));
  items_->setWordWrap(true);
  items_->setTextElideMode(Qt::ElideNone);
  items_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  items_->setResizeMode(QListView::Adjust);
  split->addWidget(chartsBox);
  split->addWidget(items_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setSizes({700, 480});
  layout->addWidget(split, 1);

  error_ = AddErrorLine(this, layout);
  done_ = new QLabel(this);
  done_->setObjectName(QStringLiteral("hecho"));
  done_->setWordWrap(true);
  done_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  done_->hide();
  layout->addWidget(done_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
  buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
  sign_ = buttons->addButton(QStringLiteral("&Firmar…"), QDialogButtonBox::ActionRole);
  sign_->setObjectName(QStringLiteral("firmar"));
  sign_->setAutoDefault(false);  // Enter in a date ends its typing, it does not sign
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(sign_, &QPushButton::clicked, this, &ReviewDialog::Sign);
  layout->addWidget(buttons);
  resize(1240, 700);

  // The order from here on matters. Load comes before the box is filled from loaded_, the box has
  // its choice before DefaultPeriod asks Chosen, and the dates are set before the first Refresh.
  // The change signals are connected after that, so that setting these first values does not run
  // Refresh on a dialog only half filled.
  Load();
  // Id 0 stands for every processor; Chosen, SigningSummary and Sign all test for it.
  processor_->addItem(QStringLiteral("Todas las procesadoras"), qlonglong(0));
  for (const Loaded& l : loaded_) processor_->addItem(Q(l.history.processor.name), qlonglong(l.history.processor.id));
  // findData gives -1 for a processor that is not in the box, for instance one that could not be
  // read; max turns that into row 0, all processors.
  processor_->setCurrentIndex(std::max(0, processor_->findData(qlonglong(processorId))));
  const auto [first, last] = DefaultPeriod();
  from_->setDate(first);
  to_->setDate(last);
  Refresh();
  connect(processor_, &QComboBox::currentIndexChanged, this, &ReviewDialog::Refresh);
  // A refused text is followed as well as a changed date, so that Refresh can show the error and
  // turn signing off.
  for (TypedDateEdit* edit : {from_, to_}) {
    connect(edit, &QDateEdit::dateChanged, this, &ReviewDialog::Refresh);
    connect(edit, &TypedDateEdit::refused, this, &ReviewDialog::Refresh);
  }
  // The item is null when the list has no current one. Any line of a processor will do, not just
  // its head, since they all carry its position.
  connect(items_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) ShowChartsOf(static_cast<std::size_t>(item->data(kProcessorRole).toULongLong()));
  });
}

// charts_ is a child widget's object, deleted by the base class after loaded_ is already gone, so
// it must let go of the history here.
ReviewDialog::~ReviewDialog() { charts_->ReleaseHistory(); }

// A processor whose history or signatures cannot be read is left out and the loop goes on, so the
// others can still be shown. One reason is kept, the last one met, and Refresh shows it for as
// long as this load is in use.
void ReviewDialog::Load() {
  charts_->ReleaseHistory();  // its history is about to go
  loaded_.clear();
  std::string failure;
  const std::vector<Processor> processors = services_.store.Processors().All();
  if (!services_.store.Error().empty()) failure = services_.store.Error();
  for (const Processor& p : processors) {
    HistoryLoad history = LoadHistory(services_.store, p);
    if (!history.history) {
      failure = history.error;
      continue;
    }
    ReviewLoad review = LoadReview(services_.store, *history.history);
    if (!review.error.empty()) {
      failure = review.error;
      continue;
    }
    loaded_.push_back({std::move(*history.history), std::move(review)});
  }
  loadError_ = failure.empty() ? QString() : QStringLiteral("No se pudo leer el registro: %1").arg(Q(failure));
}

// The result can be empty even with a processor selected: the box is filled once, in the
// constructor, while a later Load may fail to read that processor.
std::vector<std::size_t> ReviewDialog::Chosen() const {
  const RecordId id = processor_->currentData().toLongLong();
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < loaded_.size(); ++i) {
    if (id == 0 || loaded_[i].history.processor.id == id) out.push_back(i);
  }
  return out;
}

std::pair<QDate, QDate> ReviewDialog::DefaultPeriod() const {
  const QDate today = QDate::fromString(Q(services_.clock.Today()), Qt::ISODate);
  std::string start;
  for (std::size_t i : Chosen()) {
    const Loaded& l = loaded_[i];
    const std::string from =
        PendingFor(l.history, l.review.signatures, l.review.changes, services_.clock.Today()).fromDay;
    // ISO days order as text just as they do as dates: "2026-09-30" comes before "2026-10-01". An
    // empty day means nothing is pending for that processor and must not win as the smallest.
    if (!from.empty() && (start.empty() || from < start)) start = from;
  }
  const QDate first = QDate::fromString(Q(start), Qt::ISODate);
  if (first.isValid()) {
    // The last day is found by stepping a month on from the 1st and a day back. With today
    // 2026-11-20, a start of 2026-10-12 gives 12 to 31 October. A start of 2026-11-03 ends on 30
    // November, which is not yet past, so MonthBefore decides. With nothing pending, start is
    // empty and its date invalid, which also falls through to MonthBefore.
    const QDate monthEnd = QDate(first.year(), first.month(), 1).addMonths(1).addDays(-1);
    if (monthEnd < today) return {first, monthEnd};
  }
  return MonthBefore(today);
}

void ReviewDialog::Refresh() {
  items_->clear();
  // With unusable dates the list stays empty, signing is off and the charts keep what they last
  // showed. Equal dates pass: a period may be a single day.
  const bool typedWrong = from_->Refused() || to_->Refused();
  const bool reversed = to_->date() < from_->date();
  if (typedWrong || reversed) {
    error_->setText(typedWrong ? QStringLiteral("Lo escrito no es una fecha: escriba día/mes/año, por ejemplo 01/11/2026.")
                               : QStringLiteral("El último día es anterior al primero: corrija las fechas."));
    error_->show();
    sign_->setEnabled(false);
    return;
  }
  error_->setText(loadError_);  // what could not be read stays said
  error_->setVisible(!loadError_.isEmpty());
  // One readable processor among those chosen is enough to enable signing, even while a load error
  // is displayed.
  sign_->setEnabled(!Chosen().empty());
  const std::string from = Iso(from_->date());
  const std::string to = Iso(to_->date());
  const std::string today = services_.clock.Today();
  for (std::size_t i : Chosen()) {
    const Loaded& l = loaded_[i];
    const PendingReview period = PeriodReview(l.history, l.review.signatures, l.review.changes, from, to, today);
    // Position i is captured by value and stored in each item, which is how a click on any line
    // finds its charts.
    const auto add = [this, i](int depth, const std::string& text) {
      // The processor's head, its items, and under an item the rows it names.
      const QString mark = depth == 0 ? QString() : depth == 1 ? QStringLiteral("• ") : QStringLiteral("      ◦ ");
      auto* item = new QListWidgetItem(mark + Q(text), items_);
      item->setData(kProcessorRole, qulonglong(i));
      if (depth == 0) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      // rfind searching from position 0 is a test for how the text begins, so the phrase further
      // inside a line does not colour it.
      if (text.rfind(kChangedAfterSigning, 0) == 0) item->setForeground(QColor(170, 0, 0));
    };
    add(0, PendingHeadLine(l.history, period));
    for (const SignatureReview* r : SignaturesOfPeriod(l.review.reviews, from_->date(), to_->date())) {
      add(1, "ya firmado: " + SignatureLine(r->signature));
    }
    for (const ReviewLine& line : PendingLines(l.history, period)) add(line.depth, line.text);
  }
  const std::vector<std::size_t> chosen = Chosen();
  if (chosen.empty()) {
    charts_->SetHistory(nullptr, from_->date(), to_->date());
    chartsTitle_->setText(QStringLiteral("El registro no tiene ninguna procesadora."));
    return;
  }
  // The processor charted before while it is still chosen, else the first.
  const bool kept = std::find(chosen.begin(), chosen.end(), charted_) != chosen.end();
  // charted_ starts at 0. If the dialog opens on the processor at position 2, Chosen holds just 2,
  // so 0 is not kept and 2 is charted.
  ShowChartsOf(kept ? charted_ : chosen.front());
  // Its head line chosen, so that the list says whose charts they are.
  for (int row = 0; row < items_->count(); ++row) {
    if (items_->item(row)->data(kProcessorRole).toULongLong() == charted_) {
      // This fires currentItemChanged, which charts the same position again without harm. The
      // direct call above is still needed, because the first Refresh runs before that signal is
      // connected.
      items_->setCurrentRow(row);
      break;
    }
  }
}

void ReviewDialog::ShowChartsOf(std::size_t loaded) {
  if (loaded >= loaded_.size()) return;
  charted_ = loaded;
  // The charts receive a pointer to the element inside loaded_, so the vector must not change
  // until ReleaseHistory or another SetHistory.
  charts_->SetHistory(&loaded_[loaded].history, from_->date(), to_->date());
  chartsTitle_->setText(QStringLiteral("Gráficas de %1, del %2 al %3")
                            .arg(Q(loaded_[loaded].history.processor.name), ReportDay(from_->date()),
                                 ReportDay(to_->date())));
}

// The counts come from the same PeriodReview call as the list, added up over the chosen
// processors, so the signing dialog states what the list shows.
QString ReviewDialog::SigningSummary() const {
  const std::string from = Iso(from_->date());
  const std::string to = Iso(to_->date());
  int strips = 0;
  int without = 0;
  for (std::size_t i : Chosen()) {
    const Loaded& l = loaded_[i];
    const PendingReview period =
        PeriodReview(l.history, l.review.signatures, l.review.changes, from, to, services_.clock.Today());
    strips += static_cast<int>(period.strips.size());
    without += period.withoutAction;
  }
  const QString who = processor_->currentData().toLongLong() == 0
                          ? QStringLiteral("todas las procesadoras con tiras en el periodo")
                          : processor_->currentText();
  // The first arg fills %1 to %3 and each later one the lowest place left. Two processors with 20
  // and 1 strips, one of them without action, read "21 tiras, 1 sin acción registrada".
  return QStringLiteral("Se firma %1, del %2 al %3, en un paso: %4 %5, %6 sin acción registrada.")
      .arg(who, ReportDay(from_->date()), ReportDay(to_->date()))
      .arg(strips)
      .arg(strips == 1 ? QStringLiteral("tira") : QStringLiteral("tiras"))
      .arg(without);
}

void ReviewDialog::Sign() {
  SigningRequest request;
  const RecordId id = processor_->currentData().toLongLong();
  // For all processors the request's list stays empty rather than naming each one.
  if (id != 0) request.processors.push_back(id);
  request.fromDay = Iso(from_->date());
  request.toDay = Iso(to_->date());
  request.login = services_.login;
  request.today = services_.clock.Today();
  SignDialog ask(SigningSummary(), this);
  // The period and processors are fixed before the loop; only the name, meaning and comment are
  // read again on each try. The same dialog object is run again after a refusal, so what was typed
  // is still there.
  while (ask.exec() == QDialog::Accepted) {
    request.name = ask.Name();
    request.meaning = ask.Meaning();
    request.comment = ask.Comment();
    const SigningOutcome outcome = SignPeriod(services_.store, request);
    if (!outcome.write) {
      ask.ShowError(Sentence(outcome.write.reason) + QStringLiteral(" No se ha guardado ninguna firma."));
      continue;
    }
    signed_ = true;
    // The names are collected for the result lines, because the stored and overlapped signatures
    // carry only a processor id. This has to come before Load, which replaces loaded_.
    std::map<RecordId, std::string> names;
    for (const Loaded& l : loaded_) names[l.history.processor.id] = l.history.processor.name;
    QStringList said;
    for (const SignatureRecord& s : outcome.stored) said << Q(SignedLine(names[s.processorId], s));
    for (const SignatureRecord& e : outcome.overlapped) said << Q(OverlapLine(names[e.processorId], e));
    for (const std::string& name : outcome.withoutStrips) said << Q(WithoutStripsLine(name));
    done_->setText(said.join(QLatin1Char('\n')));
    done_->show();
    // Load brings in the new signature, and Refresh then replaces the list items and chart pointer
    // that belonged to the former loaded_.
    Load();
    Refresh();
    return;
  }
}

}  // namespace densilab
