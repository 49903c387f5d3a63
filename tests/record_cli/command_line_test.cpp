#include "record_cli/command_line.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <sstream>

#include "record_cli/command_fixture.h"

namespace densilab {
namespace {

using testing::Backend;
using testing::CommandLineErrors;
using testing::CommandLineTest;
using testing::Strip;

TEST_P(CommandLineTest, ImportBaselineAndStatusGiveTheExitCodes) {
  for (int day = 1; day <= 5; ++day) AddStrip(day, day % 2 ? "1.19" : "1.20");
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Importadas: 5"), std::string::npos);
  EXPECT_EQ(Run({"status"}), kExitNoReference);
  EXPECT_NE(out.str().find("sin referencia"), std::string::npos);

  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();
  EXPECT_NE(out.str().find("pasos: velocidad 10, alto 14, bajo 6"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"status"}), kExitInControl);

  // Each day's strip decides the code; a trend is printed but does not raise it.
  struct Day {
    const char* speed;
    int code;
    const char* says;
  } const days[] = {
      {"1.22", kExitInControl, "IV 1.220, diferencia +0.03: en control"},
      {"1.25", kExitInControl, "diferencia +0.06"},
      // The run starts at +0.03, beyond the densitometer's repeatability.
      {"1.28", kExitInControl, "IV 1.280, diferencia +0.09: en control\n"},
      {"1.31", kExitWarning, "IV 1.310, diferencia +0.12: atención, tendencia"},
      {"1.40", kExitOutOfControl, "fuera de control"},
  };
  int day = 6;
  for (const Day& d : days) {
    SCOPED_TRACE(d.speed);
    AddStrip(day++, d.speed);
    ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
    EXPECT_EQ(Run({"status", "--processor", "Sala 1"}), d.code);
    EXPECT_NE(out.str().find(d.says), std::string::npos) << out.str();
  }
  // A second processor with no strip: the worse one still decides.
  ASSERT_EQ(Run({"processors", "add", "Sala 2"}), kExitInControl) << err.str();
  EXPECT_EQ(Run({"status"}), kExitOutOfControl);
  EXPECT_NE(out.str().find("Sala 2: sin tiras"), std::string::npos);
}

// Baselines and events are numbered per processor, in time order: a
// processor's only baseline is "Referencia 1" whatever the others hold, and
// the number printed on saving is the one listed after.
TEST_P(CommandLineTest, BaselinesAndEventsAreNumberedPerProcessor) {
  for (int day = 1; day <= 6; ++day) AddStrip(day, "1.19");
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"import", "--processor", "Sala 2", "/lab"}), kExitInControl) << err.str();
  // Sala 1: a baseline from the 2nd, then one from the 1st (its first).
  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--from", "2026-11-02", "--to", "2026-11-06"}),
            kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Referencia 1 guardada"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--from", "2026-11-01", "--to", "2026-11-05"}),
            kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Referencia 1 guardada"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"baseline", "show", "--processor", "Sala 1"}), kExitInControl);
  EXPECT_NE(out.str().find("Referencia 1 desde 2026-11-01 hasta la víspera del 2026-11-02"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Referencia 2 desde 2026-11-02"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 2", "--suggested"}), kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Referencia 1 guardada"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"baseline", "show", "--processor", "Sala 2"}), kExitInControl);
  EXPECT_NE(out.str().find("Referencia 1 desde 2026-11-01"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Referencia 3"), std::string::npos) << out.str();

  ASSERT_EQ(Run({"events", "add", "--processor", "Sala 1", "--kind", "recarga", "--date", "2026-11-03T09:00"}),
            kExitInControl) << err.str();
  ASSERT_EQ(Run({"events", "add", "--processor", "Sala 2", "--kind", "recarga", "--date", "2026-11-04T09:00"}),
            kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Suceso 1 guardado: 2026-11-04T09:00:00"), std::string::npos) << out.str();
  // An earlier event comes first: the list follows time.
  ASSERT_EQ(Run({"events", "add", "--processor", "Sala 2", "--kind", "otro", "--date", "2026-11-02T09:00"}),
            kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Suceso 1 guardado: 2026-11-02T09:00:00"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"events", "list", "--processor", "Sala 2"}), kExitInControl);
  EXPECT_EQ(out.str(), "1  2026-11-02T09:00:00  otro\n2  2026-11-04T09:00:00  recarga de química\n");
}

TEST_P(CommandLineTest, AFilmBatchCrossoverShiftsTheReference) {
  for (int day = 1; day <= 5; ++day) AddStrip(day, "1.19");
  ASSERT_EQ(Run({"import", "--processor", "P", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--suggested"}), kExitInControl) << err.str();
  // Five days with a strip of each batch: the new film reads 0.05 faster.
  std::string oldIds, newIds;
  int id = 6;
  for (int day = 6; day <= 10; ++day) {
    const std::string d = "2026-11-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    files.files["/batch/old" + std::to_string(day) + ".qcw"] = Strip("1.19");
    files.files["/batch/new" + std::to_string(day) + ".qcw"] = Strip(day == 10 ? "1.26" : "1.24");
    ASSERT_EQ(Run({"import", "--processor", "P", "--date", d + "T08:00", "/batch/old" + std::to_string(day) + ".qcw"}), 0);
    ASSERT_EQ(Run({"import", "--processor", "P", "--date", d + "T08:05", "/batch/new" + std::to_string(day) + ".qcw"}), 0);
    oldIds += (oldIds.empty() ? "" : ",") + std::to_string(id++);
    newIds += (newIds.empty() ? "" : ",") + std::to_string(id++);
  }
  ASSERT_EQ(Run({"events", "add", "--processor", "P", "--kind", "cruce", "--date", "2026-11-10T09:00",
                 "--text", "lote 7", "--old", oldIds, "--new", newIds}),
            kExitInControl)
      << err.str();
  EXPECT_NE(out.str().find("Desplaza la referencia 1 desde el 2026-11-10: base+velo 0.000, IV +0.054, IC 0.000"),
            std::string::npos)
      << out.str();
  // From that day on, the new film's 1.24 is in control; before it, 0.05 above.
  files.files["/batch/new11.qcw"] = Strip("1.24");
  ASSERT_EQ(Run({"import", "--processor", "P", "--date", "2026-11-11T08:00", "/batch/new11.qcw"}), 0);
  EXPECT_EQ(Run({"status", "--processor", "P"}), kExitInControl);
  EXPECT_NE(out.str().find("IV 1.240, diferencia 0.00: en control"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"baseline", "show", "--processor", "P"}), kExitInControl);
  EXPECT_NE(out.str().find("cruce de lote del 2026-11-10: base+velo 0.000, IV +0.054"), std::string::npos)
      << out.str();
  // Every named strip carries its batch, on each pair day.
  EXPECT_EQ(Run({"strips", "--processor", "P"}), kExitInControl);
  const auto count = [](const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(out.str(), "lote antiguo"), 5) << out.str();
  EXPECT_EQ(count(out.str(), "lote nuevo"), 5) << out.str();

  // A crossover that is not five pairs of one day each is refused, unstored.
  EXPECT_EQ(Run({"events", "add", "--processor", "P", "--kind", "cruce", "--date", "2026-11-10",
                 "--old", "6,8", "--new", "7,9"}),
            kExitRefused);
  EXPECT_NE(err.str().find("al menos 5 parejas"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"events", "list", "--processor", "P"}), kExitInControl);
  const std::string events = out.str();
  EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 1) << events;
}

// A day range leaves a set-aside strip out, as --suggested does; naming one
// in --strips is refused with its reason, nothing stored.
TEST_P(CommandLineTest, ABaselineOfADayRangeTakesNoSetAsideStrip) {
  for (int day = 1; day <= 6; ++day) AddStrip(day, day == 3 ? "1.40" : "1.20");
  ASSERT_EQ(Run({"import", "--processor", "P", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"strips", "exclude", "--processor", "P", "--strip", "3", "--reason", "tira velada"}), kExitInControl)
      << err.str();
  EXPECT_EQ(Run({"baseline", "set", "--processor", "P", "--strips", "1,2,3,4,5,6"}), kExitRefused);
  EXPECT_EQ(err.str(), "densilab-registro: la tira 3 está apartada (tira velada) y no puede formar parte de una "
                       "referencia\n");
  ASSERT_EQ(Run({"baseline", "show", "--processor", "P"}), kExitInControl);
  EXPECT_EQ(out.str(), "P: sin referencia\n");

  ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--from", "2026-11-01", "--to", "2026-11-06"}), kExitInControl)
      << err.str();
  EXPECT_NE(out.str().find("Tiras: 1 (2026-11-01) 2 (2026-11-02) 4 (2026-11-04) 5 (2026-11-05) 6 (2026-11-06)\n"),
            std::string::npos)
      << out.str();
  ASSERT_EQ(Run({"strips", "include", "--processor", "P", "--strip", "3"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "show", "--processor", "P"}), kExitInControl);
  EXPECT_NE(out.str().find("(5 tiras)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("IV 1.200"), std::string::npos) << out.str();  // strip 3's 1.40 never in it
  EXPECT_EQ(out.str().find("Aviso"), std::string::npos) << out.str();
}

TEST_P(CommandLineTest, ExportWritesOneRowPerStrip) {
  for (int day = 1; day <= 5; ++day) AddStrip(day, "1.19");
  AddStrip(6, "\"1,31\"");  // quoted, so the comma stays in the reading
  ASSERT_EQ(Run({"import", "--processor", "Sala \"A\", planta 1", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala \"A\", planta 1", "--from", "2026-11-01",
                 "--to", "2026-11-05"}),
            kExitInControl)
      << err.str();
  ASSERT_EQ(Run({"export", "--csv", "/out/registro.csv"}), kExitInControl) << err.str();
  const std::string csv = files.files["/out/registro.csv"];
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(csv.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(lines[0].starts_with("procesadora,fecha,archivo,nota,D1,"));
  EXPECT_TRUE(lines[6].starts_with("\"Sala \"\"A\"\", planta 1\",2026-11-06T08:00:00,d06.qcw,,0.20,"))
      << lines[6];
  // "1,31" reads as 1 (a comma is no decimal point): far below the reference.
  EXPECT_NE(lines[6].find("\"1,31\""), std::string::npos);
  EXPECT_NE(lines[6].find(",1.000,-0.19,fuera de control,"), std::string::npos) << lines[6];

  ASSERT_EQ(Run({"export", "--csv", "/out/es.csv", "--excel-es"}), kExitInControl);
  const std::string es = files.files["/out/es.csv"];
  EXPECT_TRUE(es.starts_with("\xEF\xBB\xBFprocesadora;fecha;archivo;nota;D1;"));
  EXPECT_NE(es.find(";1,000;-0,19;fuera de control;"), std::string::npos);
  EXPECT_NE(es.find(";1,31;"), std::string::npos);  // the reading as typed, no quotes needed
}

INSTANTIATE_TEST_SUITE_P(Backends, CommandLineTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), testing::BackendName);

TEST_F(CommandLineErrors, EachFailureHasItsCodeAndOneSpanishLine) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } const cases[] = {
      {{"status", "--verbose"}, kExitUsage, "opción desconocida: --verbose"},
      {{"fly"}, kExitUsage, "orden desconocida: fly"},
      {{"import", "/lab"}, kExitUsage, "falta --processor NOMBRE"},
      {{"import", "--processor", "P", "--date", "ayer", "/lab"}, kExitUsage, "fecha no válida: ayer"},
      {{"status", "--csv", "x"}, kExitUsage, "la orden status no admite --csv"},
      {{"--db", "postgresql://lab:secreto@servidor/registro", "status"}, kExitUsage,
       "no puede llevar la contraseña"},
      {{"baseline", "show", "--processor", "nadie"}, kExitRefused, "no hay ninguna procesadora llamada nadie"},
      {{"import", "--processor", "P", "/lab/missing.qcw"}, kExitRefused,
       "el archivo /lab/missing.qcw no se pudo leer"},
      {{"processors", "add", "P", "--warning-limit", "0.2"}, kExitRefused, "límite de atención"},
      {{"processors", "add", "P", "--fog-limit", "x"}, kExitUsage, "--fog-limit necesita una densidad"},
  };
  MakeEmptyRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    EXPECT_EQ(Run(c.args), c.code);
    const std::string text = err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_TRUE(text.starts_with("densilab-registro: ")) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

TEST_F(CommandLineErrors, HelpAndNoArgumentsShowTheSpanishUsage) {
  EXPECT_EQ(Run({"--help"}), kExitInControl);
  EXPECT_TRUE(out.str().starts_with("Uso: densilab-registro"));
  EXPECT_NE(out.str().find("Códigos de salida:"), std::string::npos);
  EXPECT_EQ(Run({}), kExitUsage);
  EXPECT_TRUE(err.str().starts_with("Uso: densilab-registro"));
}

TEST_F(CommandLineErrors, ADatabaseThatCannotBeUsedIsExitCodeFive) {
  const QString path = folder.filePath("texto.sqlite");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  EXPECT_EQ(Run({"--db", path.toStdString(), "status"}), kExitDatabase);
  EXPECT_NE(err.str().find("el archivo no es una base de datos"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--db", "/no/such/folder/r.sqlite", "status"}), kExitDatabase);
  EXPECT_EQ(err.str(), "densilab-registro: no existe el registro /no/such/folder/r.sqlite\n");
  EXPECT_EQ(Run({"--db", "/no/such/folder/r.sqlite", "import", "--processor", "P", "/lab"}), kExitDatabase);
  EXPECT_NE(err.str().find("la carpeta no existe"), std::string::npos) << err.str();
}

// A record on a read-only file system (as root: a small tmpfs remounted
// read-only; else a write-protected file): it can be read, and a write is
// refused with the reason, changing nothing.
TEST_F(CommandLineErrors, AReadOnlyDatabaseIsReadButNeverWritten) {
  const std::string mountPoint = folder.filePath("ro").toStdString();
  ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
  const bool root = ::geteuid() == 0;
  bool mounted = root && ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") == 0;
  struct Unmount {
    std::string at;
    bool active;
    ~Unmount() {
      if (active) ::umount2(at.c_str(), MNT_DETACH);
    }
  } unmount{mountPoint, mounted};
  if (root && !mounted) GTEST_SKIP() << "as root, a read-only file system needs a tmpfs mount";
  const std::string db = mountPoint + "/r.sqlite";
  files.files["/lab/a.qcw"] = Strip("1.19");
  source.times["/lab/a.qcw"] = "2026-11-01T08:00:00";
  ASSERT_EQ(Run({"--db", db, "import", "--processor", "P", "/lab/a.qcw"}), kExitInControl) << err.str();
  if (mounted) {
    ASSERT_EQ(::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m"), 0)
        << std::strerror(errno);
  } else {
    ASSERT_EQ(::chmod(db.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(mountPoint.c_str(), 0555), 0);
  }
  EXPECT_EQ(Run({"--db", db, "status"}), kExitNoReference) << err.str();
  EXPECT_NE(out.str().find("P: 01/11/2026 08:00"), std::string::npos);
  files.files["/lab/b.qcw"] = Strip("1.20");
  source.times["/lab/b.qcw"] = "2026-11-02T08:00:00";
  EXPECT_EQ(Run({"--db", db, "import", "--processor", "P", "/lab/b.qcw"}), kExitDatabase);
  EXPECT_NE(err.str().find("solo lectura"), std::string::npos) << err.str();
  // A note that cannot be written is a failure of the database, not a refusal.
  EXPECT_EQ(Run({"--db", db, "strips", "note", "--processor", "P", "--strip", "1", "--text", "x"}), kExitDatabase);
  EXPECT_NE(err.str().find("solo lectura"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"--db", db, "strips", "--processor", "P"}), kExitInControl);
  const std::string listed = out.str();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2) << listed;  // the header and the strip
  if (!mounted) ::chmod(mountPoint.c_str(), 0755);
}

}  // namespace
}  // namespace densilab
