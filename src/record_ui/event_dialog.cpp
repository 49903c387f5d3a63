/*
 * Edits one event, with two extra lists of strips when its kind is a film crossover. Changes of
 * kind, time or ticks run Update, which shows or hides the crossover part and words the plan the
 * ticks give. Plan is the one place where the widgets become a crossover, so the preview and the
 * check made on confirming follow the same rules. Check writes result_ only when the event can be
 * accepted.
 */
#include "record_ui/event_dialog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "record_ui/dialog_parts.h"
#include "record_report/shown_time.h"
#include <map>

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The kinds offered, in the order shown. A kind left out here cannot be chosen, and an event that
// has it opens with no kind selected.
constexpr EventKind kKinds[] = {EventKind::ChemistryRefill, EventKind::NewChemistry, EventKind::NewFilm,
                                EventKind::FilmCrossover,   EventKind::Maintenance,  EventKind::Other};

QListWidget* StripList(const ProcessorHistory& history, const std::vector<RecordId>& ticked, QWidget* parent,
                       const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (const StripRecord& s : history.strips) {
    auto* item = new QListWidgetItem(QStringLiteral("%1  %2  %3")
                                         .arg(s.id)
                                         .arg(ShownTime(s.takenAt),
                                              Q(s.sourceFile)),
                                     list);
    // Ticked reads the id back from here, so the item's text can change freely.
    item->setData(Qt::UserRole, static_cast<qlonglong>(s.id));
    item->setData(kStripTimeRole, ShownTime(s.takenAt));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool tick = std::find(ticked.begin(), ticked.end(), s.id) != ticked.end();
    item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
  }
  ScrollToTickedWhenShown(list);
  return list;
}

// Goes through hidden items as well, so a strip ticked and then filtered out by date still counts.
// The ids come in list order, which is that of history.strips.
std::vector<RecordId> Ticked(const QListWidget* list) {
  std::vector<RecordId> ids;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->checkState() == Qt::Checked) ids.push_back(list->item(i)->data(Qt::UserRole).toLongLong());
  }
  return ids;
}

}  // namespace

// `history` is kept by reference and read at each Update, so it must outlive the dialog; the event
// is copied.
EventDialog::EventDialog(const ProcessorHistory& history, const EventRecord& event, QWidget* parent)
    : QDialog(parent), history_(history), result_(event) {
  setWindowTitle(event.id == 0 ? QStringLiteral("Nuevo suceso") : QStringLiteral("Suceso"));
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  time_ = new QDateTimeEdit(this);
  time_->setObjectName(QStringLiteral("fecha"));
  time_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  time_->setCalendarPopup(true);
  // An event without a time starts at the present moment.
  time_->setDateTime(event.at.empty() ? QDateTime::currentDateTime()
                                      : QDateTime::fromString(Q(event.at), Qt::ISODate));
  form->addRow(QStringLiteral("Fecha y hora"), time_);
  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("tipo"));
  for (EventKind k : kKinds) kind_->addItem(QString::fromUtf8(EventKindText(k)), static_cast<int>(k));
  kind_->setCurrentIndex(kind_->findData(static_cast<int>(event.kind)));
  form->addRow(QStringLiteral("Tipo"), kind_);
  text_ = new QLineEdit(Q(event.text), this);
  text_->setObjectName(QStringLiteral("texto"));
  form->addRow(QStringLiteral("Texto"), text_);
  layout->addLayout(form);

  crossover_ = new QWidget(this);
  auto* batches = new QHBoxLayout(crossover_);
  // The saved pairs are split into ticks for the two lists. Who was paired with whom is not kept;
  // Plan works the pairs out again.
  std::vector<RecordId> olds, news;
  for (const auto& [o, n] : event.crossoverPairs) {
    olds.push_back(o);
    news.push_back(n);
  }
  auto* oldColumn = new QVBoxLayout;
  oldColumn->addWidget(new QLabel(QStringLiteral("Lote antiguo"), crossover_));
  old_ = StripList(history, olds, crossover_, "loteAntiguo");
  AddStripFilter(old_, oldColumn, crossover_);
  oldColumn->addWidget(old_);
  auto* newColumn = new QVBoxLayout;
  newColumn->addWidget(new QLabel(QStringLiteral("Lote nuevo"), crossover_));
  new_ = StripList(history, news, crossover_, "loteNuevo");
  AddStripFilter(new_, newColumn, crossover_);
  newColumn->addWidget(new_);
  batches->addLayout(oldColumn);
  batches->addLayout(newColumn);
  layout->addWidget(crossover_);
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("desplazamiento"));
  preview_->setWordWrap(true);
  layout->addWidget(preview_);
  error_ = AddErrorLine(this, layout);
  AddConfirmButtons(this, layout, QStringLiteral("Guardar"), [this] { Check(); });
  // Connected after the lists are filled, so setting the first ticks does not run Update once per
  // strip on a half-built dialog. The call at the end makes up for it.
  connect(kind_, &QComboBox::currentIndexChanged, this, &EventDialog::Update);
  connect(time_, &QDateTimeEdit::dateTimeChanged, this, &EventDialog::Update);
  connect(old_, &QListWidget::itemChanged, this, &EventDialog::Update);
  connect(new_, &QListWidget::itemChanged, this, &EventDialog::Update);
  Update();
}

