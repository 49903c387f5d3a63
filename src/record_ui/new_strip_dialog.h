#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "instrument/densitometer_reader.h"
#include "instrument/strip_reading.h"
#include "control/causes_table.h"
#include "control/processor_history.h"
#include "record_ui/strip_plot.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace densilab {

class Clock;
class FilePicker;
class FileService;
class InstrumentConnection;
class InstrumentPorts;
class MessageService;
class RecordStore;

struct NewStripServices {
  RecordStore& store;
  FileService& files;
  MessageService& messages;
  FilePicker& picker;
  InstrumentPorts& ports;
  const Clock& clock;  // the strip's time starts at "now"
  CausesTable causes = {};  // the likely causes of the new strip's pattern
};

// "Nueva tira": the 21 readings of today's strip, typed or read from the
// densitometer into the current box (the focus then moves on; a box can be
// chosen again to re-read it), the curve growing as they come, the indices
// once all 21 are in with the likely causes of a pattern that needs them,
// and "Guardar": the strip file (the Densilab window's
// format, written whole) and the record's row, both or neither. The readings
// are a StripInProgress, in their stored form: the boxes show it, so the
// curve, the preview and what is saved read the same numbers. Closing with
// readings not saved asks first. The port is open only while the dialog is.
class NewStripDialog : public QDialog {
  Q_OBJECT
 public:
  NewStripDialog(const ProcessorHistory& history, NewStripServices services, QWidget* parent);
  ~NewStripDialog() override;

  void Connect();                  // opens the port named in the port box
  void SetCurrentRow(int row);     // the box the next reading goes into
  int CurrentRow() const { return strip_.Current(); }
  const StripInProgress& Strip() const { return strip_; }
  bool Save();                     // true once both file and row are stored
  QString SavedPath() const { return savedPath_; }

  QLineEdit* Box(int row) const { return boxes_[static_cast<std::size_t>(row - 1)]; }
  QComboBox* PortBox() const { return port_; }
  QDateTimeEdit* TimeBox() const { return time_; }
  QLineEdit* OperatorBox() const { return operator_; }
  QListWidget* Ignored() const { return ignored_; }
  QLabel* PortStatus() const { return portStatus_; }
  QLabel* Indices() const { return indices_; }
  QLabel* Causes() const { return causes_; }
  QLabel* Refusal() const { return refusal_; }
  const ImageCanvas& Canvas() const { return plot_.Canvas(); }
  DensitometerReader& Reader() { return reader_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void reject() override;      // "Cerrar", Escape and the window's close button
  void done(int result) override;  // closes the port, however the dialog ends

 private:
  // The parts of the dialog, made in the order the focus passes them.
  QLayout* CreateReadings();
  QLayout* CreatePortRow();
  QLayout* CreateSaveRow();
  void Take(const InstrumentLine& line);
  void Typed(int row, const QString& text);
  void ShowRow(int row);  // the box as the model holds it
  void ShowRefusal();
  void Redraw();
  void Lost(const QString& why);

  const ProcessorHistory& history_;
  NewStripServices services_;
  StripPlot plot_;
  std::unique_ptr<InstrumentConnection> connection_;
  DensitometerReader reader_;
  StripInProgress strip_;
  std::array<QLineEdit*, ReadingTable::kRows> boxes_{};
  QComboBox* port_ = nullptr;
  QPushButton* connect_ = nullptr;
  QLabel* portStatus_ = nullptr;
  QListWidget* ignored_ = nullptr;
  QDateTimeEdit* time_ = nullptr;
  QLineEdit* operator_ = nullptr;  // who reads it: the last one, remembered
  QLabel* folder_ = nullptr;
  QLabel* indices_ = nullptr;
  QLabel* causes_ = nullptr;
  QLabel* refusal_ = nullptr;
  QString savedPath_;
  std::string stripFolder_;  // the processor's, once chosen
};

}  // namespace densilab
