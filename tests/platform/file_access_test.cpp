/*
 * Exercises the file functions on real files in a temporary folder, going round the code under
 * test to prepare and inspect them. The write tests put an old file in place, make the save
 * succeed or fail (size limit, failing sync, full device, odd target), then check the message, the
 * old bytes and, in several, that the folder holds no leftover. The read tests check how much
 * comes back under a limit and whether that was the whole file. Expected messages are the Spanish
 * texts shown to users, so rewording one breaks these tests.
 */
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "support/file_size_limit.h"
#include "platform/system_error_text.h"
#include "strip/strip_file.h"

namespace densilab {
namespace {

// Four characters and a CR LF make 6 bytes a line, so 21 lines give 126. The size limit used below
// must stay under that for the write to fail.
const std::string kStrip = [] {
  std::string s;
  for (int i = 0; i < 21; ++i) s += "1.25\r\n";
  return s;
}();

class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
  // An ASSERT here leaves only this helper: the failure is recorded, but the calling test carries
  // on.
  static void Write(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
  }
  // The marker for a file that cannot be opened keeps a lost file from passing for an empty one.
  static std::string Read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
  }
  // Hidden entries are listed too, so a temporary file with a leading dot would also show up as a
  // leftover.
  QStringList Entries() const {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir folder;
};

TEST_F(FileAccessTest, WritesTheWholeFileAndReplacesTheOldOne) {
  const std::string path = Path("tira.qcw");
  Write(path, "old\r\n");
  EXPECT_EQ(WriteFileAtomically(path, kStrip), "");
  EXPECT_EQ(Read(path), kStrip);
  EXPECT_EQ(Entries(), QStringList{"tira.qcw"});
}

TEST_F(FileAccessTest, AWriteThatFailsPartWayKeepsTheOldFile) {
  const std::string path = Path("tira.qcw");
  Write(path, "old strip\r\n");
  {
    // The old file is written before the limit applies, and 64 bytes lie below the strip's 126, so
    // only the new save can hit it.
    testing::FileSizeLimit limit(64);  // the strip is 126 bytes
    EXPECT_EQ(WriteFileAtomically(path, kStrip), "el archivo supera el tamaño máximo permitido");
  }
  EXPECT_EQ(Read(path), "old strip\r\n");
  EXPECT_EQ(Entries(), QStringList{"tira.qcw"});  // no temporary file left behind
}

// Some file systems (NFS, a full thin-provisioned disk) report a failed write
// only when the data is synced: the save fails and the old file stays.
TEST_F(FileAccessTest, AWriteThatFailsOnlyWhenSyncedKeepsTheOldFile) {
  // Swaps the sync function for one that fails as a full disk would, setting errno and returning
  // -1. The replacement is global to the file code, so the destructor puts the previous function
  // back however the test ends; otherwise later tests would fail to save.
  struct FailingSync {
    FailingSync() : previous(ReplaceFileSyncForTests([](int) {
      errno = ENOSPC;
      return -1;
    })) {}
    ~FailingSync() { ReplaceFileSyncForTests(previous); }
    FileSyncFunction previous;
  } failing;
  const std::string path = Path("tira.qcw");
  Write(path, "old strip\r\n");
  EXPECT_EQ(WriteFileAtomically(path, kStrip), SystemErrorText(ENOSPC));
  EXPECT_EQ(Read(path), "old strip\r\n");
  EXPECT_EQ(Entries(), QStringList{"tira.qcw"});
}

// A real full device: a small tmpfs filled to the last page.
TEST_F(FileAccessTest, OnAFullDeviceTheOldFileStaysAndTheReasonIsSpanish) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small device needs root";
  const std::string mountPoint = Path("device");
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
  // Even root may be denied a mount, for example in a container, so this skips the test instead of
  // failing it.
  if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  // Declared right after the mount so that an early return also unmounts, before the fixture
  // removes its folder. MNT_DETACH works even while the filler is still open, as it is if an
  // assertion stops the test before the close.
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mountPoint};

  const std::string path = mountPoint + "/tira.qcw";
  // The old file must be written before the filler, while there is still room for it.
  Write(path, "old strip\r\n");
  const int filler = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'x');
  // A short write still counts as progress, so the loop ends only when a write adds nothing. At
  // 64k the device takes at most sixteen of these blocks.
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  // Tells a full device from a write that stopped for another reason; it has to come before
  // another call can change errno.
  ASSERT_EQ(errno, ENOSPC);
  ::close(filler);

  EXPECT_EQ(WriteFileAtomically(path, kStrip), "no queda espacio en el dispositivo");
  EXPECT_EQ(Read(path), "old strip\r\n");
}

