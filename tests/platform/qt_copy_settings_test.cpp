/*
 * Runs copy settings through saving and loading on a temporary folder, so the user's own settings
 * stay out of it. Two record paths share the folder "sala", which a link also reaches. One record
 * is saved and read back through three spellings of its path, then the other is saved with a value
 * out of range.
 */
#include "platform/qt_copy_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace densilab {
namespace {

// Each record its own settings, found by its canonical path whatever path
// reaches it; a value edited by hand out of range gives the defaults.
TEST(QtCopySettings, KeptByTheRecordsCanonicalPath) {
  QTemporaryDir folder;
  // setPath does not affect QSettings objects that already exist, so both formats are redirected
  // before the first one is made.
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, folder.filePath(QStringLiteral("ajustes")));
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir("sala"));
  const std::string record = folder.filePath("sala/registro.sqlite").toStdString();
  const std::string other = folder.filePath("sala/otro.sqlite").toStdString();
  QFile(QString::fromStdString(record)).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(folder.filePath("sala"), folder.filePath("enlace")));

  QtCopySettings settings;
  EXPECT_EQ(settings.Load(record).folder, "");
  EXPECT_EQ(settings.Load(record).keep.days, 7);
  settings.Save(record, {"/media/copias", {10, 2}, "2026-12-22T07:41:00", "sin sitio"});
  for (const std::string& path : {record, folder.filePath("enlace/registro.sqlite").toStdString(),
                                  folder.filePath("sala/../sala/registro.sqlite").toStdString()}) {
    // A new object for each path, so the values must come from what Save stored, not from anything
    // held in `settings`.
    const CopySettings loaded = QtCopySettings().Load(path);
    EXPECT_EQ(loaded.folder, "/media/copias") << path;
    EXPECT_EQ(loaded.keep.days, 10);
    EXPECT_EQ(loaded.keep.weeks, 2);
    EXPECT_EQ(loaded.lastCopy, "2026-12-22T07:41:00");
    EXPECT_EQ(loaded.lastFailure, "sin sitio");
  }
  EXPECT_EQ(settings.Load(other).folder, "");

  // The keep rule falls back as a whole: weeks 2 was accepted above, yet it reads 4 here because
  // days is 0. The folder is still kept.
  settings.Save(other, {"/media/otras", {0, 2}, {}, {}});  // days 0: never valid
  EXPECT_EQ(settings.Load(other).keep.days, 7);
  EXPECT_EQ(settings.Load(other).keep.weeks, 4);
  EXPECT_EQ(settings.Load(other).folder, "/media/otras");
}

}  // namespace
}  // namespace densilab
