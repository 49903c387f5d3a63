/*
 * Checks `strips show`, which prints one strip with its values, status and note and, when it is
 * out of pattern, the possible causes. SetUpRecord gives every test the same seven strips and
 * baseline, and the tests then ask for the jump, strip 6, or its neighbour in control. The last
 * test also points causesFile at a table of its own, which is read again on each command.
 */
#include <QTemporaryDir>
#include <fstream>

#include "record_cli/command_fixture.h"
#include "record_cli/exit_code.h"

namespace densilab::testing {
namespace {

class StripShow : public CommandLineTest {
 protected:
  // Five baseline strips (IV 1.19), then a jump of +0.14 on 2026-11-06 and
  // a strip back in control the day after.
  void SetUpRecord() {
    // One strip a day from the 1st, so in a fresh record the strip number equals the day. The
    // tests rely on that when they ask for strips 6 and 7.
    for (int day = 1; day <= 5; ++day) AddStrip(day, "1.19");
    AddStrip(6, "1.33");
    AddStrip(7, "1.19");
    ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();
  }
};

TEST_P(StripShow, ShowsOneStripWholeAndTheCausesOfItsPattern) {
  SetUpRecord();
  ASSERT_EQ(Run({"strips", "note", "--processor", "Sala 1", "--strip", "6", "--text", "repetida"}), kExitInControl);
  ASSERT_EQ(Run({"strips", "show", "--processor", "Sala 1", "--strip", "6"}), kExitInControl) << err.str();
  const std::string shown = out.str();
  for (const char* part : {"Tira 6 de Sala 1: 06/11/2026 08:00, d06.qcw", "10: 1.33", "IV: 1.330 +0.14 (referencia 1.190)",
                           "Estado: atención", "Nota: repetida",
                           "Posibles causas (a revisar) — salto brusco en una tira; sube solo la velocidad; salto "
                           "brusco: después, la química:",
                           "  1. repetir la tira y volver a leerla", "exposición del sensitómetro"}) {
    EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
  }
  // With no causes file of its own, the command has nothing to warn about.
  EXPECT_EQ(err.str(), "");
  // In control: no causes.
  ASSERT_EQ(Run({"strips", "show", "--processor", "Sala 1", "--strip", "7"}), kExitInControl) << err.str();
  EXPECT_EQ(out.str().find("Posibles causas"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Estado: en control"), std::string::npos);
}

TEST_P(StripShow, RefusesAStripOfAnotherProcessorAndAUsageItDoesNotTake) {
  SetUpRecord();
  // A strip that is not there is refused after a well-formed command; the two below are usage
  // errors, one for an option that show does not take and one for the missing --strip.
  EXPECT_EQ(Run({"strips", "show", "--processor", "Sala 1", "--strip", "99"}), kExitRefused);
  EXPECT_NE(err.str().find("la tira 99 no es de Sala 1"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"strips", "show", "--processor", "Sala 1", "--strip", "6", "--text", "x"}), kExitUsage);
  EXPECT_EQ(Run({"strips", "show", "--processor", "Sala 1"}), kExitUsage);
}

// A site's table with a bad row: named by its line, the built-in one used.
TEST_P(StripShow, ABadSiteTableIsNamedAndTheBuiltInOneStays) {
  SetUpRecord();
  QTemporaryDir dir;
  causesFile = dir.filePath("causas.tsv").toStdString();
  std::ofstream(causesFile) << "# propia\nnombre=x\tiv>=0.03\tcausas=a\nnombre=y\tib>=0.03\tcausas=b\n";
  ASSERT_EQ(Run({"strips", "show", "--processor", "Sala 1", "--strip", "6"}), kExitInControl) << err.str();
  // A bad table is reported on err but does not fail the command, which still exits as in control.
  EXPECT_NE(err.str().find("fila 3: campo desconocido «ib»"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("1. repetir la tira"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("  a\n"), std::string::npos);
  // Fixed, its rows follow the built-in ones.
  std::ofstream(causesFile) << "nombre=propia\tiv>=0.03\tcausas=filtro del sensitómetro cambiado\n";
  ASSERT_EQ(Run({"strips", "show", "--processor", "Sala 1", "--strip", "6"}), kExitInControl) << err.str();
  EXPECT_EQ(err.str(), "");
  // The number before the cause is left out, since it depends on how many built-in causes come
  // first.
  EXPECT_NE(out.str().find(". filtro del sensitómetro cambiado\n"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Backends, StripShow, ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab::testing
