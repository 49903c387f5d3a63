#include "platform/qt_strip_source.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "platform/qt_file_service.h"
#include "ui/file_browser.h"
#include "record/record_store.h"
#include "record/strip_import.h"

namespace densilab {
namespace {

// A zone with summer time, set for the test and put back after it. The
// source reads the zone's rule once: it is set before its first file time.
class MadridTime {
 public:
  MadridTime() : zone_(qgetenv("TZ")), zoneSet_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", "Europe/Madrid");
  }
  ~MadridTime() {
    if (zoneSet_) qputenv("TZ", zone_);
    else qunsetenv("TZ");
  }
  MadridTime(const MadridTime&) = delete;
  MadridTime& operator=(const MadridTime&) = delete;

 private:
  QByteArray zone_;
  bool zoneSet_;
};

// Both sides of each change of summer time, before the zone had it, past
// 2038, past 9999 and far past, the epoch's first second (Qt takes its first
// millisecond for no time) and before it, down to the nanosecond where Qt
// keeps whole milliseconds.
const timespec kFileTimes[] = {
    {1774746000 - 1, 0},  // 2026-03-29T01:00:00Z, clocks go forward
    {1774746000, 0},
    {1774746000 + 1, 999999999},
    {1792890000 - 3601, 0},  // 2026-10-25T01:00:00Z, clocks go back
    {1792890000 - 1, 0},
    {1792890000, 0},
    {1792890000 + 3599, 0},
    {0, 0},
    {0, 999999},
    {0, 1000000},
    {1, 0},
    {-1, 0},
    {-1, 999999999},
    {-86400 * 365 * 10, 0},
    {2147483648, 0},
    {4102444800, 0},
    {253402300799, 0},  // 9999-12-31T23:59:59Z
    {253402300800, 0},
    {253402300800 + 86400 * 366, 500000000},
    {3000000000000, 0},     // the year 97036
    {9223372036854775, 0},  // past what QDateTime holds
    {9300000000000000, 0},  // past what Qt's milliseconds hold
};

// On a tmpfs when there is one: ext4 brings a time past 2446 back to it.
QString TimesFolder() {
  const QString shared = QStringLiteral("/dev/shm");
  const QFileInfo info(shared);
  return (info.isDir() && info.isWritable() ? shared : QDir::tempPath()) + QStringLiteral("/densilab-XXXXXX");
}

bool SetFileTime(const QString& path, const timespec& time) {
  const timespec times[2] = {time, time};
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

std::string Describe(const timespec& time) {
  return std::to_string(time.tv_sec) + "s " + std::to_string(time.tv_nsec) + "ns";
}

// A file's time reads as the local wall-clock time that QDateTime shows for
// it, and a time already read gives the same text.
TEST(QtStripSource, AFileTimeReadsAsQtShowsItInLocalTime) {
  const MadridTime zone;
  QTemporaryDir folder(TimesFolder());
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("a.qcw"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QtStripSource source;
  for (const timespec& time : kFileTimes) {
    SCOPED_TRACE(Describe(time));
    ASSERT_TRUE(SetFileTime(path, time));
    const QDateTime qtTime = QFileInfo(path).lastModified();
    std::optional<std::string> shown;
    if (qtTime.isValid()) shown = qtTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
    EXPECT_EQ(source.ModifiedAt(path.toStdString()), shown);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(source.LocalTimeOf({status.st_mtim.tv_sec, static_cast<std::int32_t>(status.st_mtim.tv_nsec)}),
              shown);
  }
  EXPECT_EQ(source.ModifiedAt(folder.filePath(QStringLiteral("missing.qcw")).toStdString()),
            std::nullopt);
}

// Each file imported from disk is stored at the time ModifiedAt reads for
// it, and a file it reads no time for is refused for that.
TEST(QtStripSource, AnImportedStripIsStoredAtTheTimeModifiedAtReads) {
  const MadridTime zone;
  QTemporaryDir folder(TimesFolder());
  ASSERT_TRUE(folder.isValid());
  const QString strips = folder.filePath(QStringLiteral("tiras"));
  ASSERT_TRUE(QDir().mkpath(strips));
  const QtStripSource source;
  std::map<std::string, std::optional<std::string>> expected;  // by file name
  int k = 0;
  for (const timespec& time : kFileTimes) {
    const QString name = QStringLiteral("t%1.qcw").arg(k, 2, 10, QLatin1Char('0'));
    const QString path = strips + QLatin1Char('/') + name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Readings of their own, so that no two files are the same strip.
    for (int row = 1; row <= 21; ++row) {
      file.write(QByteArray::number(row == 21 ? 2.0 + k / 100.0 : 0.1 * row, 'f', 2) + "\r\n");
    }
    file.close();
    ASSERT_TRUE(SetFileTime(path, time)) << Describe(time);
    expected[name.toStdString()] = source.ModifiedAt(path.toStdString());
    ++k;
  }
  ASSERT_EQ(expected["t07.qcw"], std::nullopt);  // the epoch's first millisecond
  ASSERT_NE(expected["t09.qcw"], std::nullopt);  // its first second, as Qt reads it
  ASSERT_NE(expected["t11.qcw"], std::nullopt);  // before the epoch

  RecordStore store;
  DatabaseAddress address;
  address.file = folder.filePath(QStringLiteral("registro.sqlite")).toStdString();
  ASSERT_EQ(store.Open(address), "");
  const QtFileService files;
  const ImportReport report =
      ImportStrips(store, files, source, {"Sala 1", {strips.toStdString()}, std::nullopt, true});
  ASSERT_TRUE(report.stored) << report.error;
  std::map<std::string, std::optional<std::string>> got;
  for (const auto& [path, refusal] : report.refused) {
    EXPECT_EQ(refusal, "no se pudo leer su fecha") << path;
    got[path.substr(path.rfind('/') + 1)] = std::nullopt;
  }
  for (const StripRecord& strip : store.Strips().Of(store.Processors().Find("Sala 1")->id)) {
    got[strip.sourceFile] = strip.takenAt;
  }
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace densilab

namespace densilab {
namespace {

// The import lists a folder as the Densilab window's file list does: the
// same names in the same order, whatever else the folder holds; names of
// ASCII alone and folders with others in them alike.
TEST(QtStripSource, AFolderListsAsTheWindowsFileList) {
  for (const char* other : {"ñu.qcw", "nu.qcw"}) {
    SCOPED_TRACE(other);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    for (const char* name : {"b.qcw", "A.QCW", "c.Qcw", ".oculta.qcw", "10.qcw", "9.qcw", other, "Z.qcw",
                             "_x.qcw", "[.qcw", "notas.txt", "qcw", ".qcw", "tira.qcw.bak"}) {
      QFile file(dir.filePath(QString::fromUtf8(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(dir.mkdir(QStringLiteral("carpeta.qcw")));  // a folder is no strip
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("b.qcw")), dir.filePath(QStringLiteral("enlace.qcw"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("falta")), dir.filePath(QStringLiteral("roto.qcw"))));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("carpeta.qcw")), dir.filePath(QStringLiteral("a_carpeta.qcw"))));
    ASSERT_EQ(::mkfifo(dir.filePath(QStringLiteral("tubo.qcw")).toLocal8Bit().constData(), 0600), 0);
    std::vector<std::string> window;
    for (const QString& name : StripFileNames(folder.path())) window.push_back(name.toStdString());
    const std::vector<std::string> listed = QtStripSource().StripFilesIn(folder.path().toStdString());
    EXPECT_EQ(listed, window);
    EXPECT_EQ(listed.size(), 14u);
  }
}

}  // namespace
}  // namespace densilab
