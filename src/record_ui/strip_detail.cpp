#include "record_ui/strip_detail.h"

#include "control/method_texts.h"
#include "record_report/shown_time.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>


namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Drawn again at once: a selectable label draws its text by a document of
// its own, in a row of an odd height a pixel apart from the plain label's.
void MakeSelectable(QLabel& label) {
  label.setTextInteractionFlags(Qt::TextSelectableByMouse);
  label.update();
}

struct MethodRow {
  const char* caption;
  std::optional<MethodResult> fields;
};

}  // namespace

StripDetail::StripDetail(QWidget* parent) : QWidget(parent), plot_(devicePixelRatioF()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);  // the readings, results and curve fit a 768-pixel screen
  layout->setSpacing(4);
  title_ = new QLabel(QStringLiteral("Ninguna tira elegida"), this);
  title_->setObjectName(QStringLiteral("stripTitle"));
  layout->addWidget(title_);
  exclusion_ = new QLabel(this);
  exclusion_->setObjectName(QStringLiteral("apartada"));
  exclusion_->setStyleSheet(QStringLiteral("color: #606060; font-weight: bold"));
  exclusion_->setWordWrap(true);
  exclusion_->hide();
  layout->addWidget(exclusion_);
  // Across the whole width, so the causes take few lines.
  causesLabel_ = new QLabel(this);
  causesLabel_->setObjectName(QStringLiteral("causas"));
  causesLabel_->setStyleSheet(QStringLiteral("color: #7a4a00"));
  causesLabel_->setWordWrap(true);
  causesLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  causesLabel_->hide();
  layout->addWidget(causesLabel_);

  QWidget* logBox = CreateLogBox();
  auto* row = new QHBoxLayout;
  row->addWidget(CreateReadingsBox());
  QGroupBox* resultsBox = CreateResultsBox();
  // The log's part beside the readings, under the results: the curve keeps
  // its size.
  auto* side = new QVBoxLayout;
  side->addWidget(resultsBox);
  side->addWidget(logBox, 1);
  row->addLayout(side);
  layout->addLayout(row);

  layout->addWidget(plot_.NewArea(this));
  layout->addStretch();
}

// The operator's field, a child destroyed after this class's members, would
// say its editing finished as it loses the focus on the way out, and the
// save would run on what is gone.
StripDetail::~StripDetail() { QObject::disconnect(operator_, nullptr, this, nullptr); }

// The log's part of the strip: who read it and what was done about it.
QWidget* StripDetail::CreateLogBox() {
  auto* logBox = new QWidget(this);
  auto* form = new QFormLayout(logBox);
  form->setContentsMargins(2, 0, 0, 0);
  form->setVerticalSpacing(3);
  operator_ = new QLineEdit(logBox);
  operator_->setObjectName(QStringLiteral("operador"));
  operator_->setPlaceholderText(QStringLiteral("iniciales de quien leyó la tira"));
  form->addRow(QStringLiteral("Operador"), operator_);
  note_ = new QPlainTextEdit(logBox);
  note_->setObjectName(QStringLiteral("nota"));
  note_->setPlaceholderText(QStringLiteral("qué se hizo: la acción correctiva"));
  note_->setTabChangesFocus(true);
  note_->setFixedHeight(note_->fontMetrics().height() * 2 + 12);
  note_->installEventFilter(this);
  form->addRow(QStringLiteral("Nota"), note_);
  auto* buttons = new QHBoxLayout;
  saveNote_ = new QPushButton(QStringLiteral("Guardar nota"), logBox);
  saveNote_->setObjectName(QStringLiteral("guardarNota"));
  useCauses_ = new QPushButton(QStringLiteral("Usar causas"), logBox);
  useCauses_->setObjectName(QStringLiteral("usarCausas"));
  useCauses_->setToolTip(QStringLiteral("Pone las posibles causas en la nota, para revisarlas y editarlas"));
  useCauses_->setEnabled(false);
  exclude_ = new QPushButton(QStringLiteral("Apartar…"), logBox);
  exclude_->setObjectName(QStringLiteral("apartar"));
  exclude_->setToolTip(QStringLiteral("La tira se guarda y se ve, pero no cuenta para el control"));
  restore_ = new QPushButton(QStringLiteral("Recuperar"), logBox);
  restore_->setObjectName(QStringLiteral("recuperar"));
  buttons->addWidget(saveNote_);
  buttons->addWidget(useCauses_);
  buttons->addStretch();
  buttons->addWidget(exclude_);
  buttons->addWidget(restore_);
  form->addRow(buttons);
  editError_ = new QLabel(logBox);
  editError_->setObjectName(QStringLiteral("errorNota"));
  editError_->setStyleSheet(QStringLiteral("color: #b00000"));
  editError_->setWordWrap(true);
  editError_->hide();
  form->addRow(editError_);
  connect(saveNote_, &QPushButton::clicked, this, [this] { SaveEdits(); });
  connect(useCauses_, &QPushButton::clicked, this, &StripDetail::UseCauses);
  connect(operator_, &QLineEdit::editingFinished, this, [this] { SaveEdits(); });
  connect(exclude_, &QPushButton::clicked, this, [this] {
    if (shown_) emit excludeRequested(shown_->id);
  });
  connect(restore_, &QPushButton::clicked, this, [this] {
    if (shown_) emit restoreRequested(shown_->id);
  });

  return logBox;
}

