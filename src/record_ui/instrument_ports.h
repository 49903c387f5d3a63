#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>

#include "control/record_types.h"

class QIODevice;

namespace densilab {

// An open connection to a densitometer. `lost` says it went away (the cable
// pulled, the adapter unplugged); the connection is closed by then.
class InstrumentConnection : public QObject {
  Q_OBJECT
 public:
  virtual QIODevice* Device() = 0;

 signals:
  void lost(const QString& why);
};

// The serial ports of the machine, as the "Nueva tira" dialog uses them.
class InstrumentPorts {
 public:
  virtual ~InstrumentPorts() = default;
  virtual QStringList Available() const = 0;
  // Opens the port with the settings; none, with the reason in `error`.
  virtual std::unique_ptr<InstrumentConnection> Open(const SerialSettings& settings, std::string& error) = 0;
};

}  // namespace densilab
