/*
 * Takes a strip's readings from the keyboard or a densitometer, previews the curve and its
 * results, and saves the strip. Both inputs end in strip_: Typed passes on what changes in a box,
 * and Take what reader_ delivers for the current row. After either, ShowRefusal and Redraw bring
 * the labels and the plot up to date from strip_, and Save reads it too. Connect opens the port
 * and done closes it; reader_ must be detached before connection_ goes, since it reads that
 * connection's device.
 */
#include "record_ui/new_strip_dialog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

#include "control/clock.h"
#include "control/new_strip_control.h"
#include "record/new_strip_save.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record_ui/dialog_parts.h"
#include "record_ui/file_picker.h"
#include "record_ui/instrument_ports.h"
#include "strip/file_service.h"
#include "strip/message_service.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const QString kNoPort = QStringLiteral("(sin densitómetro: se escriben a mano)");

// Where the last operator is remembered: the user's own settings.
QSettings Settings() { return QSettings(QStringLiteral("Densilab"), QStringLiteral("densilab-registro")); }
const QString kOperatorKey = QStringLiteral("operador");

}  // namespace

// The history is kept by reference, so it must outlive the dialog. So must the objects the
// services refer to, though the struct itself is copied.
NewStripDialog::NewStripDialog(const ProcessorHistory& history, NewStripServices services, QWidget* parent)
    : QDialog(parent),
      history_(history),
      services_(services),
      plot_(devicePixelRatioF()),
      stripFolder_(history.processor.stripFolder) {
  setObjectName(QStringLiteral("nuevaTira"));
  setWindowTitle(QStringLiteral("Nueva tira: %1").arg(Q(history.processor.name)));

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(CreateReadings());

  auto* right = new QVBoxLayout;
  right->addLayout(CreatePortRow());
  portStatus_ = new QLabel(QStringLiteral("Sin conectar: escriba las lecturas o conecte el densitómetro."), this);
  portStatus_->setObjectName(QStringLiteral("estadoPuerto"));
  portStatus_->setWordWrap(true);
  right->addWidget(portStatus_);

  right->addWidget(plot_.NewArea(this));
  indices_ = new QLabel(QStringLiteral("Los índices aparecen con las 21 lecturas."), this);
  indices_->setObjectName(QStringLiteral("indices"));
  indices_->setWordWrap(true);
  indices_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  right->addWidget(indices_);
  causes_ = new QLabel(this);
  causes_->setObjectName(QStringLiteral("causas"));
  causes_->setStyleSheet(QStringLiteral("color: #7a4a00"));
  causes_->setWordWrap(true);
  causes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  causes_->hide();
  right->addWidget(causes_);
  right->addWidget(new QLabel(QStringLiteral("Líneas del densitómetro no tomadas:"), this));
  ignored_ = new QListWidget(this);
  ignored_->setObjectName(QStringLiteral("ignoradas"));
  ignored_->setMaximumHeight(90);
  right->addWidget(ignored_);

  right->addLayout(CreateSaveRow());
  layout->addLayout(right);

  // Set once the widgets exist, because Take writes to the boxes, the labels and the list.
  reader_.SetListener([this](const InstrumentLine& line) { Take(line); });
  SetCurrentRow(1);
  Redraw();
}