// Written in pieces, the file appears only on Commit(); a piece that fails,
// or a write dropped before Commit(), leaves the old file and nothing beside it.
TEST_F(FileAccessTest, AFileWrittenInPiecesReplacesTheOldOneOnlyWhole) {
  const std::string path = Path("registro.csv");
  const std::string large(3 << 20, 'x');  // beyond the buffer: written at once
  {
    Write(path, "old\r\n");
    const auto file = WriteFileInParts(path);
    EXPECT_EQ(file->Append("a;"), "");
    EXPECT_EQ(file->Append(large), "");
    EXPECT_EQ(file->Append("b\r\n"), "");
    // Between the pieces and Commit() a reader still sees the old file, although the large piece
    // has already gone to disk.
    EXPECT_EQ(Read(path), "old\r\n");
    EXPECT_EQ(file->Commit(), "");
    EXPECT_EQ(Read(path), "a;" + large + "b\r\n");
  }
  Write(path, "old\r\n");
  {
    // Leaving this block destroys the writer without a Commit(), which must discard what was
    // written.
    const auto dropped = WriteFileInParts(path);
    EXPECT_EQ(dropped->Append(large), "");
  }
  EXPECT_EQ(Read(path), "old\r\n");
  EXPECT_EQ(Entries(), QStringList{"registro.csv"});
  {
    // The limit is 1 MiB against a piece of 3 MiB. The two bytes of "a;" are accepted because they
    // are only buffered; the large piece reaches the disk and fails. From then on the error
    // sticks: a small piece that would fit and Commit() itself return the same message, so a
    // caller may check only at the end.
    testing::FileSizeLimit limit(1 << 20);
    const auto file = WriteFileInParts(path);
    EXPECT_EQ(file->Append("a;"), "");
    EXPECT_EQ(file->Append(large), "el archivo supera el tamaño máximo permitido");
    EXPECT_EQ(file->Append("b"), "el archivo supera el tamaño máximo permitido");
    EXPECT_EQ(file->Commit(), "el archivo supera el tamaño máximo permitido");
  }
  EXPECT_EQ(Read(path), "old\r\n");
  EXPECT_EQ(Entries(), QStringList{"registro.csv"});
  ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
  EXPECT_EQ(WriteFileInParts(Path("sub"))->Commit(), "el destino no es un archivo normal");
}

TEST_F(FileAccessTest, RefusesToSaveOverWhatIsNotAnOrdinaryFile) {
  ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const char* name : {"sub", "fifo"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(WriteFileAtomically(Path(name), kStrip), "el destino no es un archivo normal");
  }
  // The refused save must not have replaced the folder with a file either.
  EXPECT_TRUE(QFileInfo(folder.filePath("sub")).isDir());
}

TEST_F(FileAccessTest, AReadNeverWaitsOnAFifoOrADevice) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_TRUE(QFile::link(folder.filePath("fifo"), folder.filePath("link.qcw")));
  // Opening a FIFO that has no writer normally blocks, and /dev/zero never ends, so a regression
  // may show up as a hang. The link checks that the target's type decides, not the link's.
  for (const std::string& path : {Path("fifo"), Path("link.qcw"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    const FileService::ReadResult read = ReadFileStart(path, 1024);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "no es un archivo normal");
  }
}

TEST_F(FileAccessTest, AReadSaysWhetherTheFileEndsWithinTheLimit) {
  Write(Path("eight"), "12345678");
  // A file exactly as long as the limit still counts as whole; with a limit of 7 the same eight
  // bytes come back cut and marked so.
  const FileService::ReadResult whole = ReadFileStart(Path("eight"), 8);
  EXPECT_TRUE(whole.ok);
  EXPECT_TRUE(whole.wholeFile);
  EXPECT_EQ(whole.bytes, "12345678");
  const FileService::ReadResult start = ReadFileStart(Path("eight"), 7);
  EXPECT_TRUE(start.ok);
  EXPECT_FALSE(start.wholeFile);
  EXPECT_EQ(start.bytes, "1234567");
  const FileService::ReadResult missing = ReadFileStart(Path("none"), 7);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "la carpeta o el archivo no existe");
}

