/*
 * Reads a device as its bytes arrive, splits them into lines and passes each one, parsed, to the
 * listener.
 */
#include "instrument/densitometer_reader.h"

#include <QIODevice>

namespace densilab {

void DensitometerReader::Attach(QIODevice* device) {
  disconnect(connection_);
  device_ = device;
  // What the splitter held from the former device must not join the new one's first line.
  splitter_ = InstrumentLineSplitter{};
  if (device_ != nullptr) {
    connection_ = connect(device_, &QIODevice::readyRead, this, &DensitometerReader::ReadAvailable);
    // Bytes already waiting may bring no further signal.
    ReadAvailable();
  }
}

void DensitometerReader::ReadAvailable() {
  if (device_ == nullptr || !device_->isOpen()) return;
  const QByteArray bytes = device_->readAll();
  for (const std::string& line : splitter_.Feed(std::string_view(bytes.constData(), bytes.size()))) {
    if (listener_) listener_(ParseInstrumentLine(line));
  }
}

}  // namespace densilab
