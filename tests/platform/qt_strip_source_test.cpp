#include "platform/qt_strip_source.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace densilab {
namespace {

// A file's time reads as the local wall-clock time that QDateTime shows for
// it, in a zone with summer time, on both sides of each change, before the
// zone had it, past 2038, at the epoch (which Qt takes for no time) and
// before it.
TEST(QtStripSource, AFileTimeReadsAsQtShowsItInLocalTime) {
  // Read once by the source: set before its first file time.
  const QByteArray zone = qgetenv("TZ");
  const bool zoneSet = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", "Europe/Madrid");
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("a.qcw"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QtStripSource source;
  const qint64 springForward = 1774746000;  // 2026-03-29T01:00:00Z
  const qint64 fallBack = 1792890000;       // 2026-10-25T01:00:00Z
  for (const qint64 utc : {springForward - 1, springForward, springForward + 1, fallBack - 3601,
                           fallBack - 1, fallBack, fallBack + 3599, qint64(0), qint64(1), qint64(-1),
                           qint64(-86400 * 365 * 10), qint64(2147483648), qint64(4102444800)}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC),
                                 QFileDevice::FileModificationTime));
    file.close();
    const QDateTime time = QFileInfo(path).lastModified();
    std::optional<std::string> shown;
    if (time.isValid()) shown = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
    EXPECT_EQ(source.ModifiedAt(path.toStdString()), shown) << utc;
  }
  EXPECT_EQ(source.ModifiedAt(folder.filePath(QStringLiteral("missing.qcw")).toStdString()),
            std::nullopt);
  if (zoneSet) qputenv("TZ", zone);
  else qunsetenv("TZ");
}

}  // namespace
}  // namespace densilab
