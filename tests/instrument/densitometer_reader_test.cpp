#include "instrument/densitometer_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <memory>
#include <string>
#include <vector>

namespace densilab {
namespace {

// A device that gives what it holds once, then fails every read, as a serial
// port does when its adapter is pulled.
class FailingDevice : public QIODevice {
 public:
  explicit FailingDevice(QByteArray first) : first_(std::move(first)) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return first_.size() + QIODevice::bytesAvailable(); }
  void Arrive() { emit readyRead(); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    if (first_.isEmpty()) {
      setErrorString(QStringLiteral("Input/output error"));
      return -1;
    }
    const qint64 n = std::min<qint64>(max, first_.size());
    std::copy_n(first_.constData(), n, data);
    first_.remove(0, n);
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray first_;
};

class DensitometerReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader.SetListener([this](const InstrumentLine& line) {
      lines.push_back(line.kind == InstrumentLine::Kind::Reading ? line.reading : "(" + line.text + ")");
    });
  }
  // More bytes at the end of the buffer, announced as a port announces them.
  static void Arrive(QBuffer& buffer, const QByteArray& bytes) {
    buffer.buffer().append(bytes);
    emit buffer.readyRead();
  }
  DensitometerReader reader;
  std::vector<std::string> lines;
};

TEST_F(DensitometerReaderTest, LinesInPiecesFromABuffer) {
  QBuffer buffer;
  buffer.setData("V0.20\r\n0.2");
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  reader.Attach(&buffer);  // what is there already is read at once
  EXPECT_EQ(lines, (std::vector<std::string>{"0.20"}));
  Arrive(buffer, "1\r");
  Arrive(buffer, "\nCAL OK\nV023\r\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"0.20", "0.21", "(CAL OK)", "0.23"}));

  // A line cut by a change of device is dropped, not joined to the next one's.
  Arrive(buffer, "V0.2");
  QBuffer other;
  other.setData("7\r\nV0.34\r\n");
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  reader.Attach(&other);
  EXPECT_EQ(lines.back(), "0.34");
  EXPECT_EQ(lines[4], "(7)");
  Arrive(buffer, "V0.45\r\n");  // the old device is no longer read
  EXPECT_EQ(lines.size(), 6u);
}

TEST_F(DensitometerReaderTest, ADeviceThatClosesFailsOrGoesAwayStopsTheLines) {
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  reader.Attach(&buffer);
  buffer.close();
  Arrive(buffer, "V0.20\r\n");
  EXPECT_TRUE(lines.empty());

  auto failing = std::make_unique<FailingDevice>("V0.20\r\nV0.2");
  reader.Attach(failing.get());
  failing->Arrive();  // the read fails: nothing more, nothing invented
  EXPECT_EQ(lines, (std::vector<std::string>{"0.20"}));
  failing.reset();    // the reader holds no dangling device
  reader.ReadAvailable();
  EXPECT_EQ(lines.size(), 1u);

  QBuffer after;
  after.setData("V0.45\r\n");
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  reader.Attach(&after);
  EXPECT_EQ(lines, (std::vector<std::string>{"0.20", "0.45"}));
  reader.Attach(nullptr);
  Arrive(after, "V0.60\r\n");
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace densilab
