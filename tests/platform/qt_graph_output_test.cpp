/*
 * Writes images as BMP files on a real disk folder and reads them back. One test checks the
 * signature and the pixels; the other makes a write run out of room and checks that the file
 * already there is untouched. An empty string from WriteBmp means success, otherwise it is the
 * reason.
 */
#include "platform/qt_graph_output.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "support/file_size_limit.h"

namespace densilab {
namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(QtGraphOutput, WritesABmpByItsBytes) {
  QTemporaryDir folder;
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::green);
  const QString path = folder.filePath("tira.bmp");
  EXPECT_EQ(QtGraphOutput().WriteBmp(image, path.toStdString()), "");
  const QByteArray bytes = Read(path);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(bytes.left(2), "BM");
  // QImage's comparison also looks at the pixel format, so the loaded image is brought to RGB32
  // first.
  EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image);
}

TEST(QtGraphOutput, AGraphThatFailsPartWayKeepsTheOldOne) {
  QTemporaryDir folder;
  const QString path = folder.filePath("tira.bmp");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old graph");
  }
  // 581 x 373 is 216,713 pixels, over 4096 bytes even at one byte each.
  QImage image(581, 373, QImage::Format_RGB32);  // far more than the limit below
  image.fill(Qt::white);
  {
    testing::FileSizeLimit limit(4096);
    EXPECT_EQ(QtGraphOutput().WriteBmp(image, path.toStdString()),
              "el archivo supera el tamaño máximo permitido");
  }
  EXPECT_EQ(Read(path), "old graph");
}

}  // namespace
}  // namespace densilab
