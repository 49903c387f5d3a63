#pragma once

#include "record_ui/instrument_ports.h"

namespace densilab {

// Serial ports through QSerialPort: opened only while a dialog needs one;
// a resource or read error (the port vanished or hung up) closes it and is
// reported as lost.
class QtInstrumentPorts : public InstrumentPorts {
 public:
  QStringList Available() const override;
  std::unique_ptr<InstrumentConnection> Open(const SerialSettings& settings, std::string& error) override;
};

}  // namespace densilab
