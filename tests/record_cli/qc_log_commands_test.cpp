/*
 * Runs the program's commands inside the test and checks the exit code and the Spanish text of the
 * daily status, the edits to strips and the change log. A test adds strip files to the fixture,
 * sets its clock through now, imports, and then calls Run; out and err hold the output of the
 * latest command, so a listing needed later is copied first. State builds up within a test: the
 * strips, baseline, notes and log entries of one step are what the next one reads, so the steps
 * cannot be reordered.
 */
#include <gtest/gtest.h>

#include "record_cli/command_fixture.h"

namespace densilab {
namespace {

using testing::CommandLineErrors;
using testing::CommandLineTest;
using testing::Lines;

// The lines of `text` that hold `part`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  // Only lines closed by a newline are seen: in "a\nb" the loop looks at "a" and drops "b".
  // Matches keep the order of the text, so index 0 is the topmost one.
  std::vector<std::string> found;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

class QcLogCommands : public CommandLineTest {
 protected:
  // The number of the processor's latest strip, from its listing (a
  // PostgreSQL sequence may skip numbers).
  std::string LastStrip(const std::string& processor) {
    // This runs a command of its own and so replaces out and err. Used as an argument of another
    // Run it is evaluated first, and the test then sees the outer command's output. EXPECT and not
    // ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(Run({"strips", "--processor", processor}), kExitInControl) << err.str();
    const std::string listed = out.str();
    // The listing ends in a newline, so the search begins one character before it; otherwise it
    // would find that newline and the line would come out empty. For "h\n7  x\n", 7 characters,
    // the search starts at 5, stops at the newline at 1, and the number is the "7" before the
    // first space.
    const std::size_t start = listed.rfind('\n', listed.size() - 2);
    const std::string line = listed.substr(start == std::string::npos ? 0 : start + 1);
    return line.substr(0, line.find(' '));
  }
};

// 2026-11-02 is a Monday: strips Monday to Friday, then a baseline of them.
TEST_P(QcLogCommands, TodaysStripMissingOnAWorkingDayIsExitCodeThree) {
  // Even days get 1.20 and odd days 1.19, so the baseline is made of strips that differ slightly.
  for (int day = 2; day <= 6; ++day) AddStrip(day, day % 2 ? "1.19" : "1.20");
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();

  // The steps share one record and run in order. No strip is added between them, so the latest
  // stays that of Friday the 6th, and only the clock and the working days change the answer. A
  // missing strip changes the exit code on a working day alone: Sunday the 8th passes, Monday the
  // 9th does not.
  struct Step {
    const char* now;
    const char* workingDays;  // set before the step, or null
    int code;
    const char* says;
  } const steps[] = {
      {"2026-11-06T12:00:00", nullptr, kExitInControl, "Sala 1: 06/11/2026 08:00 (d06.qcw): en control; tira de hoy: sí"},
      {"2026-11-08T12:00:00", nullptr, kExitInControl, "tira de hoy: no trabaja hoy"},  // Sunday
      {"2026-11-09T12:00:00", nullptr, kExitNoReference, "Sala 1: 06/11/2026 08:00 (d06.qcw): en control; tira de hoy: no"},
      {"2026-11-09T12:00:00", "2345", kExitInControl, "tira de hoy: no trabaja hoy"},  // no Mondays
      {"2026-11-10T12:00:00", nullptr, kExitNoReference, "tira de hoy: no"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    now = step.now;
    // A null keeps the setting already stored. Once 2345 has left out Monday, day 1, the 9th no
    // longer asks for a strip; the same setting still holds on the 10th, a Tuesday, day 2, so the
    // strip is missing again.
    if (step.workingDays) {
      ASSERT_EQ(Run({"processors", "set", "Sala 1", "--working-days", step.workingDays}), kExitInControl) << err.str();
    }
    EXPECT_EQ(Run({"status"}), step.code) << out.str();
    EXPECT_NE(out.str().find(step.says), std::string::npos) << out.str();
  }
  // The table first, then the three indexes of the last counted strip.
  EXPECT_TRUE(out.str().starts_with("Sala 1: ")) << out.str();
  // out is still that of the last step. Strip 5 is d06, the fifth file of the first import.
  EXPECT_NE(out.str().find("\nSala 1, tira 5:\n  base+velo 0.200, diferencia 0.00: en control\n  IV "), std::string::npos)
      << out.str();

  // Today's strip, then set aside: it no longer counts as today's.
  AddStrip(10, "1.20");
  // The folder still holds d02 to d06 from the first import; meeting them again is not an error.
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  EXPECT_EQ(Run({"status"}), kExitInControl) << out.str();
  EXPECT_NE(out.str().find("Sala 1: 10/11/2026 08:00 (d10.qcw): en control; tira de hoy: sí"), std::string::npos);
  ASSERT_EQ(Run({"strips", "exclude", "--processor", "Sala 1", "--strip", LastStrip("Sala 1"), "--reason", "velada"}),
            kExitInControl)
      << err.str();
  // With d10 set aside, status falls back to the newest strip that counts, d06, and the 10th is a
  // working day without a strip once more.
  EXPECT_EQ(Run({"status"}), kExitNoReference) << out.str();
  EXPECT_NE(out.str().find("Sala 1: 06/11/2026 08:00 (d06.qcw): en control; tira de hoy: no"), std::string::npos)
      << out.str();

  // A warning outweighs a processor without strips; the open action without
  // a note is counted until it has one.
  now = "2026-11-11T12:00:00";
  AddStrip(11, "1.31");
  // The strip at 1.31 is far from the baseline's 1.19 and 1.20, yet the import itself returns
  // kExitInControl: the warning is in the exit code of status.
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"processors", "add", "Sala 2"}), kExitInControl) << err.str();
  EXPECT_EQ(Run({"status"}), kExitWarning) << out.str();
  // Open actions and strips without a recorded action are separate counts. The note written below
  // clears the second and leaves the first at 1.
  EXPECT_NE(out.str().find("atención; tira de hoy: sí; acciones abiertas: 1; tiras sin acción registrada: 1\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Sala 2: sin tiras; tira de hoy: no\n"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"strips", "note", "--processor", "Sala 1", "--strip", LastStrip("Sala 1"), "--text", "revelador repuesto"}),
            kExitInControl)
      << err.str();
  EXPECT_EQ(Run({"status", "--processor", "Sala 1"}), kExitWarning) << out.str();
  // The newline right after the 1 shows that the count of strips without a recorded action has
  // left the line.
  EXPECT_NE(out.str().find("; acciones abiertas: 1\n"), std::string::npos) << out.str();

  // A warning left without a note still shows once a later strip in control
  // has closed every action: the record asks for it until someone writes it.
  now = "2026-11-13T12:00:00";
  // d12 repeats the warning and gets no note; d13 is back in control. d11 already has its note, so
  // the 1 still counted is d12, and the part about open actions is gone from the line.
  AddStrip(12, "1.31");
  AddStrip(13, "1.20");
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  EXPECT_EQ(Run({"status", "--processor", "Sala 1"}), kExitInControl) << out.str();
  EXPECT_NE(out.str().find("en control; tira de hoy: sí; tiras sin acción registrada: 1\n"), std::string::npos)
      << out.str();
}

