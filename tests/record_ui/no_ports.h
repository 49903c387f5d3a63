#pragma once

#include <memory>
#include <string>

#include "record_ui/instrument_ports.h"

namespace densilab::testing {

// A machine without serial ports: readings are typed.
class NoPorts : public InstrumentPorts {
 public:
  QStringList Available() const override { return {}; }
  std::unique_ptr<InstrumentConnection> Open(const SerialSettings&, std::string& error) override {
    error = "no hay puertos";
    return nullptr;
  }
};

}  // namespace densilab::testing