// Only the day is passed on, so changing the hour alone leaves the plan the same.
CrossoverPlan EventDialog::Plan() const {
  return PlanCrossover(history_, time_->date().toString(Qt::ISODate).toStdString(), Ticked(old_), Ticked(new_));
}

QString EventDialog::Preview() const { return preview_->text(); }

void EventDialog::Update() {
  const bool crossover = kind_->currentData().toInt() == static_cast<int>(EventKind::FilmCrossover);
  // Hiding the lists keeps their ticks, so going to another kind and back loses nothing.
  crossover_->setVisible(crossover);
  preview_->setVisible(crossover);
  if (!crossover) return;
  const CrossoverPlan plan = Plan();
  // A refused plan has to return here, as the text below reads plan.period, which is relied on
  // only when there is no refusal.
  if (!plan.refusal.empty()) {
    preview_->setText(QStringLiteral("Cruce no válido: %1.").arg(Q(plan.refusal)));
    return;
  }
  const auto text = [](Thousandths t) { return Q(SignedThousandthsText(t, 3)); };
  preview_->setText(QStringLiteral("%1 parejas; desplaza la referencia %2 desde el %3: base+velo %4, IV %5, IC %6.")
                        .arg(plan.pairs.size())
                        .arg(history_.BaselineNumber(plan.period->record.id))
                        .arg(time_->date().toString(Qt::ISODate), text(plan.shift.fog), text(plan.shift.speed),
                             text(plan.shift.contrast)));
}

void EventDialog::Check() {
  // Copying result_ keeps the event's id and whatever else has no field in the dialog.
  EventRecord e = result_;
  // Seconds are written as 00 to match the minutes shown: 08:15:42 on 2026-11-05 is saved as
  // "2026-11-05T08:15:00".
  e.at = time_->dateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:00")).toStdString();
  e.kind = static_cast<EventKind>(kind_->currentData().toInt());
  e.text = text_->text().toStdString();
  // Cleared for every kind, so an event changed from a crossover to something else does not keep
  // its old pairs.
  e.crossoverPairs.clear();
  if (e.kind == EventKind::FilmCrossover) {
    // Planned afresh from the widgets, since the preview holds only text. A refusal leaves result_
    // untouched and the dialog open.
    const CrossoverPlan plan = Plan();
    if (!plan.refusal.empty()) {
      error_->setText(QStringLiteral("Cruce no válido: %1.").arg(Q(plan.refusal)));
      error_->show();
      return;
    }
    // What is stored is the pairs the plan made, not the raw ticks.
    e.crossoverPairs = plan.pairs;
  }
  result_ = e;
  accept();
}

}  // namespace densilab
