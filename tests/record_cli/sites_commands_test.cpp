/*
 * Runs the record's commands and compares their text, JSON and exit codes to pin how processors
 * are grouped under sites, how one site narrows a command, and what is refused. Tests that need
 * sites start from MakeGroup. After that each step is a Run whose text is read from out or err
 * before the next one, since both hold the last command's output alone. The SitesCommands tests
 * run once per backend; the parsing test uses no fixture.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "record_cli/command_fixture.h"
#include "record_cli/invocation.h"

namespace densilab {
namespace {

using testing::CommandLineTest;
using testing::Lines;

class SitesCommands : public CommandLineTest {
 protected:
  // Norte with Sala 1, Sur with Sala 2, Sala 3 in none; each with its strips.
  void MakeGroup() {
    ASSERT_EQ(Run({"sites", "add", "Norte"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"sites", "add", "Sur"}), kExitInControl) << err.str();
    for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
    // The same five strips go into all three processors, so their rows differ by name and site
    // alone. Importing is enough to bring a processor into the record.
    for (const char* p : {"Sala 1", "Sala 2", "Sala 3"}) {
      ASSERT_EQ(Run({"import", "--processor", p, "/lab"}), kExitInControl) << err.str();
    }
    // The sites must exist by now, because setting an unknown one is refused. Sur is assigned
    // before Norte, so groups listed in order of assignment would fail the order checks.
    ASSERT_EQ(Run({"processors", "set", "Sala 2", "--site", "Sur"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"processors", "set", "Sala 1", "--site", "Norte"}), kExitInControl) << err.str();
  }
};

// A record without sites reads as before there were any: no heading, no key.
TEST_P(SitesCommands, ARecordWithoutSitesIsOneSiteAsBefore) {
  ASSERT_EQ(Run({"processors", "add", "Sala 1"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"sites", "list"}), kExitInControl) << err.str();
  EXPECT_EQ(out.str(), "El registro no tiene centros: es uno solo.\n");
  Run({"status"});
  // rfind with position 0 tries the start of the text alone, so this is a prefix test: a heading
  // before the first processor would fail it.
  EXPECT_EQ(out.str().rfind("Sala 1: ", 0), 0u) << out.str();
  // Without its first letter the word matches both headings, "Centro: " and "Sin centro".
  EXPECT_EQ(out.str().find("entro"), std::string::npos) << out.str();
  Run({"status", "--json"});
  EXPECT_EQ(out.str().find("centro"), std::string::npos) << out.str();
}

TEST_P(SitesCommands, StatusAndListsGroupBySiteAndSiteLimitsThem) {
  MakeGroup();
  ASSERT_EQ(Run({"sites", "list"}), kExitInControl) << err.str();
  EXPECT_EQ(out.str(), "Norte\nSur\n");
  Run({"status"});
  const std::string all = out.str();
  const auto at = [&all](const char* text) { return all.find(text); };
  // These three must be ASSERTs: npos is the largest size_t, so a missing heading on the right of
  // the EXPECT_LTs below would pass as "later".
  ASSERT_NE(at("Centro: Norte\nSala 1: "), std::string::npos) << all;
  ASSERT_NE(at("Centro: Sur\nSala 2: "), std::string::npos) << all;
  ASSERT_NE(at("Sin centro\nSala 3: "), std::string::npos) << all;
  EXPECT_LT(at("Centro: Norte"), at("Centro: Sur"));
  EXPECT_LT(at("Centro: Sur"), at("Sin centro\n"));

  Run({"status", "--site", "Sur"});
  EXPECT_NE(out.str().find("Centro: Sur\nSala 2: "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Sala 1"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Sala 3"), std::string::npos) << out.str();

  Run({"status", "--json"});
  const QJsonArray json = QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).array();
  // Text that is not a JSON array parses to an empty one, so this stops the test before the
  // elements are indexed.
  ASSERT_EQ(json.size(), 3);
  EXPECT_EQ(json[0].toObject()["centro"].toString(), "Norte");
  EXPECT_EQ(json[1].toObject()["centro"].toString(), "Sur");
  // Once the record has sites, a processor in none still carries the key, with this text; in a
  // record without sites the key is absent.
  EXPECT_EQ(json[2].toObject()["centro"].toString(), "sin centro");

  ASSERT_EQ(Run({"processors", "list", "--site", "Norte"}), kExitInControl) << err.str();
  // Two lines are the site's heading and its single processor.
  EXPECT_EQ(Lines(out.str()), 2u) << out.str();
  EXPECT_EQ(out.str().rfind("Centro: Norte\nSala 1: ", 0), 0u) << out.str();

  ASSERT_EQ(Run({"report", "--all", "--site", "Sur", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf",
                 "/out/sur.pdf"}),
            kExitInControl)
      << err.str();
  // If the report wrote nothing, operator[] gives an empty string here and the prefix test fails.
  EXPECT_EQ(files.files["/out/sur.pdf"].rfind("%PDF", 0), 0u);
  // Sala 1 is in Norte, not Sur. The answer is the usage code, not the kExitRefused that an
  // unknown site gets.
  EXPECT_EQ(Run({"report", "--processor", "Sala 1", "--site", "Sur", "--from", "2026-11-01", "--to", "2026-11-30",
                 "--pdf", "/out/x.pdf"}),
            kExitUsage);
}

// What is refused says why on one line and changes nothing.
TEST_P(SitesCommands, ABadSiteIsRefusedAndNothingChanges) {
  MakeGroup();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // kExitUsage is for a command that is badly formed, kExitRefused for a well-formed one whose
  // value cannot be accepted. The 2001 letters are one past the limit of 2000, and an empty name
  // gets the same message as a blank one.
  const Case cases[] = {
      {{"sites", "add", "Norte"}, kExitRefused, "ya hay un centro llamado Norte"},
      {{"sites", "add", " "}, kExitRefused, "el nombre del centro está vacío"},
      {{"sites", "add", std::string(2001, 'x')}, kExitRefused, "más de 2000 caracteres"},
      {{"sites", "rename", "Este", "Oeste"}, kExitRefused, "no hay ningún centro llamado Este"},
      {{"sites", "rename", "Norte", "Sur"}, kExitRefused, "ya hay un centro llamado Sur"},
      {{"sites", "rename", "Norte"}, kExitUsage, "el nombre y el nuevo"},
      {{"sites", "remove"}, kExitUsage, "list, add o rename"},
      {{"processors", "set", "Sala 3", "--site", "Este"}, kExitRefused, "no hay ningún centro llamado Este"},
      {{"processors", "add", "Sala 4", "--site", "Este"}, kExitRefused, "no hay ningún centro llamado Este"},
      {{"status", "--site", "Este"}, kExitRefused, "no hay ningún centro llamado Este"},
      {{"processors", "set", "Sala 3", "--site", ""}, kExitRefused, "el nombre del centro está vacío"},
      {{"status", "--site", " "}, kExitRefused, "el nombre del centro está vacío"},
  };
  for (const Case& c : cases) {
    // The trace reads args[1], so a new case needs at least two arguments.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  // All the cases ran on one record, so what is left shows whether any of them stored something:
  // no third site, both names as they were, no Sala 4, and Sala 3 still in no site.
  ASSERT_EQ(Run({"sites", "list"}), kExitInControl);
  EXPECT_EQ(out.str(), "Norte\nSur\n");
  ASSERT_EQ(Run({"processors", "list"}), kExitInControl);
  EXPECT_EQ(out.str().find("Sala 4"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Sin centro\nSala 3: "), std::string::npos) << out.str();
}

TEST_P(SitesCommands, ARenameAndAMoveAreLogged) {
  MakeGroup();
  ASSERT_EQ(Run({"sites", "rename", "Norte", "Centro Norte"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"processors", "set", "Sala 3", "--site", "Centro Norte"}), kExitInControl) << err.str();
  Run({"status"});
  // Sala 1 was put in Norte before the rename and is not set again, so finding it here shows that
  // a rename carries its processors along.
  EXPECT_NE(out.str().find("Centro: Centro Norte\nSala 1: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nSala 3: "), std::string::npos) << out.str();
  // With Sala 3 moved, no processor is left without a site and that heading goes.
  EXPECT_EQ(out.str().find("Sin centro"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"log"}), kExitInControl) << err.str();
  const std::string log = out.str();
  // A change to a site belongs to no processor, so "-" stands where the Sala 3 row below has the
  // processor's name. An addition has an empty old value.
  EXPECT_NE(log.find("  -  centro  alta: «» → «Sur»\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  -  centro  nombre: «Norte» → «Centro Norte»\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Sala 3  procesadora  centro: «» → «Centro Norte»\n"), std::string::npos) << log;
}

// The window takes --site alone; any other option still needs a command.
TEST(SitesInvocation, TheWindowTakesASite) {
  // The list begins with the program's name, which the lists given to Run leave out.
  const Invocation window = ParseInvocation({"densilab-registro", "--site", "Centro Norte", "--db", "r.sqlite"});
  EXPECT_EQ(window.mode, Invocation::Mode::Window);
  EXPECT_EQ(window.site, "Centro Norte");
  EXPECT_EQ(ParseInvocation({"densilab-registro", "--site", "Norte", "--processor", "P"}).mode,
            Invocation::Mode::UsageError);
}

INSTANTIATE_TEST_SUITE_P(Backends, SitesCommands,
                         ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