TEST_P(QcLogCommands, StripEditsRoundTripThroughTheListingAndTheLog) {
  // The first import into the record numbers these strips 1 to 5, and the strip numbers written
  // out below rely on it.
  for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
  now = "2026-11-06T18:00:00";
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "--operator", "J. López", "/lab"}), kExitInControl) << err.str();
  // The note holds what could upset a listing of one line per strip: a semicolon, quotes, a line
  // break, a letter of two bytes and a backslash. When shown, the break becomes a backslash and an
  // n, and a real backslash is doubled so that the two can be told apart; the rest stays as typed.
  const std::string note = "lavado; \"rodillos\"\nñandú \\ fin";
  const std::string noteShown = "lavado; \"rodillos\"\\nñandú \\\\ fin";
  // The clock moves on so that the log entries of the edits carry another time than that of the
  // import.
  now = "2026-11-09T10:00:00";
  ASSERT_EQ(Run({"strips", "note", "--processor", "Sala 1", "--strip", "2", "--text", note}), kExitInControl)
      << err.str();
  EXPECT_EQ(out.str(), "Tira 2: nota guardada\n");
  ASSERT_EQ(Run({"strips", "operator", "--processor", "Sala 1", "--strip", "2", "--text", "MR"}), kExitInControl);
  ASSERT_EQ(Run({"strips", "exclude", "--processor", "Sala 1", "--strip", "3", "--reason", "exposición errónea"}),
            kExitInControl)
      << err.str();

  ASSERT_EQ(Run({"strips", "--processor", "Sala 1"}), kExitInControl) << err.str();
  const std::string listed = out.str();
  // A line break printed raw from the note would make this 7.
  EXPECT_EQ(Lines(listed), 6u) << listed;  // the header, then the strips
  // Four of the five strips, since strip 2 now has MR as its operator. An ASSERT, because the next
  // lines index the result.
  ASSERT_EQ(LinesWith(listed, "J. López").size(), 4u) << listed;
  EXPECT_TRUE(LinesWith(listed, "J. López")[0].starts_with("1  ")) << listed;
  EXPECT_NE(LinesWith(listed, "J. López")[0].find("02/11/2026 08:00  -  "), std::string::npos) << listed;
  // No baseline has been set in this test; strips without a reference still leave the listing's
  // exit code at kExitInControl.
  EXPECT_NE(LinesWith(listed, "J. López")[0].find("  sin referencia  "), std::string::npos) << listed;
  // The two spaces on either side tie the match to a whole column, not to letters inside another
  // text.
  ASSERT_EQ(LinesWith(listed, "  MR  ").size(), 1u) << listed;
  EXPECT_TRUE(LinesWith(listed, "  MR  ")[0].starts_with("2  ")) << listed;
  // "Operador" and "J. López" are 8 letters wide (10 bytes): MR is padded to 8.
  EXPECT_TRUE(LinesWith(listed, "  MR  ")[0].ends_with("  MR        " + noteShown)) << listed;
  // A strip set aside stays in the listing, with its reason, under its own number.
  EXPECT_EQ(LinesWith(listed, "apartada: exposición errónea").size(), 1u) << listed;
  EXPECT_TRUE(LinesWith(listed, "apartada")[0].starts_with("3  ")) << listed;

  now = "2026-11-10T10:00:00";
  ASSERT_EQ(Run({"strips", "include", "--processor", "Sala 1", "--strip", "3"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"strips", "--processor", "Sala 1"}), kExitInControl);
  EXPECT_EQ(out.str().find("apartada"), std::string::npos) << out.str();

  // Another processor's change, which the filter by processor leaves out.
  ASSERT_EQ(Run({"processors", "add", "Sala 2", "--operator", "Ana"}), kExitInControl) << err.str();

  ASSERT_EQ(Run({"log"}), kExitInControl) << err.str();
  const std::string log = out.str();
  // The spaces around "tira" pick the entries about a single strip. Those of the import and of the
  // new processor must not match, or the count of four (note, operator, exclude, include) fails.
  // Entries come oldest first, which the indexes below rely on.
  const std::vector<std::string> edits = LinesWith(log, "  tira ");
  ASSERT_EQ(edits.size(), 4u) << log;
  // The edits are logged under "tecnico", whoever the strip's operator is.
  EXPECT_TRUE(edits[0].starts_with("2026-11-09T10:00:00  tecnico")) << edits[0];
  EXPECT_TRUE(edits[0].ends_with("  Sala 1  tira 2  nota: «» → «" + noteShown + "»")) << edits[0];
  EXPECT_TRUE(edits[1].ends_with("  Sala 1  tira 2  operador: «J. López» → «MR»")) << edits[1];
  EXPECT_TRUE(edits[2].ends_with("  Sala 1  tira 3  apartada: «» → «exposición errónea»")) << edits[2];
  EXPECT_TRUE(edits[3].starts_with("2026-11-10T10:00:00  tecnico")) << edits[3];
  // Including a strip is logged as its reason going back to nothing, so the log keeps the reason
  // after the listing has dropped it.
  EXPECT_TRUE(edits[3].ends_with("  tira 3  apartada: «exposición errónea» → «»")) << edits[3];
  // The import is logged as made by its operator, the processor by hers.
  ASSERT_FALSE(LinesWith(log, "2026-11-06T18:00:00").empty()) << log;
  EXPECT_NE(LinesWith(log, "2026-11-06T18:00:00")[0].find("  J. López"), std::string::npos) << log;
  EXPECT_FALSE(LinesWith(log, "  Ana").empty()) << log;
  EXPECT_TRUE(LinesWith(log, "  Ana")[0].find("  Sala 2  ") != std::string::npos) << log;

  // Both ends of the range count: a change at 10:00 on the 10th lies within the 10th to the 10th.
  // Sala 2 was added on that day too, so getting a single line takes both the date and the
  // processor filter.
  ASSERT_EQ(Run({"log", "--processor", "Sala 1", "--from", "2026-11-10", "--to", "2026-11-10"}), kExitInControl);
  EXPECT_EQ(Lines(out.str()), 1u) << out.str();
  EXPECT_NE(out.str().find("tira 3  apartada"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"log", "--processor", "Sala 1"}), kExitInControl);
  EXPECT_TRUE(LinesWith(out.str(), "Sala 2").empty()) << out.str();
  // A range without changes gives a sentence, not empty output, and is no error.
  ASSERT_EQ(Run({"log", "--from", "2026-11-11"}), kExitInControl);
  EXPECT_EQ(out.str(), "Ningún cambio registrado.\n");
}

