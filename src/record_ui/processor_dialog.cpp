/*
 * Builds the form that edits one processor and turns what was typed back into a processor record.
 * The constructor fills the boxes from the record it is given, walking small tables for the
 * density settings, run rules and weekdays; the check behind OK walks the same indexes to read
 * them back. That check works on a copy and stops at the first refusal, so the stored result
 * changes only when everything has passed, just before the dialog accepts. The format of numbers
 * is checked here, while the final word on the whole record belongs to the shared settings rule.
 */
#include "record_ui/processor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "control/record_input.h"
#include "control/settings_check.h"
#include "record_ui/dialog_parts.h"
#include "record_ui/file_picker.h"

namespace densilab {
namespace {

// Ties a setting's object name and label to the member it edits. The pointer to member lets the
// constructor and Check read and write each setting through one loop, so a box cannot be filled
// from one setting and saved to another.
struct SettingField {
  const char* name;
  const char* label;
  Thousandths ControlSettings::*value;
};
// The index here is also the index in settings_, which holds six boxes: the loops run over
// settings_, so the table needs an entry for each box, and a new setting means growing both.
constexpr SettingField kSettings[] = {
    {"speedTarget", "Densidad del paso de velocidad", &ControlSettings::speedTarget},
    {"highTarget", "Densidad del paso alto (sin pasarla)", &ControlSettings::highTarget},
    {"lowTarget", "Densidad del paso bajo (sin quedar por debajo)", &ControlSettings::lowTarget},
    {"warningLimit", "Límite de atención (±)", &ControlSettings::warningLimit},
    {"actionLimit", "Límite de fuera de control (±)", &ControlSettings::actionLimit},
    {"fogLimit", "Límite de base+velo (por encima)", &ControlSettings::fogLimit},
};

// The run rules, in the order of ControlSettings::runRules.
constexpr const char* kRunRules[] = {
    "1: 4 seguidas en aumento, o en descenso",
    "2: 7 seguidas al mismo lado del centro",
    "3: 2 de 3 seguidas más allá del límite de atención, del mismo lado",
    "4: 6 seguidas en aumento, o en descenso",
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// result_ begins as a full copy, so whatever the form has no box for, such as the id, comes back
// unchanged.
ProcessorDialog::ProcessorDialog(const Processor& processor, FilePicker& picker, QWidget* parent)
    : QDialog(parent), result_(processor) {
  // An id of 0 marks a processor not yet in the record; here it changes only the title.
  setWindowTitle(processor.id == 0 ? QStringLiteral("Nueva procesadora") : QStringLiteral("Procesadora"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Makes a labelled text box and adds its row at once, so the order of the calls below is the
  // order of the rows on the form.
  const auto field = [&](const char* name, const QString& label, const std::string& text) {
    auto* edit = new QLineEdit(Q(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    // Wide enough for a place, a chemistry's name or the port's hint.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 44);
    form->addRow(label, edit);
    return edit;
  };
  name_ = field("name", QStringLiteral("Nombre"), processor.name);
  location_ = field("location", QStringLiteral("Ubicación"), processor.location);
  film_ = field("film", QStringLiteral("Película"), processor.film);
  chemistry_ = field("chemistry", QStringLiteral("Química"), processor.chemistry);
  notes_ = field("notes", QStringLiteral("Notas"), processor.notes);
  for (std::size_t i = 0; i < settings_.size(); ++i) {
    settings_[i] = field(kSettings[i].name, QString::fromUtf8(kSettings[i].label),
                         ThousandthsToText(processor.settings.*kSettings[i].value, 3));
  }
  // The run rules in force, each its own line: the texts are long.
  auto* rulesColumn = new QVBoxLayout;
  // Names count from 1 and the array from 0: the box "regla1" shows and sets runRules[0].
  for (std::size_t r = 0; r < runRules_.size(); ++r) {
    runRules_[r] = new QCheckBox(QString::fromUtf8(kRunRules[r]), this);
    runRules_[r]->setObjectName(QStringLiteral("regla%1").arg(r + 1));
    runRules_[r]->setChecked(processor.settings.runRules[r]);
    rulesColumn->addWidget(runRules_[r]);
  }
  form->addRow(QStringLiteral("Reglas de tendencia"), rulesColumn);
  // The days it needs a strip.
  auto* daysRow = new QHBoxLayout;
  static const char* const kDays[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
  // Index 0 is Monday, in the labels as in the record, so "dia1" is "lun" and "dia7" is "dom".
  for (std::size_t d = 0; d < workingDays_.size(); ++d) {
    workingDays_[d] = new QCheckBox(QString::fromUtf8(kDays[d]), this);
    workingDays_[d]->setObjectName(QStringLiteral("dia%1").arg(d + 1));
    workingDays_[d]->setChecked(processor.workingDays.days[d]);
    daysRow->addWidget(workingDays_[d]);
  }
  daysRow->addStretch();
  form->addRow(QStringLiteral("Días de trabajo"), daysRow);
  // The densitometer on its serial port, and where its strips are saved.
  port_ = field("serialPort", QStringLiteral("Puerto del densitómetro"), processor.serial.port);
  port_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0 (vacío: lecturas a mano)"));
  baud_ = field("serialBaud", QStringLiteral("Velocidad (baudios)"), std::to_string(processor.serial.baud));
  // Makes a drop-down list whose shown texts and stored values are parallel lists, matched by
  // position. The record keeps the value and not the label: choosing "par" stores "even", so a
  // label can be reworded without touching saved records.
  const auto choice = [&](const char* name, const QString& label, const QStringList& shown,
                          const QStringList& values, const QString& current) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    for (qsizetype i = 0; i < shown.size(); ++i) box->addItem(shown[i], values[i]);
    // findData gives -1 for a value that is not listed; raised to 0, it selects the first choice
    // instead of leaving the box empty.
    box->setCurrentIndex(std::max(0, box->findData(current)));
    form->addRow(label, box);
    return box;
  };
  dataBits_ = choice("serialDataBits", QStringLiteral("Bits de datos"), {"7", "8"}, {"7", "8"},
                     QString::number(processor.serial.dataBits));
  parity_ = choice("serialParity", QStringLiteral("Paridad"),
                   {QStringLiteral("espacio"), QStringLiteral("ninguna"), QStringLiteral("par"),
                    QStringLiteral("impar"), QStringLiteral("marca")},
                   {"space", "none", "even", "odd", "mark"}, Q(processor.serial.parity));
  stopBits_ = choice("serialStopBits", QStringLiteral("Bits de parada"), {"1", "2"}, {"1", "2"},
                     QString::number(processor.serial.stopBits));
  // The folder beside its own "Examinar…" button, on the same row.
  auto* folderRow = new QHBoxLayout;
  // Built by hand rather than with the field helper, because its row also holds the button.
  stripFolder_ = new QLineEdit(Q(processor.stripFolder), this);
  stripFolder_->setObjectName(QStringLiteral("stripFolder"));
  browse_ = new QPushButton(QStringLiteral("Examinar…"), this);
  browse_->setObjectName(QStringLiteral("examinar"));
  folderRow->addWidget(stripFolder_, 1);
  folderRow->addWidget(browse_);
  form->addRow(QStringLiteral("Carpeta de las tiras leídas"), folderRow);
  // The picker is held by reference, so it must live as long as this button can be clicked. When
  // it returns no folder, the text already in the box stays.
  connect(browse_, &QPushButton::clicked, this, [this, &picker] {
    if (const auto folder = picker.Folder(this, QStringLiteral("Carpeta de las tiras"))) {
      stripFolder_->setText(Q(*folder));
    }
  });
  layout->addLayout(form);
  error_ = AddErrorLine(this, layout);
  AddConfirmButtons(this, layout, QStringLiteral("Aceptar"), [this] { Check(); });
}

// Used by Check and by callers outside; it leaves the boxes and result_ as they are.
void ProcessorDialog::ShowError(const QString& text) {
  error_->setText(text);
  error_->show();
}

void ProcessorDialog::Check() {
  // Works on a copy: an early return below leaves result_ as it was, even when some fields have
  // already been read.
  Processor p = result_;
  p.name = name_->text().trimmed().toStdString();
  p.location = location_->text().toStdString();
  p.film = film_->text().toStdString();
  p.chemistry = chemistry_->text().toStdString();
  p.notes = notes_->text().toStdString();
  for (std::size_t i = 0; i < settings_.size(); ++i) {
    // An empty value means the text was refused. The focus goes to that box and the message
    // carries its label, so the user sees which of the six to correct.
    const auto value = ParseDensitySetting(settings_[i]->text().toStdString());
    if (!value) {
      settings_[i]->setFocus();
      return ShowError(QStringLiteral("%1: escriba una densidad de 0.001 a 9.999 (por ejemplo 1.20).")
                           .arg(QString::fromUtf8(kSettings[i].label)));
    }
    p.settings.*kSettings[i].value = *value;
  }
  // toInt clears the flag for empty text, for letters and for numbers out of int's range, so the
  // limits are tested only on a real number. Both ends are allowed: 50 and 4000000 pass, 49 does
  // not.
  bool baudOk = false;
  const int baud = baud_->text().trimmed().toInt(&baudOk);
  if (!baudOk || baud < 50 || baud > 4000000) {
    baud_->setFocus();
    return ShowError(QStringLiteral("Velocidad: escriba los baudios del densitómetro (por ejemplo 1200)."));
  }
  p.serial.port = port_->text().trimmed().toStdString();
  p.serial.baud = baud;
  // Reads the value stored with the choice, as text: "8" becomes 8.
  p.serial.dataBits = dataBits_->currentData().toInt();
  p.serial.parity = parity_->currentData().toString().toStdString();
  p.serial.stopBits = stopBits_->currentData().toInt();
  p.stripFolder = stripFolder_->text().trimmed().toStdString();
  for (std::size_t d = 0; d < workingDays_.size(); ++d) p.workingDays.days[d] = workingDays_[d]->isChecked();
  for (std::size_t r = 0; r < runRules_.size(); ++r) p.settings.runRules[r] = runRules_[r]->isChecked();
  // What may be kept is the record's rule, the same for the command line.
  if (const std::string refusal = SettingsRefusal(p); !refusal.empty()) {
    QString sentence = QString::fromStdString(refusal);
    // The rule's sentence comes without a capital or a full stop of its own here, so both are
    // added; the first letter exists because the refusal is not empty.
    sentence[0] = sentence[0].toUpper();
    return ShowError(sentence + QLatin1Char('.'));
  }
  // Stored before accept, so that whoever is told of the acceptance already finds the new values
  // in Result.
  result_ = p;
  accept();
}

}  // namespace densilab