// The 21 boxes, each taking its reading as typed or read, and under them
// why a reading was refused.
QLayout* NewStripDialog::CreateReadings() {
  auto* readings = new QGroupBox(QStringLiteral("Lecturas"), this);
  auto* grid = new QGridLayout(readings);
  for (int row = 1; row <= ReadingTable::kRows; ++row) {
    grid->addWidget(new QLabel(Q(ReadingTable::StepCaption(row)), readings), row - 1, 0);
    auto* box = new QLineEdit(readings);
    box->setObjectName(QStringLiteral("lectura(%1)").arg(row));
    box->setMaxLength(32);
    box->setAlignment(Qt::AlignRight);
    box->installEventFilter(this);
    // Any change of the box reaches the model; once left, the box shows the
    // reading as it will be stored ("1,09" becomes "1.09").
    connect(box, &QLineEdit::textChanged, this, [this, row](const QString& text) { Typed(row, text); });
    connect(box, &QLineEdit::editingFinished, this, [this, row] { ShowRow(row); });
    // Enter takes the typed reading and moves on, as the densitometer does.
    connect(box, &QLineEdit::returnPressed, this, [this, row] { SetCurrentRow(row + 1); });
    grid->addWidget(box, row - 1, 1);
    boxes_[static_cast<std::size_t>(row - 1)] = box;
  }
  auto* left = new QVBoxLayout;
  left->addWidget(readings);
  refusal_ = new QLabel(this);
  refusal_->setObjectName(QStringLiteral("lecturaRechazada"));
  refusal_->setWordWrap(true);
  refusal_->setMaximumWidth(readings->sizeHint().width());
  left->addWidget(refusal_);
  return left;
}

// The densitometer's port and its state.
QLayout* NewStripDialog::CreatePortRow() {
  auto* portRow = new QHBoxLayout;
  port_ = new QComboBox(this);
  port_->setObjectName(QStringLiteral("puerto"));
  port_->setEditable(true);
  port_->addItem(kNoPort);
  port_->addItems(services_.ports.Available());
  // The saved port is offered even if the machine does not list it now, and is added only when
  // missing, so it does not appear twice.
  if (!history_.processor.serial.port.empty()) {
    const QString saved = Q(history_.processor.serial.port);
    if (port_->findText(saved) < 0) port_->addItem(saved);
    port_->setCurrentText(saved);
  }
  connect_ = new QPushButton(QStringLiteral("Conectar"), this);
  connect_->setAutoDefault(false);  // Enter in a box is a reading, never a reconnection
  connect_->setObjectName(QStringLiteral("conectar"));
  connect(connect_, &QPushButton::clicked, this, &NewStripDialog::Connect);
  portRow->addWidget(new QLabel(QStringLiteral("Densitómetro:"), this));
  portRow->addWidget(port_, 1);
  portRow->addWidget(connect_);
  return portRow;
}

// Who read it, when, where the strip file goes, and the buttons.
QLayout* NewStripDialog::CreateSaveRow() {
  auto* saveRow = new QHBoxLayout;
  time_ = new QDateTimeEdit(QDateTime::fromString(Q(services_.clock.Now()), Qt::ISODate), this);
  time_->setObjectName(QStringLiteral("fecha"));
  time_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  folder_ = new QLabel(history_.processor.stripFolder.empty() ? QStringLiteral("(carpeta por elegir)")
                                                             : Q(history_.processor.stripFolder),
                       this);
  folder_->setObjectName(QStringLiteral("carpeta"));
  auto* save = new QPushButton(QStringLiteral("Guardar"), this);
  save->setAutoDefault(false);
  save->setObjectName(QStringLiteral("guardar"));
  connect(save, &QPushButton::clicked, this, [this] {
    if (Save()) accept();
  });
  auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  operator_ = new QLineEdit(Settings().value(kOperatorKey).toString(), this);
  operator_->setObjectName(QStringLiteral("operador"));
  operator_->setPlaceholderText(QStringLiteral("iniciales"));
  operator_->setMaximumWidth(operator_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 14);
  saveRow->addWidget(new QLabel(QStringLiteral("Operador:"), this));
  saveRow->addWidget(operator_);
  saveRow->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
  saveRow->addWidget(time_);
  saveRow->addWidget(new QLabel(QStringLiteral("Carpeta:"), this));
  saveRow->addWidget(folder_, 1);
  saveRow->addWidget(save);
  saveRow->addWidget(close);
  return saveRow;
}

NewStripDialog::~NewStripDialog() {
  // The dialog may be destroyed without passing through done. strip_ is declared after reader_ and
  // so destroyed before it; detaching here lets go of the device while what Take uses still
  // exists.
  reader_.Attach(nullptr);
  // QDialog's destructor hides the dialog, and a box losing its focus then
  // would call back into this part of the object, already gone.
  for (QLineEdit* box : boxes_) box->disconnect(this);
}

