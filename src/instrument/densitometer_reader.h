#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "instrument/instrument_line.h"

class QIODevice;

namespace densilab {

// Reads a densitometer's lines as they arrive on a device (a serial port,
// or a buffer in a test) and hands each one, parsed, to a listener. It
// writes nothing anywhere: what to do with a reading is the listener's.
class DensitometerReader : public QObject {
 public:
  explicit DensitometerReader(QObject* parent = nullptr) : QObject(parent) {}

  // Starts reading `device` (already open); nullptr stops. A line cut by the
  // change is dropped.
  void Attach(QIODevice* device);
  void SetListener(std::function<void(const InstrumentLine&)> listener) { listener_ = std::move(listener); }

  // Reads whatever the device holds now (it also does on readyRead).
  void ReadAvailable();

 private:
  QPointer<QIODevice> device_;
  QMetaObject::Connection connection_;
  InstrumentLineSplitter splitter_;
  std::function<void(const InstrumentLine&)> listener_;
};

}  // namespace densilab
