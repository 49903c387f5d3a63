/*
 * Lists the serial ports and opens one for reading with the given line settings. Open hands the
 * caller a connection that owns its port; a later loss of the port is signalled by that connection
 * through lost, while a failure to open comes back as text in error.
 */
#include "platform/qt_instrument_ports.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace densilab {
namespace {

class SerialConnection : public InstrumentConnection {
 public:
  SerialConnection() {
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
      // A pulled USB adapter reports a resource error; a line that hangs up
      // (the far end of a pseudo-terminal closed) a read error.
      if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !port_.isOpen()) return;
      // The text is taken before close(), and the port is closed before lost goes out; further
      // errors then find it closed and are not reported again.
      const QString why = port_.errorString();
      port_.close();
      emit lost(QStringLiteral("el puerto %1 ya no responde (%2)").arg(port_.portName(), why));
    });
  }
  QIODevice* Device() override { return &port_; }
  QSerialPort& Port() { return port_; }

 private:
  QSerialPort port_;
};

// A name not listed here, whatever it is, gives space parity.
QSerialPort::Parity ParityOf(const std::string& name) {
  if (name == "none") return QSerialPort::NoParity;
  if (name == "even") return QSerialPort::EvenParity;
  if (name == "odd") return QSerialPort::OddParity;
  if (name == "mark") return QSerialPort::MarkParity;
  return QSerialPort::SpaceParity;
}

}  // namespace

QStringList QtInstrumentPorts::Available() const {
  QStringList names;
  // This is the full location, such as /dev/ttyUSB0, which setPortName accepts as well as a short
  // name.
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.systemLocation();
  return names;
}

std::unique_ptr<InstrumentConnection> QtInstrumentPorts::Open(const SerialSettings& settings, std::string& error) {
  auto connection = std::make_unique<SerialConnection>();
  QSerialPort& port = connection->Port();
  port.setPortName(QString::fromStdString(settings.port));
  port.setBaudRate(settings.baud);
  // A number other than 8, 6 or 5 gives 7 data bits.
  port.setDataBits(settings.dataBits == 8 ? QSerialPort::Data8 : settings.dataBits == 6 ? QSerialPort::Data6
                   : settings.dataBits == 5 ? QSerialPort::Data5 : QSerialPort::Data7);
  port.setParity(ParityOf(settings.parity));
  port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port.setFlowControl(QSerialPort::NoFlowControl);
  if (!port.open(QIODevice::ReadOnly)) {
    error = "no se pudo abrir el puerto " + settings.port + ": " + port.errorString().toStdString();
    // The connection and its port are destroyed on this return, so the error text was copied out
    // first.
    return nullptr;
  }
  return connection;
}

}  // namespace densilab