// The 21 readings in two columns, selectable.
QGroupBox* StripDetail::CreateReadingsBox() {
  auto* readingsBox = new QGroupBox(QStringLiteral("Lecturas"), this);
  auto* readingsGrid = new QGridLayout(readingsBox);
  for (int r = 1; r <= ReadingTable::kRows; ++r) {
    const int column = r <= 11 ? 0 : 2;
    const int line = r <= 11 ? r - 1 : r - 12;
    readingsGrid->addWidget(new QLabel(Q(ReadingTable::StepCaption(r)), readingsBox), line, column);
    auto* value = new QLabel(QStringLiteral("-"), readingsBox);
    value->setObjectName(QStringLiteral("lectura(%1)").arg(r));
    readingsGrid->addWidget(value, line, column + 1);
    readings_[static_cast<std::size_t>(r - 1)] = value;
  }
  return readingsBox;
}

// The six methods' results as the Densilab window lays them out.
QGroupBox* StripDetail::CreateResultsBox() {
  auto* resultsBox = new QGroupBox(QStringLiteral("Métodos"), this);
  auto* grid = new QGridLayout(resultsBox);
  grid->addWidget(new QLabel(QStringLiteral("Paso"), resultsBox), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("I V"), resultsBox), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("I C"), resultsBox), 0, 3);
  const MethodRow rows[] = {{"<1<", kMethod1},         {"0.45-2.20", kMethod2},
                            {"IC=IV+4", kMethod4},     {"D2.0 - D1.0", kMethod6},
                            {"D2.2 - D1.2", kMethod5}, {"Grad.med.", std::nullopt}};
  int line = 1;
  for (const MethodRow& m : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(m.caption), resultsBox), line, 0);
    const auto place = [&](ResultField field, int column) {
      auto* label = new QLabel(QStringLiteral("0"), resultsBox);
      label->setObjectName(QString::fromUtf8(FieldName(field).data(), qsizetype(FieldName(field).size())));
      grid->addWidget(label, line, column);
      results_labels_[static_cast<std::size_t>(field)] = label;
    };
    if (m.fields) {
      place(m.fields->paso, 1);
      place(m.fields->iv, 2);
      place(m.fields->ic, 3);
    } else {
      place(ResultField::Ic3, 3);
    }
    ++line;
  }
  return resultsBox;
}


// The readings and results are made selectable once the detail's first frame
// is on the screen, or the pointer comes over it before that: a selectable
// label keeps a text document of its own, made, laid out and painted, where
// a plain one of the same size draws its text; some forty of them were a
// tenth of the window's first paint.
void StripDetail::MakeValuesSelectable() {
  if (valuesSelectable_) return;
  valuesSelectable_ = true;
  for (QLabel* value : readings_) MakeSelectable(*value);
  for (QLabel* value : results_labels_) {
    if (value != nullptr) MakeSelectable(*value);
  }
}

