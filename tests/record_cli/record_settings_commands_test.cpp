/*
 * Tests the rules chosen for a processor and the report that covers all processors. The rules are
 * followed from the command that sets them, through the list of processors, to the remarks they
 * put in the listing of strips. The report is checked by the files the fixture records as written:
 * a single PDF when it succeeds, none when the command is wrong or refused. Each Run leaves its
 * own text in out and err, and the settings stay in the record from one command to the next.
 */
#include <gtest/gtest.h>

#include "record_cli/command_fixture.h"

namespace densilab {
namespace {

using testing::CommandLineErrors;
using testing::CommandLineTest;
using testing::Lines;

// The line of `listing` that starts with `start`.
std::string LineStarting(const std::string& listing, const std::string& start) {
  // The first match wins, and a last line without its newline is not looked at. With no match the
  // result is empty, so a caller's check of how the line ends fails instead of passing by chance.
  for (std::size_t from = 0, end; (end = listing.find('\n', from)) != std::string::npos; from = end + 1) {
    if (listing.compare(from, start.size(), start) == 0) return listing.substr(from, end - from);
  }
  return {};
}

class RecordSettingsCommands : public CommandLineTest {};

TEST_P(RecordSettingsCommands, TheRulesInForceAreSetShownAndApplied) {
  // Q is added without --rules to show what a new processor gets, 123, beside the 24 asked for P.
  ASSERT_EQ(Run({"processors", "add", "Q"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"processors", "add", "P", "--rules", "24"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"processors", "list"}), kExitInControl) << err.str();
  EXPECT_TRUE(LineStarting(out.str(), "P: ").ends_with("; reglas 24")) << out.str();
  EXPECT_TRUE(LineStarting(out.str(), "Q: ").ends_with("; reglas 123")) << out.str();

  // Rules are digits from 1 to 4 without repeats: 5 and 0 are out of range, 11 repeats one, and a
  // letter or a space is refused, not skipped.
  for (const char* bad : {"5", "0", "11", "12a", " 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run({"processors", "set", "P", "--rules", bad}), kExitUsage);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find("--rules necesita"), std::string::npos) << err.str();
  }
  ASSERT_EQ(Run({"processors", "list"}), kExitInControl);
  // The refused values have left P with its 24.
  EXPECT_TRUE(LineStarting(out.str(), "P: ").ends_with("; reglas 24")) << out.str();

  // A baseline, then IV rising a hundredth a day: rule 1 flags the run when
  // in force, nothing when no rule is.
  for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
  ASSERT_EQ(Run({"import", "--processor", "P", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--suggested"}), kExitInControl) << err.str();
  int day = 9;
  // The rising strips, days 9 to 13, go in a folder of their own, so the second import reads these
  // five alone, after the baseline has been set.
  for (const char* speed : {"1.21", "1.22", "1.23", "1.24", "1.25"}) AddStrip(day++, speed, "0.20", "/trend");
  ASSERT_EQ(Run({"import", "--processor", "P", "/trend"}), kExitInControl) << err.str();
  // The rules change after the import, and the strips are not imported again. The listing must
  // follow all the same, so the rules are applied when the strips are read, not fixed when they
  // come in.
  ASSERT_EQ(Run({"processors", "set", "P", "--rules", "1"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"strips", "--processor", "P"}), kExitInControl) << err.str();
  EXPECT_NE(out.str().find("IV tendencia: 4 seguidas en aumento"), std::string::npos) << out.str();
  // Having no rule in force is a valid setting, listed as "ninguna". The same strips then lose
  // their remark about the trend.
  ASSERT_EQ(Run({"processors", "set", "P", "--rules", ""}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"strips", "--processor", "P"}), kExitInControl) << err.str();
  EXPECT_EQ(out.str().find("tendencia"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"processors", "list"}), kExitInControl);
  EXPECT_TRUE(LineStarting(out.str(), "P: ").ends_with("; reglas ninguna")) << out.str();
}

TEST_P(RecordSettingsCommands, TheReportOfAllProcessorsIsOnePdf) {
  for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  // Sala 2 has no strips, and the report of all must still succeed with it.
  ASSERT_EQ(Run({"processors", "add", "Sala 2"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"report", "--all", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf", "/out/todas.pdf"}),
            kExitInControl)
      << err.str();
  EXPECT_EQ(out.str(), "Informe grabado en /out/todas.pdf\n");
  // Comparing the whole list of writes rules out a second file, such as one for each processor.
  ASSERT_EQ(files.writes, std::vector<std::string>{"/out/todas.pdf"});
  // The opening bytes of a PDF file, enough to tell that a document was written and not a message.
  EXPECT_TRUE(files.files["/out/todas.pdf"].starts_with("%PDF-"));
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordSettingsCommands,
                         ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres), testing::BackendName);

// A wrong command line gives kExitUsage; one that reads well but cannot be carried out gives
// kExitRefused. The second kind here is a report aimed at the record's own database file, which it
// would overwrite, and a report of all from a record without processors.
TEST_F(CommandLineErrors, TheReportIsOfOneProcessorOrOfAllAndWritesNothingOtherwise) {
  const std::string db = folder.filePath("r.sqlite").toStdString();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } const cases[] = {
      {{"report", "--all", "--processor", "P", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf", "a.pdf"},
       kExitUsage, "--all y --processor no van juntas"},
      {{"report", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf", "a.pdf"}, kExitUsage,
       "falta --processor NOMBRE o --all"},
      {{"report", "--all", "--from", "2026-11-01", "--pdf", "a.pdf"}, kExitUsage, "falta --to"},
      {{"report", "--all", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf", db}, kExitRefused,
       "base de datos del registro"},
      {{"report", "--all", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf", "a.pdf"}, kExitRefused,
       "el registro no tiene ninguna procesadora"},
      {{"processors", "add", "P", "--rules", "1234 "}, kExitUsage, "--rules necesita"},
  };
  // The record exists but is empty, which the case about having no processor needs.
  MakeEmptyRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    EXPECT_EQ(Run(c.args), c.code) << err.str();
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  // Checked once after all the cases: none of them may have written a file, the refused reports
  // included.
  EXPECT_TRUE(files.writes.empty());
}

TEST_F(CommandLineErrors, TheHelpNamesTheRulesTheReportOfAllAndTheDaysOfTheTable) {
  // Pairs of a command and a piece of text that its own help must contain.
  const std::pair<const char*, const char*> helps[] = {
      {"processors", "--rules REGLAS"}, {"report", "report --all --from DÍA --to DÍA --pdf ARCHIVO"},
      {"strips", "strips --processor NOMBRE [--from DÍA] [--to DÍA]"}};
  for (const auto& [command, says] : helps) {
    EXPECT_EQ(Run({command, "--help"}), kExitInControl) << command;
    EXPECT_NE(out.str().find(says), std::string::npos) << out.str();
  }
}

}  // namespace
}  // namespace densilab
