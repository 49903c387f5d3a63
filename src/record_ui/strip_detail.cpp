#include "record_ui/strip_detail.h"
#include "record_report/shown_time.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>


namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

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

  auto* row = new QHBoxLayout;
  auto* readingsBox = new QGroupBox(QStringLiteral("Lecturas"), this);
  auto* readingsGrid = new QGridLayout(readingsBox);
  for (int r = 1; r <= ReadingTable::kRows; ++r) {
    const int column = r <= 11 ? 0 : 2;
    const int line = r <= 11 ? r - 1 : r - 12;
    readingsGrid->addWidget(new QLabel(Q(ReadingTable::StepCaption(r)), readingsBox), line, column);
    auto* value = new QLabel(QStringLiteral("-"), readingsBox);
    value->setObjectName(QStringLiteral("lectura(%1)").arg(r));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readingsGrid->addWidget(value, line, column + 1);
    readings_[static_cast<std::size_t>(r - 1)] = value;
  }
  row->addWidget(readingsBox);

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
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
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
  row->addWidget(resultsBox);
  layout->addLayout(row);

  layout->addWidget(plot_.NewArea(this));
  layout->addStretch();
}

StripDetail::~StripDetail() = default;

void StripDetail::Show(const StripRecord* strip) {
  plot_.Clear();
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
    results_labels_[i]->setText(Q(plot_.Results().Text(static_cast<ResultField>(i))));
  }
}

}  // namespace densilab