void StripDetail::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // On a timer rather than queued: after all the frame itself queued.
  if (!valuesSelectable_) QTimer::singleShot(1, this, &StripDetail::MakeValuesSelectable);
}

void StripDetail::enterEvent(QEnterEvent* event) {
  MakeValuesSelectable();
  QWidget::enterEvent(event);
}

bool StripDetail::eventFilter(QObject* watched, QEvent* event) {
  if (watched == note_ && event->type() == QEvent::FocusOut) SaveEdits();
  return QWidget::eventFilter(watched, event);
}

// An ordinary edit of the note, stored as any other (and undone with Ctrl+Z).
void StripDetail::UseCauses() {
  if (!shown_ || causes_.Empty()) return;
  QTextCursor cursor(note_->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(Q(NoteWithCauses(note_->toPlainText().toStdString(), causes_)));
  note_->setTextCursor(cursor);
  note_->setFocus();
}

bool StripDetail::HasUnsavedEdits() const {
  return shown_ && (note_->toPlainText().toStdString() != savedNote_ ||
                    operator_->text().toStdString() != savedOperator_);
}

bool StripDetail::SaveEdits() {
  if (!HasUnsavedEdits() || !saver_) return true;
  const std::string note = note_->toPlainText().toStdString();
  const std::string who = operator_->text().toStdString();
  const std::string refusal = saver_(*shown_, note, who);
  if (!refusal.empty()) {
    editError_->setText(QStringLiteral("No se ha guardado: %1. El texto sigue aquí.").arg(Q(refusal)));
    editError_->show();
    return false;
  }
  savedNote_ = note;
  savedOperator_ = who;
  shown_->note = note;
  shown_->operatorName = who;
  editError_->hide();
  return true;
}

void StripDetail::Show(const StripRecord* strip, LikelyCauses causes) {
  plot_.Clear();
  // The same strip again (a reload) keeps what was typed and not yet stored.
  const bool keepEdits = strip && shown_ && shown_->id == strip->id && HasUnsavedEdits();
  if (strip) {
    shown_ = *strip;
  } else {
    shown_.reset();
  }
  savedNote_ = strip ? strip->note : std::string();
  savedOperator_ = strip ? strip->operatorName : std::string();
  if (!keepEdits) {
    note_->setPlainText(Q(savedNote_));
    operator_->setText(Q(savedOperator_));
    editError_->hide();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{note_, operator_, saveNote_}) w->setEnabled(strip != nullptr);
  exclude_->setVisible(strip && !strip->Excluded());
  restore_->setVisible(strip && strip->Excluded());
  exclusion_->setVisible(strip && strip->Excluded());
  causes_ = strip ? std::move(causes) : LikelyCauses{};
  causesLabel_->setVisible(causes_.needed);
  causesLabel_->setText(causes_.needed ? Q(CausesText(causes_)) : QString());
  useCauses_->setEnabled(!causes_.Empty());
  if (strip && strip->Excluded()) {
    exclusion_->setText(QStringLiteral("Apartada: %1. No cuenta para el control.").arg(Q(strip->exclusion)));
  }
  if (strip == nullptr) {
    title_->setText(QStringLiteral("Ninguna tira elegida"));
    for (QLabel* label : readings_) label->setText(QStringLiteral("-"));
  } else {
    const QString time = ShownTime(strip->takenAt);
    title_->setText(QStringLiteral("Tira %1: %2, %3").arg(strip->id).arg(time, Q(strip->sourceFile)));
    for (int r = 1; r <= ReadingTable::kRows; ++r) {
      plot_.Table().SetReading(r, strip->readings[static_cast<std::size_t>(r - 1)]);
      readings_[static_cast<std::size_t>(r - 1)]->setText(Q(plot_.Table().Reading(r)));
    }
    plot_.DrawAndCalculate();
  }
  for (std::size_t i = 0; i < kResultFieldCount; ++i) {
    const std::string& text = plot_.Results().Text(static_cast<ResultField>(i));
    // The gradient as the table and the report show it.
    results_labels_[i]->setText(Q(static_cast<ResultField>(i) == ResultField::Ic3 ? AverageGradientText(text) : text));
  }
}

}  // namespace densilab