// Any answer but Yes returns before QDialog::reject, so done is not called and the port stays
// open.
void NewStripDialog::reject() {
  if (strip_.Dirty()) {
    const Message ask{"¿Descartar las lecturas?", "Nueva tira", MessageIcon::Question};
    if (services_.messages.Show(ask) != MessageAnswer::Yes) return;
  }
  QDialog::reject();
}

// Accepting and rejecting both come through here, so the port closes on either path. The reader is
// detached first because connection_ provides its device.
void NewStripDialog::done(int result) {
  reader_.Attach(nullptr);
  connection_.reset();
  QDialog::done(result);
}

// Makes the box the user enters the current row. Mouse presses count as well as focus, since
// clicking a box that already has the focus sends no FocusIn. It calls Choose and not
// SetCurrentRow, which would set the focus again and select the text under the click.
bool NewStripDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
    for (int row = 1; row <= ReadingTable::kRows; ++row) {
      if (watched == Box(row)) strip_.Choose(row);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void NewStripDialog::SetCurrentRow(int row) {
  strip_.Choose(row);
  // Goes by the row strip_ settled on, not by the argument: Enter in the last box asks for kRows +
  // 1, which has no box. The text is selected so that typing replaces it.
  Box(strip_.Current())->setFocus();
  Box(strip_.Current())->selectAll();
}

void NewStripDialog::Typed(int row, const QString& text) {
  const QString single = QString::fromStdString(SingleLineText(text.toStdString()));
  if (single != text) {
    Box(row)->setText(single);  // a pasted line break, as the box shows it; comes back here
    return;
  }
  // The dialog's own setText calls arrive here too. Without this check, ShowRow would feed the
  // model its own text as if typed, for instance in the loop after MarkSaved in Save.
  if (Q(strip_.Shown(row)) == text) return;  // the model's own text, shown
  strip_.Type(row, text.toStdString());
  ShowRefusal();
  Redraw();
}

void NewStripDialog::ShowRow(int row) {
  const QString shown = Q(strip_.Shown(row));
  // Only a differing text is set, since setText moves the cursor to the end and drops the undo
  // history.
  if (Box(row)->text() != shown) Box(row)->setText(shown);
}

void NewStripDialog::ShowRefusal() {
  const int row = strip_.FirstRefused();
  // Row 0 means that no reading is refused, and empties the label. The values go in with one arg
  // call, so a "%1" typed in a box is shown as it is and not replaced.
  refusal_->setText(row == 0 ? QString()
                             : QStringLiteral("Lectura %1: «%2» %3.")
                                   .arg(QString::number(row), Q(strip_.Shown(row)),
                                        Q(strip_.Refusal(row))));
}

void NewStripDialog::Connect() {
  // The old connection is let go before the new one is opened, so that reconnecting to the same
  // port does not find it still held. A failed attempt therefore leaves no connection at all.
  reader_.Attach(nullptr);
  connection_.reset();
  const QString name = port_->currentText().trimmed();
  if (name.isEmpty() || name == kNoPort) {
    portStatus_->setText(QStringLiteral("Sin densitómetro: escriba las lecturas."));
    return;
  }
  // A copy: the processor's other serial settings apply to whatever port is named, and the choice
  // is not written back to the processor.
  SerialSettings settings = history_.processor.serial;
  settings.port = name.toStdString();
  std::string error;
  connection_ = services_.ports.Open(settings, error);
  if (!connection_) {
    portStatus_->setText(Q(error));
    connect_->setText(QStringLiteral("Reconectar"));
    return;
  }
  connect(connection_.get(), &InstrumentConnection::lost, this, &NewStripDialog::Lost);
  reader_.Attach(connection_->Device());
  portStatus_->setText(QStringLiteral("Conectado a %1: cada lectura va a la casilla elegida.").arg(name));
  connect_->setText(QStringLiteral("Reconectar"));
  // Clicking the button took the focus; this gives it back to the row awaiting a reading.
  SetCurrentRow(strip_.Current());
}

// Only detaches the reader. connection_ is the sender of this signal, so it is not destroyed here
// but later, by the next Connect or when the dialog ends.
void NewStripDialog::Lost(const QString& why) {
  reader_.Attach(nullptr);
  portStatus_->setText(QStringLiteral("Se ha desconectado el densitómetro: %1. Las lecturas se conservan; "
                                      "vuelva a conectarlo y pulse «Reconectar».")
                           .arg(why));
}

// A line ends in one of three ways: a reading strip_ accepts fills the current row, a blank line
// is dropped, and anything else is listed with its reason. That reason comes from the line or, for
// a refused reading, from strip_.
void NewStripDialog::Take(const InstrumentLine& line) {
  std::string why = line.why;
  if (line.kind == InstrumentLine::Kind::Reading) {
    // Noted before strip_.Take, which may move the current row on.
    const int row = strip_.Current();
    why = strip_.Take(line.reading);
    if (why.empty()) {
      // Setting the box comes back to Typed, which stops at its check for the model's own text, so
      // the refusal and the plot are refreshed here.
      ShowRow(row);
      ShowRefusal();
      Redraw();
      SetCurrentRow(strip_.Current());
      return;
    }
  }
  if (line.text.empty()) return;  // a blank line between readings
  const QString mark = line.kind == InstrumentLine::Kind::Ignored ? QStringLiteral("ignorada") : QStringLiteral("no tomada");
  ignored_->addItem(QStringLiteral("«%1»: %2, %3").arg(Q(line.text), mark, Q(why)));
  ignored_->scrollToBottom();
}

// Copies every row from strip_ to the plot's table, empty ones too, so an erased reading does not
// linger there. last is the highest filled row, not the number filled: with only rows 1, 2 and 5
// in, the curve is asked for up to 5. Each reading is set before Density is asked for it, as that
// reads the table.
void NewStripDialog::Redraw() {
  ReadingTable& table = plot_.Table();
  int last = 0;
  double top = 0;
  for (int row = 1; row <= ReadingTable::kRows; ++row) {
    table.SetReading(row, strip_.Reading(row));
    if (!strip_.Reading(row).empty()) {
      last = row;
      top = std::max(top, table.Density(row));
    }
  }
  causes_->hide();
  if (!strip_.Complete()) {
    // The curve so far, on the scale of its highest reading.
    plot_.DrawUpTo(last, top);
    indices_->setText(QStringLiteral("Los índices aparecen con las 21 lecturas (faltan %1).")
                          .arg(ReadingTable::kRows - strip_.Filled()));
    return;
  }
  // All in: as the Densilab window after "CARGAR + cálculos".
  plot_.DrawAndCalculate();
  const auto t = [this](ResultField f) { return Q(plot_.Results().Text(f)); };
  // The field numbers do not follow the order on screen: the third group is Paso4, Iv4 and Ic4,
  // and Ic3 is the value shown as Grad.med.
  QString text = QStringLiteral("<1<: paso %1, IV %2, IC %3 · 0.45-2.20: paso %4, IV %5, IC %6 · "
                                "IC=IV+4: paso %7, IV %8, IC %9 · ")
                     .arg(t(ResultField::Paso1), t(ResultField::Iv1), t(ResultField::Ic1), t(ResultField::Paso2),
                          t(ResultField::Iv2), t(ResultField::Ic2), t(ResultField::Paso4), t(ResultField::Iv4),
                          t(ResultField::Ic4));
  text += QStringLiteral("D2.2 - D1.2: paso %1, IV %2, IC %3 · D2.0 - D1.0: paso %4, IV %5, IC %6 · Grad.med. %7")
              .arg(t(ResultField::Paso5), t(ResultField::Iv5), t(ResultField::Ic5), t(ResultField::Paso6),
                   t(ResultField::Iv6), t(ResultField::Ic6), t(ResultField::Ic3));
  // And against the processor's baseline, as the record will judge it.
  const std::string takenAt = time_->dateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:00")).toStdString();
  text += QStringLiteral("\nEstado: %1").arg(Q(StatusText(ControlOfNewStrip(history_, takenAt, strip_.Readings()))));
  indices_->setText(text);
  const LikelyCauses causes = CausesOfNewStrip(history_, takenAt, strip_.Readings(), services_.causes);
  causes_->setText(Q(CausesText(causes)));
  causes_->setVisible(causes.needed);
}

// Checks the readings, then settles the folder and the file name, then writes. A refused reading
// is reported before missing ones, since its message names the row and the reason. Every return of
// false comes before MarkSaved.
bool NewStripDialog::Save() {
  if (const int row = strip_.FirstRefused(); row != 0) {
    services_.messages.Show({"La lectura " + std::to_string(row) + " («" + strip_.Shown(row) + "») " +
                                 strip_.Refusal(row) + ": corríjala antes de guardar.",
                             "Nueva tira", MessageIcon::Exclamation});
    return false;
  }
  if (!strip_.Complete()) {
    services_.messages.Show({"Faltan lecturas: la tira necesita las 21.", "Nueva tira", MessageIcon::Exclamation});
    return false;
  }
  Processor processor = history_.processor;
  // Uses stripFolder_ and not the folder in history_, which may still be empty after an earlier
  // Save chose a folder and then failed; the user would be asked again.
  processor.stripFolder = stripFolder_;
  if (processor.stripFolder.empty()) {
    // Chosen once per processor and kept in its settings.
    const auto folder =
        services_.picker.Folder(this, QStringLiteral("Carpeta de las tiras de %1").arg(Q(processor.name)));
    if (!folder) return false;
    processor.stripFolder = *folder;
    // Stored on its own before the strip, so the choice stays even if the strip is not saved. The
    // label and stripFolder_ change only afterwards, so a failed write here means asking again
    // next time.
    if (const WriteOutcome saved = SaveProcessor(services_.store, processor); !saved) {
      services_.messages.Show({"No se pudo guardar la carpeta: " + saved.reason, "Nueva tira",
                               MessageIcon::Exclamation});
      return false;
    }
    folder_->setText(Q(processor.stripFolder));
    stripFolder_ = processor.stripFolder;
  }
  // Named by the day alone: a strip of 2026-12-22 at 08:15 goes to "2026-12-22.qcw", and so does a
  // second one that day, hence the question before replacing.
  const std::string name = time_->date().toString(Qt::ISODate).toStdString() + ".qcw";
  const std::string path = JoinPath(processor.stripFolder, name);
  if (services_.files.IsOrdinaryFile(path)) {
    const Message ask{"El archivo " + path + " ya existe. ¿Quiere reemplazarlo?", "AVISO !", MessageIcon::Question};
    if (services_.messages.Show(ask) != MessageAnswer::Yes) return false;
  }

  NewStrip strip;
  strip.processorId = processor.id;
  // The box shows no seconds, so they are written as 00: 08:15 becomes "2026-12-22T08:15:00".
  strip.takenAt = time_->dateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:00")).toStdString();
  strip.readings = strip_.Readings();  // already in their stored form, as the boxes show them
  strip.folder = processor.stripFolder;
  strip.name = name;
  strip.operatorName = operator_->text().trimmed().toStdString();
  if (const WriteOutcome saved = SaveNewStrip(services_.store, services_.files, strip); !saved) {
    services_.messages.Show({Sentence(saved.reason).toStdString(), "Nueva tira", MessageIcon::Exclamation});
    return false;
  }
  strip_.MarkSaved();
  Settings().setValue(kOperatorKey, Q(strip.operatorName));
  for (int row = 1; row <= ReadingTable::kRows; ++row) ShowRow(row);
  savedPath_ = Q(path);
  return true;
}

}  // namespace densilab