// The read stops once it holds the size the file had when opened, yet a
// file longer than that (grown since, or one the system sizes as empty) is
// read on to the limit as before; the time comes from the same opening.
TEST_F(FileAccessTest, AReadHoldsTheFileUpToTheLimitWhateverItsSize) {
  // Digits run from 1 to 9 and start over, so neighbouring bytes differ and a shifted or repeated
  // piece would show in the comparison. For nine bytes and a limit of 8, "12345678" is expected,
  // with wholeFile false.
  const auto digits = [](std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += char('1' + i % 9);
    return bytes;
  };
  constexpr std::size_t kLimit = 8;
  struct Case {
    std::string bytes;
    std::size_t limit;
  } const cases[] = {{"", kLimit},
                     {digits(1), kLimit},
                     {digits(kLimit - 1), kLimit},
                     {digits(kLimit), kLimit},
                     {digits(kLimit + 1), kLimit},
                     {digits(100), kLimit},
                     {kStrip, StripFile::kMaxStripBytes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    const std::string& bytes = c.bytes;
    const std::string path = Path("f.qcw");
    // The same path is rewritten for each case, so the status must be taken after this write for
    // the times to match.
    Write(path, bytes);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    const FileService::ReadResult read = ReadFileStart(path, c.limit);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.bytes, bytes.substr(0, c.limit));
    EXPECT_EQ(read.wholeFile, bytes.size() <= c.limit);
    ASSERT_TRUE(read.modifiedAt);
    EXPECT_EQ(read.modifiedAt->seconds, status.st_mtim.tv_sec);
    EXPECT_EQ(read.modifiedAt->nanoseconds, status.st_mtim.tv_nsec);
  }

  // Sized as empty, holding more: the program's own command line.
  const std::string commandLine = Read("/proc/self/cmdline");
  // More than three bytes are needed for the limit of 3 below to cut the text.
  ASSERT_GT(commandLine.size(), 3u);
  const FileService::ReadResult whole = ReadFileStart("/proc/self/cmdline", commandLine.size());
  EXPECT_TRUE(whole.ok);
  EXPECT_EQ(whole.bytes, commandLine);
  EXPECT_TRUE(whole.wholeFile);
  const FileService::ReadResult start = ReadFileStart("/proc/self/cmdline", 3);
  EXPECT_EQ(start.bytes, commandLine.substr(0, 3));
  EXPECT_FALSE(start.wholeFile);
}

TEST_F(FileAccessTest, APathWithANulNamesNoFile) {
  Write(Path("ab"), kStrip);
  // The length is given because a literal starting with a NUL would otherwise make an empty
  // string. Passed to the system as a C string, this path would end at "ab", an existing strip, so
  // the checks below make sure that file is neither read nor overwritten.
  const std::string withNul = Path("ab") + std::string("\0cd", 3);
  EXPECT_FALSE(IsOrdinaryFilePath(withNul));
  EXPECT_FALSE(ReadFileStart(withNul, 100).ok);
  EXPECT_EQ(WriteFileAtomically(withNul, "x"), "el nombre contiene un carácter nulo");
  EXPECT_EQ(Read(Path("ab")), kStrip);
  EXPECT_TRUE(IsOrdinaryFilePath(Path("ab")));
}

TEST(SystemErrorText, NamesTheCommonCausesInSpanish) {
  EXPECT_EQ(SystemErrorText(ENOSPC), "no queda espacio en el dispositivo");
  EXPECT_EQ(SystemErrorText(EACCES), "permiso denegado");
  EXPECT_EQ(SystemErrorText(EROFS), "el sistema de archivos es de solo lectura");
  // A number without a text of its own falls back to a message that carries the number.
  EXPECT_EQ(SystemErrorText(9999), "error del sistema número 9999");
}

}  // namespace
}  // namespace densilab