TEST_P(QcLogCommands, ARefusedOrWrongEditChangesNothingAndHasItsCode) {
  for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
  ASSERT_EQ(Run({"import", "--processor", "P", "/lab"}), kExitInControl) << err.str();
  // The five strips become reference 1, which is why setting strip 2 aside is refused below. The
  // reason given here is read back at the end.
  ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--suggested", "--reason", "química nueva"}),
            kExitInControl)
      << err.str();
  ASSERT_EQ(Run({"processors", "add", "Q"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"log"}), kExitInControl);
  // Copied once the setup is complete, so that a later difference can come only from the cases.
  const std::string logBefore = out.str();

  // One character over the limit of 2000 that the message names.
  const std::string tooLong(2001, 'x');
  // kExitUsage answers a command line wrong in itself: an option missing or out of place, a
  // malformed value. kExitRefused answers one that can be read but not carried out, such as a note
  // for strip 1 of Q, when that number belongs to P. The blank reason is tried on strip 2, which
  // the baseline would refuse as well, so its message shows that the reason is checked first.
  // Working days 128 has a digit past 7, and 113 repeats one.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } const cases[] = {
      {{"strips", "note", "--processor", "P", "--strip", "99", "--text", "x"}, kExitRefused, "no hay ninguna tira 99 en P"},
      {{"strips", "note", "--processor", "Q", "--strip", "1", "--text", "x"}, kExitRefused, "no hay ninguna tira 1 en Q"},
      {{"strips", "include", "--processor", "nadie", "--strip", "1"}, kExitRefused,
       "no hay ninguna procesadora llamada nadie"},
      {{"strips", "exclude", "--processor", "P", "--strip", "2", "--reason", "velada"}, kExitRefused,
       "la tira 2 es de la referencia 1"},
      {{"strips", "exclude", "--processor", "P", "--strip", "2", "--reason", " "}, kExitRefused, "falta el motivo"},
      {{"strips", "note", "--processor", "P", "--strip", "1", "--text", tooLong}, kExitRefused,
       "la nota tiene más de 2000 caracteres"},
      {{"strips", "note", "--processor", "P", "--strip", "uno", "--text", "x"}, kExitUsage, "--strip necesita"},
      {{"strips", "note", "--processor", "P", "--strip", "1"}, kExitUsage, "falta --text"},
      {{"strips", "exclude", "--processor", "P", "--strip", "1"}, kExitUsage, "falta --reason"},
      {{"strips", "include", "--processor", "P", "--strip", "1", "--reason", "x"}, kExitUsage,
       "strips include no admite --reason"},
      {{"strips", "operator", "--processor", "P", "--text", "MR"}, kExitUsage, "falta --strip"},
      {{"strips", "borrar", "--processor", "P"}, kExitUsage, "strips necesita show, note, operator, exclude o include"},
      {{"strips", "--processor", "P", "--strip", "1"}, kExitUsage, "la lista de tiras no admite --strip"},
      {{"processors", "set", "P", "--working-days", "128"}, kExitUsage, "--working-days necesita"},
      {{"processors", "set", "P", "--working-days", "113"}, kExitUsage, "--working-days necesita"},
      {{"processors", "set", "P", "--working-days", ""}, kExitUsage, "--working-days necesita"},
      {{"log", "--from", "2026-11-10", "--to", "2026-11-01"}, kExitUsage, "--to es anterior a --from"},
      {{"log", "--processor", "nadie"}, kExitRefused, "no hay ninguna procesadora llamada nadie"},
  };
  for (const Case& c : cases) {
    // The last argument is cut to 20 characters, as the long note would fill the trace.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back().substr(0, 20));
    EXPECT_EQ(Run(c.args), c.code) << err.str();
    // An error is a single line, without the help text after it.
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  ASSERT_EQ(Run({"log"}), kExitInControl);
  // The same text as before shows that no case left an entry, and that reading the log adds none.
  EXPECT_EQ(out.str(), logBefore);
  ASSERT_EQ(Run({"strips", "--processor", "P"}), kExitInControl);
  EXPECT_EQ(out.str().find("nota"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("apartada"), std::string::npos) << out.str();

  // What was set is shown: the baseline's reason, the working days.
  ASSERT_EQ(Run({"baseline", "show", "--processor", "P"}), kExitInControl);
  EXPECT_NE(out.str().find("(5 tiras)\n  motivo: química nueva\n"), std::string::npos) << out.str();
  // The days are stored in order whatever order they are typed in: 6123 is listed as 1236. P keeps
  // 12345, Monday to Friday, after its refused settings.
  ASSERT_EQ(Run({"processors", "set", "Q", "--working-days", "6123"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"processors", "list"}), kExitInControl);
  EXPECT_EQ(LinesWith(out.str(), "días de trabajo 12345").size(), 1u) << out.str();
  EXPECT_TRUE(LinesWith(out.str(), "días de trabajo 1236")[0].starts_with("Q: ")) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Backends, QcLogCommands, ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres),
                         testing::BackendName);

// A plain test, not repeated for each database: it asks for help without making a record. Help
// goes to out and counts as success.
TEST_F(CommandLineErrors, TheHelpNamesTheLogAndTheNewOptions) {
  EXPECT_EQ(Run({"--help"}), kExitInControl);
  EXPECT_NE(out.str().find("  log [--processor NOMBRE]"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("sin la tira de hoy"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"strips", "--help"}), kExitInControl);
  for (const char* option : {"--strip NÚMERO", "--reason MOTIVO", "--text TEXTO"}) {
    EXPECT_NE(out.str().find(option), std::string::npos) << option << "\n" << out.str();
  }
  EXPECT_EQ(Run({"import", "--help"}), kExitInControl);
  EXPECT_NE(out.str().find("--operator NOMBRE"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace densilab
