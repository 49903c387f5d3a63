#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/qt_file_service.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

// A read whose result says which path, and which limit, it was for.
FileService::ReadResult NamedRead(const std::string& path, std::size_t maxBytes) {
  FileService::ReadResult result;
  result.ok = path.back() != '!';
  if (result.ok) {
    result.bytes = path + "/" + std::to_string(maxBytes);
  } else {
    result.error = "no se puede abrir";
  }
  return result;
}

std::vector<std::string> Paths(std::size_t count) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i) paths.push_back("/lab/" + std::to_string(i) + (i % 7 == 3 ? "!" : ""));
  return paths;
}

// Whatever the threads, the runs and the room ahead, each path's result
// comes in its place, and a reading dropped half-way ends its readers.
TEST(ReadAhead, ResultsComeInThePathsOrder) {
  struct Case {
    std::size_t files;
    int threads;
    std::size_t filesPerRun;
    std::size_t runs;
  } const cases[] = {
      {0, 4, 16, 8}, {1, 4, 16, 8}, {1000, 4, 16, 8}, {1000, 1, 1, 1}, {17, 8, 16, 1},
      {100, 3, 7, 2}, {5, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << " files, " << c.threads << " threads, runs of " << c.filesPerRun
                                    << ", " << c.runs << " ahead");
    const std::vector<std::string> paths = Paths(c.files);
    {
      ReadAhead reading(paths, 64, &NamedRead, c.threads, c.filesPerRun, c.runs);
      for (const std::string& path : paths) {
        const FileService::ReadResult read = reading.Next();
        const FileService::ReadResult expected = NamedRead(path, 64);
        EXPECT_EQ(read.ok, expected.ok);
        EXPECT_EQ(read.bytes, expected.bytes);
        EXPECT_EQ(read.error, expected.error);
      }
    }
    ReadAhead dropped(paths, 64, &NamedRead, c.threads, c.filesPerRun, c.runs);
    if (c.files > 2) {
      EXPECT_EQ(dropped.Next().bytes, NamedRead(paths[0], 64).bytes);
    }
  }
}

// The machine's service reads a folder ahead as its ReadStart reads each file.
TEST(ReadAhead, TheFileServiceReadsInTurnAsItReadsEach) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  std::vector<std::string> paths;
  for (int i = 0; i < 300; ++i) {
    const QString name = folder.filePath(QStringLiteral("tira%1.qcw").arg(i));
    paths.push_back(name.toStdString());
    if (i % 50 == 7) continue;  // missing
    if (i % 50 == 9) {
      ASSERT_TRUE(QDir().mkdir(name));  // a folder
      continue;
    }
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Every fifth a strip (its top reading the file's number), the rest not.
    QByteArray strip;
    for (int row = 1; row <= 21; ++row) strip += row < 21 ? "1.25\r\n" : QByteArray::number(i) + "\r\n";
    file.write(i % 5 == 0 ? strip : QByteArray(i * 3, char('0' + i % 10)));
  }
  // Asked for strips, each file read also comes split into its fields, as
  // ParseStrip splits what ReadStart read; a file not read comes without.
  const QtFileService files;
  for (const bool parseStrips : {false, true}) {
    SCOPED_TRACE(parseStrips);
    const std::unique_ptr<FileService::Reading> reading = files.ReadInTurn(paths, 500, parseStrips);
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      const FileService::ReadResult read = reading->Next();
      const FileService::ReadResult each = files.ReadStart(path, 500);
      EXPECT_EQ(read.ok, each.ok);
      EXPECT_EQ(read.bytes, each.bytes);
      EXPECT_EQ(read.wholeFile, each.wholeFile);
      EXPECT_EQ(read.error, each.error);
      EXPECT_EQ(read.modifiedAt.has_value(), each.modifiedAt.has_value());
      ASSERT_EQ(read.strip.has_value(), parseStrips && each.ok);
      if (read.strip) {
        const StripParse parsed = ParseStrip(each.bytes, each.wholeFile);
        EXPECT_EQ(read.strip->error, parsed.error);
        EXPECT_EQ(read.strip->readings, parsed.readings);
        EXPECT_EQ(read.strip->end, parsed.end);
      }
    }
  }
}

}  // namespace
}  // namespace densilab
